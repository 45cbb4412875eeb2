// MakeHtmlFiles: photo by photo, read, turned into a character-art page and written.
#include "uMakeHtmlFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

#include "FileUtil.h"
#include "PictureFile.h"
#include "uDamagedPhotos.h"
#include "uFiles.h"
#include "uUnreadPhotos.h"

namespace zant {

namespace {

constexpr int kHtmlColumns = 120;

}  // namespace

QString HtmlPageName(const QString& folder, const QString& photo, const QStringList& used) {
  const QFileInfo info(photo);
  const QString base = info.suffix().isEmpty() ? info.fileName() : info.completeBaseName();
  QString name = JoinPath(folder, base + QStringLiteral(".html"));
  for (int n = 2; used.contains(name); ++n) name = JoinPath(folder, base + QStringLiteral("_%1.html").arg(n));
  return name;
}

THtmlResult MakeHtmlFiles(const QStringList& photos, const QString& folder, bool grey, const TAsciiFont& font,
                          const std::function<void(const TBitmap32& photo, const QString& text)>& onPage,
                          const TAsciiMetrics* metrics, const TStopFlag* stop) {
  THtmlResult result;
  const QString header = AsciiHtmlHeader(), footer = AsciiHtmlFooter();
  const TAsciiMetrics measured = metrics ? *metrics : MeasureAsciiFont(font);
  // Beside the pages, so moving one to its name is a rename on the same disk.
  QTemporaryDir staging(JoinPath(folder, QStringLiteral(".zant-html-XXXXXX")));
  QStringList unwritten, staged, unread;
  QStringList stagedFrom;    // the photo of each staged page
  QList<bool> stagedInPart;  // whether that photo was damaged and read in part
  TBitmap32 photo;
  QString text;
  for (const QString& path : photos) {
    const TLoadResult loaded = LoadPicture(path, photo);
    if (!loaded.Ok) {
      result.Skipped << path;
      unread << path + QStringLiteral(": ") + UnreadReason(path, loaded.Failure);
    } else {
      GraphicToAsciiHtml(photo, text, QStringLiteral("01"), footer, header, &font, kHtmlColumns,
                         grey ? amGrey : amColour, &measured);
      if (onPage) onPage(photo, text);
      const QString page = HtmlPageName(folder, path, result.Pages);
      const QString draft = staging.filePath(QString::number(staged.size()));
      if (staging.isValid() && WriteFileAtomically(draft, text.toUtf8())) {
        result.Pages << page;
        staged << draft;
        stagedFrom << path;
        stagedInPart << loaded.Damaged;
      } else {
        unwritten << page;
      }
    }
    if (StopRequested(stop)) {
      result.Stopped = true;
      result.Pages.clear();
      result.Message = QStringLiteral("Html 파일 만들기를 중단했습니다.");
      return result;  // the staging folder goes with what was made
    }
  }
  // Every page is made: each replaces its older namesake in one step.
  QStringList moved;
  for (qsizetype i = 0; i < staged.size(); ++i) {
    if (std::rename(QFile::encodeName(staged[i]).constData(), QFile::encodeName(result.Pages[i]).constData()) == 0) {
      moved << result.Pages[i];
      if (stagedInPart[i]) result.Partial << stagedFrom[i];
    } else {
      unwritten << result.Pages[i];
    }
  }
  result.Pages = moved;
  QString notes;
  if (!unread.isEmpty()) notes += QStringLiteral("\n\n") + SkippedPhotosText(unread);
  if (!unwritten.isEmpty())
    notes += QStringLiteral("\n\n다음 파일을 저장하지 못했습니다.\n") + unwritten.join('\n');
  result.Ok = !result.Pages.isEmpty() && unwritten.isEmpty();
  result.Message = (result.Ok ? QStringLiteral("Html 생성 \"완료\"") : QStringLiteral("Html 파일을 만들지 못했습니다.")) + notes;
  // Named once their pages exist: a page that was not written holds nothing of them.
  if (!result.Partial.isEmpty()) result.Message += QStringLiteral("\n\n") + PartlyReadPhotosText(result.Partial);
  return result;
}

}  // namespace zant
