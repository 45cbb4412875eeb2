// MakeHtmlFiles: photo by photo, read, turned into a character-art page and written.
#include "uMakeHtmlFiles.h"

#include <QFileInfo>

#include "FileUtil.h"
#include "PictureFile.h"
#include "uFiles.h"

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
                          const TAsciiMetrics* metrics) {
  THtmlResult result;
  const QString header = AsciiHtmlHeader(), footer = AsciiHtmlFooter();
  const TAsciiMetrics measured = metrics ? *metrics : MeasureAsciiFont(font);
  QStringList unwritten;
  TBitmap32 photo;
  QString text;
  for (const QString& path : photos) {
    const TLoadResult loaded = LoadPicture(path, photo);
    if (!loaded.Ok || loaded.Damaged) {
      result.Skipped << path;
      continue;
    }
    GraphicToAsciiHtml(photo, text, QStringLiteral("01"), footer, header, &font, kHtmlColumns,
                       grey ? amGrey : amColour, &measured);
    if (onPage) onPage(photo, text);
    const QString page = HtmlPageName(folder, path, result.Pages);
    if (WriteFileAtomically(page, text.toUtf8())) result.Pages << page;
    else unwritten << page;
  }
  QString notes;
  if (!result.Skipped.isEmpty())
    notes += QStringLiteral("\n\n다음 사진은 읽을 수 없거나 손상되어 건너뛰었습니다.\n") + result.Skipped.join('\n');
  if (!unwritten.isEmpty())
    notes += QStringLiteral("\n\n다음 파일을 저장하지 못했습니다.\n") + unwritten.join('\n');
  result.Ok = !result.Pages.isEmpty() && unwritten.isEmpty();
  result.Message = (result.Ok ? QStringLiteral("Html 생성 \"완료\"") : QStringLiteral("Html 파일을 만들지 못했습니다.")) + notes;
  return result;
}

}  // namespace zant
