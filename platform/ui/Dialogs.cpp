#include "Dialogs.h"

#include <QColorDialog>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QEvent>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <new>

#include "Folders.h"
#include "MemoryShortage.h"
#include "QtColor.h"

namespace zant {
namespace {

// A box shows this many lines of its text at most: a long list (of files, say) would
// make it taller than the screen, its buttons out of reach. The whole text is behind
// the box's details button.
constexpr int kMostBoxLines = 20;
constexpr int kShownOfALongText = 15;

// Puts box over the middle of parent's window (of the screen without one), whole on
// the screen. Run once the box has taken its size: it grows as it lays out a long text
// on showing, which would leave it hanging down and right of where it was centred.
void PlaceOver(QWidget* box, QWidget* parent) {
  const QWidget* owner = parent ? parent->window() : nullptr;
  const QScreen* screen = owner ? owner->screen() : box->screen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  QRect frame = box->frameGeometry();
  frame.moveCenter(owner && owner->isVisible() ? owner->frameGeometry().center() : area.center());
  frame.moveLeft(std::max(area.left(), std::min(frame.left(), area.right() + 1 - frame.width())));
  frame.moveTop(std::max(area.top(), std::min(frame.top(), area.bottom() + 1 - frame.height())));
  box->move(frame.topLeft());
}

// A file dialog reads its folder on a thread of Qt's own, where a shortage ends the
// program, and draws a window of its own: it is opened only with room for that thread's
// stack, its window's picture and the folder's list and icons, and otherwise the command
// that asked for it is told a shortage (std::bad_alloc), which it says to the user.
constexpr size_t kFileDialogRoom = size_t(64) << 20;

void NeedRoomForFileDialog() {
  if (!HasRoomFor(kFileDialogRoom)) throw std::bad_alloc();
}

// Places its window once, when it is shown, then goes.
class TPlaceOnShow : public QObject {
 public:
  TPlaceOnShow(QWidget* window, QWidget* owner) : QObject(window), FOwner(owner) { window->installEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && watched == parent()) {
      PlaceOver(static_cast<QWidget*>(watched), FOwner);
      deleteLater();
    }
    return false;
  }

 private:
  QPointer<QWidget> FOwner;
};

class TQtDialogService : public IDialogService {
 public:
  int MessageBox(QWidget* parent, const QString& text, const QString& caption, TMsgButtons buttons,
                 TMsgIcon icon) override {
    QMessageBox box(parent);
    box.setWindowTitle(caption);
    const QStringList lines = text.split('\n');
    if (lines.size() > kMostBoxLines) {
      box.setText(QStringList(lines.mid(0, kShownOfALongText)).join('\n') +
                  QStringLiteral("\n… 외 %1줄").arg(lines.size() - kShownOfALongText));
      box.setDetailedText(text);
    } else {
      box.setText(text);
    }
    QTimer::singleShot(0, &box, [&box, parent] { PlaceOver(&box, parent); });
    switch (icon) {
      case TMsgIcon::Information: box.setIcon(QMessageBox::Information); break;
      case TMsgIcon::Question: box.setIcon(QMessageBox::Question); break;
      case TMsgIcon::Warning: box.setIcon(QMessageBox::Warning); break;
      case TMsgIcon::Error: box.setIcon(QMessageBox::Critical); break;
      case TMsgIcon::None: break;
    }
    switch (buttons) {
      case TMsgButtons::OK: box.setStandardButtons(QMessageBox::Ok); break;
      case TMsgButtons::OKCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
      case TMsgButtons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
      case TMsgButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    switch (box.exec()) {
      case QMessageBox::Ok: return idOk;
      case QMessageBox::Yes: return idYes;
      case QMessageBox::No: return idNo;
      case QMessageBox::Cancel: return idCancel;
      default:
        return buttons == TMsgButtons::OK ? idOk : (buttons == TMsgButtons::YesNo ? idNo : idCancel);
    }
  }

  bool InputQuery(QWidget* parent, const QString& caption, const QString& prompt, QString& value) override {
    bool ok = false;
    const QString answer = QInputDialog::getText(parent, caption, prompt, QLineEdit::Normal, value, &ok);
    if (ok) value = answer;
    return ok;
  }

  QStringList OpenFiles(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                        bool multiSelect) override {
    NeedRoomForFileDialog();
    QStringList chosen;
    if (multiSelect) {
      chosen = QFileDialog::getOpenFileNames(parent, caption, DialogStartFolder(dir), filter);
    } else {
      const QString one = QFileDialog::getOpenFileName(parent, caption, DialogStartFolder(dir), filter);
      if (!one.isEmpty()) chosen << one;
    }
    if (!chosen.isEmpty()) RememberDialogFolder(chosen.first());
    return chosen;
  }

  QString SaveFile(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                   QString* selectedFilter) override {
    NeedRoomForFileDialog();
    const QString chosen = QFileDialog::getSaveFileName(parent, caption, DialogStartFolder(dir), filter, selectedFilter);
    if (!chosen.isEmpty()) RememberDialogFolder(chosen);
    return chosen;
  }

  QString SelectFolder(QWidget* parent, const QString& caption, const QString& dir) override {
    NeedRoomForFileDialog();
    const QString chosen = QFileDialog::getExistingDirectory(parent, caption, DialogStartFolder(dir));
    if (!chosen.isEmpty()) RememberDialogFolder(chosen);
    return chosen;
  }

  int ExecDialog(QDialog* dialog) override { return dialog->exec(); }

  bool ShellOpen(const QString& target) override {
    // "mailto:", "http:" and the like are links; anything else is a file, relative ones
    // taken from the current folder (a colon inside a file name does not make a link).
    const qsizetype colon = target.indexOf(':');
    const bool link = colon > 1 && !target.left(colon).contains('/');
    const QUrl url = link ? QUrl(target) : QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath());
    return QDesktopServices::openUrl(url);
  }

