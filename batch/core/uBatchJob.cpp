#include "uBatchJob.h"

#include <QDir>
#include <QFileInfo>

#include "Folders.h"

namespace zant::batch {

namespace {

TJobCheck Refuse(const QString& message, TJobField focus = TJobField::None, bool error = false) {
  return TJobCheck{false, message, error, focus, QString()};
}

const QString& SeparatorMessage() {
  static const QString text = QStringLiteral("파일 이름에는 \"/\" 나 \"\\\" 를 쓸 수 없습니다.");
  return text;
}

// A rename moves a file within its folder only: neither the rule's texts nor the names
// they gave may lead anywhere else.
TJobCheck CheckRename(const TBatchJob& job) {
  for (const QString& t : job.RenameTexts)
    if (!RenameTextAllowed(t)) return Refuse(SeparatorMessage());
  for (const TFileNameList& item : job.Files.FFileList)
    if (!RenameTextAllowed(item.FDstName)) return Refuse(SeparatorMessage());
  return {};
}

// The save place: the names follow the place.
TJobCheck CheckSavePlace(TBatchJob& job) {
  if (job.SavePlace == TSavePlace::SubFolder) {
    const QString s = job.Dest.SubFolder.trimmed();
    if (s.isEmpty()) return Refuse(QStringLiteral("폴더이름을 입력하십시오."), TJobField::SubFolder);
    // The name makes one folder below each photo's own; it may not lead elsewhere.
    if (!SubFolderNameAllowed(s)) return Refuse(QStringLiteral("폴더이름에 특수문자가 있는지 확인하십시오."));
    job.Files.BuildDestNames(TSavePlace::SubFolder, job.Dest);
  } else if (job.SavePlace == TSavePlace::Target) {
    if (job.Dest.TargetFolder.trimmed().isEmpty())
      return Refuse(QStringLiteral("지정된 폴더를 선택해 주십시오."), TJobField::TargetFolder);
    job.Files.BuildDestNames(TSavePlace::Target, job.Dest);
  }
  const QString collision = job.Files.FindDestCollision();
  if (!collision.isEmpty())
    return Refuse(QStringLiteral("같은 이름으로 저장되는 파일이 있습니다. 저장 위치나 이름을 바꿔 주십시오.\n\n") +
                  collision);
  return {};
}

// The sub-folder below the first photo is made once the job passed every other check
// (the worker makes the others as it reaches them): a good name in a folder that cannot
// take it (read-only, full, ...) says so before any photo is read.
TJobCheck MakeSubFolder(const TBatchJob& job) {
  if (job.SavePlace != TSavePlace::SubFolder) return {};
  const QString folder = job.Files.FFileList[0].FSrcFolder + job.Dest.SubFolder.trimmed();
  const bool there = QFileInfo::exists(folder);
  QString why;
  if (!ForceFolder(folder, &why))
    return Refuse(QStringLiteral("저장할 폴더를 만들 수 없습니다.\n") + why, TJobField::None, true);
  TJobCheck made;
  if (!there) made.MadeFolder = folder;
  return made;
}

TJobCheck CheckResize(const TResizeOptions& r) {
  const bool pixels = r.Mode == TResizeMode::Pixels;
  if (pixels && r.Width <= 0) return Refuse(QStringLiteral("올바른 Pixel 값을 입력해 주십시오."), TJobField::PixelWidth);
  if (pixels && r.Height <= 0)
    return Refuse(QStringLiteral("올바른 Pixel 값을 입력해 주십시오."), TJobField::PixelHeight);
  if (r.Mode == TResizeMode::OneSide && (r.SideLength < 1 || r.SideLength > 9999))
    return Refuse(QStringLiteral("올바른 Pixel 값을 입력해 주십시오. (1~9999)"), TJobField::SideLength);
  return {};
}

TJobCheck CheckBackground(TBatchJob& job) {
  job.Background.Delete();
  if (job.RandomBorder) {
    if (job.RandomFiles.isEmpty()) return Refuse(QStringLiteral("합성할 배경파일이 없습니다."));
    return {};
  }
  const QString& chosen = job.BackgroundFile;
  if (chosen.isEmpty() || !QFileInfo::exists(chosen)) return Refuse(QStringLiteral("배경파일을 선택해 주십시오."));
  // A border that loads nothing would rewrite every photo unchanged.
  if (job.BackgroundKind == TBackgroundKind::Border && !LoadBackgroundImage(chosen, job.Background))
    return Refuse(QStringLiteral("배경파일을 읽을 수 없습니다.\n\n") + chosen);
  return {};
}

// Every logo in use must load: a run would otherwise write every photo without it.
TJobCheck CheckLogos(const TBatchJob& job) {
  for (int i = 0; i < 4; ++i) {
    TBitmap32 logo;
    if (!LoadLogoBitmap(job.UseLogo[i], job.LogoFile[i], logo, job.LogoAlpha[i]))
      return Refuse(QStringLiteral("로고 파일을 읽을 수 없습니다.\n\n") +
                    (job.LogoFile[i].isEmpty() ? QStringLiteral("로고 %1").arg(i + 1) : job.LogoFile[i]));
  }
  return {};
}

}  // namespace

TBatchJobKind JobOfPage(int page) {
  if (page == 3) return TBatchJobKind::Rename;
  return TBatchJobKind(page < 3 ? page + 1 : page);
}

int PageOfJob(TBatchJobKind kind) {
  if (kind == TBatchJobKind::Rename) return 3;
  return kind <= TBatchJobKind::Rotate ? int(kind) - 1 : int(kind);
}

TJobCheck CheckJob(TBatchJob& job) {
  if (job.Kind == TBatchJobKind::Rename) return CheckRename(job);
  if (job.Files.Count() == 0) return Refuse(QStringLiteral("변경할 파일을 추가 하십시오."));
  TJobCheck check = CheckSavePlace(job);
  if (!check.Ok) return check;
  switch (job.Kind) {
    case TBatchJobKind::Resize: check = CheckResize(job.Resize); break;
    case TBatchJobKind::Background: check = CheckBackground(job); break;
    case TBatchJobKind::Logo: check = CheckLogos(job); break;
    default: break;
  }
  if (!check.Ok) return check;
  return MakeSubFolder(job);
}

void WithdrawCheck(const TJobCheck& check) {
  if (!check.MadeFolder.isEmpty()) QDir().rmdir(check.MadeFolder);  // only while it is empty
}

}  // namespace zant::batch
