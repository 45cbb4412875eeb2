#include "ScreenGrabber.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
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

// The portal's answer to one request (its Response signal), or none within a minute:
// hands the picture to the caller once and then goes.
class TPortalResponse : public QObject {
  Q_OBJECT
 public:
  explicit TPortalResponse(IScreenGrabber::TGrabbed done) : FDone(std::move(done)) {
    FTimeout.setSingleShot(true);
    connect(&FTimeout, &QTimer::timeout, this, [this] { Finish(QImage(), QStringLiteral("화면을 캡쳐하지 못했습니다.")); });
    FTimeout.start(60000);
  }

  // Ends the request before its answer (the call itself failed).
  void Finish(const QImage& screen, const QString& error) {
    if (!FDone) return;
    FTimeout.stop();
    const IScreenGrabber::TGrabbed done = std::move(FDone);
    FDone = nullptr;
    deleteLater();
    done(screen, error);
  }

 public slots:
  void Response(uint code, const QVariantMap& results) {
    if (code != 0) {  // 1 cancelled by the user, 2 other
      Finish(QImage(), QStringLiteral("화면을 캡쳐하지 못했습니다."));
      return;
    }
    const QString file = QUrl(results.value(QStringLiteral("uri")).toString()).toLocalFile();
    QImage image(file);
    // The portal leaves its picture in the user's pictures folder; it was only our
    // transport, the capture window keeps its own copy.
    if (!file.isEmpty()) QFile::remove(file);
    Finish(image, image.isNull() ? QStringLiteral("캡쳐한 화면을 읽지 못했습니다.") : QString());
  }

 private:
  IScreenGrabber::TGrabbed FDone;
  QTimer FTimeout;
};

void GrabThroughPortal(IScreenGrabber::TGrabbed done) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) {
    done(QImage(), QStringLiteral("데스크톱 세션에 연결할 수 없습니다."));
    return;
  }
  const QString token = QStringLiteral("zant%1").arg(QRandomGenerator::global()->generate());
  QString sender = bus.baseService().mid(1);
  sender.replace('.', '_');
  // The request's path is known before the call, so its answer cannot slip past.
  const QString expected = QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
  auto* response = new TPortalResponse(std::move(done));
  const auto listen = [&](const QString& path) {
    bus.connect(kPortalService, path, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"),
                response, SLOT(Response(uint, QVariantMap)));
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
    response->Finish(QImage(), QStringLiteral("화면 캡쳐 서비스를 사용할 수 없습니다.\n") + reply.error().message());
    return;
  }
  if (reply.value().path() != expected) listen(reply.value().path());
}

}  // namespace

QRect TQtScreenGrabber::ScreenRect() const {
  QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->geometry() : QRect();
}

void TQtScreenGrabber::GrabScreen(TGrabbed done) {
  if (QGuiApplication::platformName().startsWith(QStringLiteral("wayland"))) {
    GrabThroughPortal(std::move(done));
    return;
  }
  QScreen* screen = QGuiApplication::primaryScreen();
  QImage image = screen ? screen->grabWindow(0).toImage() : QImage();
  // A high-density screen gives device pixels; the window works in desktop pixels.
  if (!image.isNull() && image.size() != ScreenRect().size())
    image = image.scaled(ScreenRect().size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  done(image, image.isNull() ? QStringLiteral("화면을 캡쳐하지 못했습니다.") : QString());
}

}  // namespace zant

#include "ScreenGrabber.moc"
