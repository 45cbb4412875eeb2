#include "ScreenGrabber.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QPixmap>
#include <QRandomGenerator>
#include <QScreen>
#include <QTimer>
#include <QUrl>

namespace zant {

namespace {

constexpr char kPortalService[] = "org.freedesktop.portal.Desktop";
constexpr char kPortalPath[] = "/org/freedesktop/portal/desktop";

// Waits for the portal's answer to one request (its Response signal).
class TPortalResponse : public QObject {
  Q_OBJECT
 public:
  uint Code = 2;  // 0 done, 1 cancelled by the user, 2 other
  QString Uri;
  bool Arrived = false;
  QEventLoop Loop;

 public slots:
  void Response(uint code, const QVariantMap& results) {
    Code = code;
    Uri = results.value(QStringLiteral("uri")).toString();
    Arrived = true;
    Loop.quit();
  }
};

QImage GrabThroughPortal(QString* error) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) {
    if (error) *error = QStringLiteral("데스크톱 세션에 연결할 수 없습니다.");
    return {};
  }
  const QString token = QStringLiteral("zant%1").arg(QRandomGenerator::global()->generate());
  QString sender = bus.baseService().mid(1);
  sender.replace('.', '_');
  // The request's path is known before the call, so its answer cannot slip past.
  const QString expected = QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
  TPortalResponse response;
  const auto listen = [&](const QString& path) {
    bus.connect(kPortalService, path, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"),
                &response, SLOT(Response(uint, QVariantMap)));
  };
  listen(expected);
  QDBusMessage call = QDBusMessage::createMethodCall(kPortalService, kPortalPath,
                                                     QStringLiteral("org.freedesktop.portal.Screenshot"),
                                                     QStringLiteral("Screenshot"));
  QVariantMap options;
  options.insert(QStringLiteral("handle_token"), token);
  options.insert(QStringLiteral("interactive"), false);
  call << QString() << options;
  const QDBusReply<QDBusObjectPath> reply = bus.call(call);
  if (!reply.isValid()) {
    if (error) *error = QStringLiteral("화면 캡쳐 서비스를 사용할 수 없습니다.\n") + reply.error().message();
    return {};
  }
  if (reply.value().path() != expected) listen(reply.value().path());
  if (!response.Arrived) {
    QTimer::singleShot(60000, &response.Loop, &QEventLoop::quit);
    response.Loop.exec();
  }
  if (!response.Arrived || response.Code != 0) {
    if (error) *error = QStringLiteral("화면을 캡쳐하지 못했습니다.");
    return {};
  }
  const QString file = QUrl(response.Uri).toLocalFile();
  QImage image(file);
  // The portal leaves its picture in the user's pictures folder; it was only our
  // transport, the capture window keeps its own copy.
  if (!file.isEmpty()) QFile::remove(file);
  if (image.isNull() && error) *error = QStringLiteral("캡쳐한 화면을 읽지 못했습니다.");
  return image;
}

}  // namespace

QRect TQtScreenGrabber::ScreenRect() const {
  QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->geometry() : QRect();
}

QImage TQtScreenGrabber::GrabScreen(QString* error) {
  if (QGuiApplication::platformName().startsWith(QStringLiteral("wayland"))) return GrabThroughPortal(error);
  QScreen* screen = QGuiApplication::primaryScreen();
  QImage image = screen ? screen->grabWindow(0).toImage() : QImage();
  if (image.isNull() && error) *error = QStringLiteral("화면을 캡쳐하지 못했습니다.");
  // A high-density screen gives device pixels; the window works in desktop pixels.
  if (!image.isNull() && image.size() != ScreenRect().size())
    image = image.scaled(ScreenRect().size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  return image;
}

}  // namespace zant

#include "ScreenGrabber.moc"