  bool StartProgram(const QString& program, const QStringList& arguments, const QString& workingFolder) override {
    return QProcess::startDetached(program, arguments, workingFolder);
  }
};

TQtDialogService g_qt;
QString g_lastDialogFolder;
IDialogService* g_current = nullptr;

}  // namespace

void PlaceOverWhenShown(QWidget* window, QWidget* owner) {
  if (window) new TPlaceOnShow(window, owner);
}

IDialogService& Dialogs() { return g_current ? *g_current : g_qt; }
void SetDialogs(IDialogService* service) { g_current = service; }

// ---------------------------------------------------------------- scripted

int TScriptedDialogs::MessageBox(QWidget*, const QString& text, const QString& caption, TMsgButtons buttons,
                                 TMsgIcon icon) {
  shown.push_back({"message", caption, text, buttons, icon});
  if (!messageAnswers.empty()) {
    const int a = messageAnswers.front();
    messageAnswers.pop_front();
    return a;
  }
  return buttons == TMsgButtons::OK ? idOk : (buttons == TMsgButtons::YesNo ? idNo : idCancel);
}

bool TScriptedDialogs::InputQuery(QWidget*, const QString& caption, const QString& prompt, QString& value) {
  shown.push_back({"input", caption, prompt});
  if (inputAnswers.empty()) return false;
  auto [ok, text] = inputAnswers.front();
  inputAnswers.pop_front();
  if (ok) value = text;
  return ok;
}

QStringList TScriptedDialogs::OpenFiles(QWidget*, const QString& caption, const QString&, const QString& filter,
                                        bool) {
  if (!roomForFileDialogs) throw std::bad_alloc();
  shown.push_back({"open", caption, filter});
  if (openAnswers.empty()) return {};
  QStringList a = openAnswers.front();
  openAnswers.pop_front();
  return a;
}

QString TScriptedDialogs::SaveFile(QWidget*, const QString& caption, const QString&, const QString& filter,
                                   QString* selectedFilter) {
  if (!roomForFileDialogs) throw std::bad_alloc();
  shown.push_back({"save", caption, filter});
  if (saveAnswers.empty()) return {};
  QString a = saveAnswers.front();
  saveAnswers.pop_front();
  if (selectedFilter && selectedFilter->isEmpty()) *selectedFilter = filter.section(";;", 0, 0);
  return a;
}

QString TScriptedDialogs::SelectFolder(QWidget*, const QString& caption, const QString&) {
  if (!roomForFileDialogs) throw std::bad_alloc();
  shown.push_back({"folder", caption, {}});
  if (folderAnswers.empty()) return {};
  QString a = folderAnswers.front();
  folderAnswers.pop_front();
  return a;
}

int TScriptedDialogs::ExecDialog(QDialog* dialog) {
  shown.push_back({"dialog", dialog->windowTitle(), dialog->objectName()});
  if (dialogHandlers.empty()) return QDialog::Rejected;
  auto handler = std::move(dialogHandlers.front());
  dialogHandlers.pop_front();
  return handler(dialog);
}

bool TScriptedDialogs::ShellOpen(const QString& target) {
  shown.push_back({"shell", {}, target});
  return shellResult;
}

bool TScriptedDialogs::StartProgram(const QString& program, const QStringList& arguments, const QString&) {
  shown.push_back({"start", program, arguments.join(' ')});
  return shellResult;
}

QStringList TScriptedDialogs::Messages() const {
  QStringList out;
  for (const Shown& s : shown)
    if (s.kind == "message") out << s.text;
  return out;
}

QString DialogStartFolder(const QString& requested) {
  if (!requested.isEmpty()) return requested;
  if (!g_lastDialogFolder.isEmpty() && QFileInfo(g_lastDialogFolder).isDir()) return g_lastDialogFolder;
  return PicturesFolder();
}

void RememberDialogFolder(const QString& path) {
  if (path.isEmpty()) {
    g_lastDialogFolder.clear();
    return;
  }
  const QFileInfo info(path);
  g_lastDialogFolder = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
}

bool ChooseColor(QWidget* parent, TColor& color) {
  QColorDialog dialog(ToQColor(color), parent);
  dialog.setObjectName(QStringLiteral("ColorDialog"));
  if (Dialogs().ExecDialog(&dialog) != QDialog::Accepted) return false;
  color = FromQColor(dialog.currentColor());
  return true;
}

}  // namespace zant
