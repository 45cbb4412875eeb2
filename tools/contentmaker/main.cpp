// ZantContentMaker: the build's drawing tool. It writes the starter content of the
// shared folder, the pictures of the help pages and the programs' desktop icons; nothing
// of it is installed.
//   ZantContentMaker --content <folder>
//   ZantContentMaker --help-pictures <folder>
//   ZantContentMaker --icon <program> <hicolor folder> <size>...
#include <QDir>
#include <QGuiApplication>
#include <cstdio>

#include "ArtKit.h"
#include "HelpPictures.h"
#include "ProgramIcons.h"
#include "StarterContent.h"

namespace {

int Fail(const QString& message) {
  std::fprintf(stderr, "ZantContentMaker: %s\n", qPrintable(message));
  return 1;
}

int WriteIcons(const QStringList& args) {
  if (args.size() < 3) return Fail("--icon needs a program, a folder and at least one size");
  const QString program = args[0];
  for (int i = 2; i < args.size(); ++i) {
    bool ok = false;
    const int size = args[i].toInt(&ok);
    if (!ok || size < 16 || size > 1024) return Fail("not an icon size: " + args[i]);
    const QString dir = QStringLiteral("%1/%2x%2/apps").arg(args[1]).arg(size);
    if (!QDir().mkpath(dir)) return Fail(dir + ": cannot create the folder");
    QString error;
    if (!zant::content::SaveArt(zant::content::DrawProgramIcon(program, size), dir + "/" + program + ".png", &error))
      return Fail(error);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  QStringList args = app.arguments().mid(1);
  if (args.size() >= 2 && args[0] == QLatin1String("--content")) {
    QString error;
    if (!zant::content::WriteStarterContent(args[1], &error)) return Fail(error);
    return 0;
  }
  if (args.size() >= 2 && args[0] == QLatin1String("--help-pictures")) {
    QString error;
    if (!zant::content::WriteHelpPictures(args[1], &error)) return Fail(error);
    return 0;
  }
  if (!args.isEmpty() && args[0] == QLatin1String("--icon")) return WriteIcons(args.mid(1));
  return Fail("usage: --content <folder> | --help-pictures <folder> | --icon <program> <hicolor folder> <size>...");
}
