// Everything that asks the user or hands work to the desktop goes through one service:
// message boxes, input boxes, file and folder dialogs, modal windows, opening a document
// or a "mailto:" link, starting a program. Programs use the Qt implementation; tests
// install the scripted one, answer in advance and read what was shown.
#pragma once

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

#include "Types.h"

class QDialog;
class QWidget;

namespace zant {

enum class TMsgButtons { OK, OKCancel, YesNo, YesNoCancel };
enum class TMsgIcon { None, Information, Question, Warning, Error };

// Answers as the Windows message box numbered them.
constexpr int idOk = 1;
constexpr int idCancel = 2;
constexpr int idYes = 6;
constexpr int idNo = 7;

class IDialogService {
 public:
  virtual ~IDialogService() = default;
  // Returns idOk, idCancel, idYes or idNo. Closing the box counts as Cancel (or No
  // where there is no Cancel, OK for a plain box).
  virtual int MessageBox(QWidget* parent, const QString& text, const QString& caption, TMsgButtons buttons,
                         TMsgIcon icon) = 0;
  // True when confirmed; value holds the default on entry and the answer on exit.
  virtual bool InputQuery(QWidget* parent, const QString& caption, const QString& prompt, QString& value) = 0;
  // The file dialogs: std::bad_alloc when the memory left has no room to open one.
  // Empty list when cancelled. filter in Qt form ("Pictures (*.jpg *.png);;All (*)").
  virtual QStringList OpenFiles(QWidget* parent, const QString& caption, const QString& dir,
                                const QString& filter, bool multiSelect) = 0;
  // Empty when cancelled. selectedFilter (optional) returns the chosen filter.
  virtual QString SaveFile(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                           QString* selectedFilter = nullptr) = 0;
  virtual QString SelectFolder(QWidget* parent, const QString& caption, const QString& dir) = 0;
  // Runs a modal window and returns its result (QDialog::Accepted / Rejected).
  virtual int ExecDialog(QDialog* dialog) = 0;
  // Opens a document, folder or URL (mailto:, http:) with the desktop.
  [[nodiscard]] virtual bool ShellOpen(const QString& target) = 0;
  // Starts a program detached (in workingFolder when given); nothing is returned from it.
  [[nodiscard]] virtual bool StartProgram(const QString& program, const QStringList& arguments,
                            const QString& workingFolder = QString()) = 0;
};

// The service the program uses; the Qt one unless another was installed.
IDialogService& Dialogs();
// Installs a service (tests); nullptr restores the Qt implementation. Not owned.
void SetDialogs(IDialogService* service);

// A message box with the program's caption, as the programs call it.
inline int ShowMessage(QWidget* parent, const QString& caption, const QString& text,
                       TMsgButtons buttons = TMsgButtons::OK, TMsgIcon icon = TMsgIcon::Information) {
  return Dialogs().MessageBox(parent, text, caption, buttons, icon);
}

// Places window over the middle of owner's window (of the screen without one), whole on
// the screen, as a message box is placed, when it is next shown: by then it has the size
// its page gives it, which it may not have while it is being set up.
void PlaceOverWhenShown(QWidget* window, QWidget* owner);

// Where the desktop's file and folder dialogs open when the caller names no folder: the
// folder of the last file or folder the user confirmed in one of them, else the user's
// pictures folder; never the folder the program happened to be started from. A folder
// the caller names is used as it stands.
QString DialogStartFolder(const QString& requested);
// Remembers the folder of path (a file, or a folder itself) for DialogStartFolder; an
// empty path forgets it.
void RememberDialogFolder(const QString& path);

// The colour dialog (object name "ColorDialog"), run through the service so tests can
// answer it. True, with the choice in color, when confirmed; color is left as it was
// otherwise.
bool ChooseColor(QWidget* parent, TColor& color);

// The scripted service for tests: every call is recorded; answers come from queues
// filled in advance (a call with an empty queue gets the default: Cancel / empty).
class TScriptedDialogs : public IDialogService {
 public:
  struct Shown {
    QString kind;     // "message", "input", "open", "save", "folder", "dialog", "shell", "start"
    QString caption;  // caption or program
    QString text;     // message text, prompt, target, dialog object name
    TMsgButtons buttons = TMsgButtons::OK;
    TMsgIcon icon = TMsgIcon::None;
  };
  std::vector<Shown> shown;
  std::deque<int> messageAnswers;
  std::deque<std::pair<bool, QString>> inputAnswers;
  std::deque<QStringList> openAnswers;
  std::deque<QString> saveAnswers;
  std::deque<QString> folderAnswers;
  // Called with the dialog while "shown"; returns its result. Default: Rejected.
  std::deque<std::function<int(QDialog*)>> dialogHandlers;
  bool shellResult = true;
  // False: as the real service does without room for a file dialog, every file dialog
  // is refused with std::bad_alloc before it is shown.
  bool roomForFileDialogs = true;

  int MessageBox(QWidget*, const QString& text, const QString& caption, TMsgButtons buttons, TMsgIcon icon) override;
  bool InputQuery(QWidget*, const QString& caption, const QString& prompt, QString& value) override;
  QStringList OpenFiles(QWidget*, const QString& caption, const QString& dir, const QString& filter, bool) override;
  QString SaveFile(QWidget*, const QString& caption, const QString& dir, const QString& filter,
                   QString* selectedFilter) override;
  QString SelectFolder(QWidget*, const QString& caption, const QString& dir) override;
  int ExecDialog(QDialog* dialog) override;
  [[nodiscard]] bool ShellOpen(const QString& target) override;
  [[nodiscard]] bool StartProgram(const QString& program, const QStringList& arguments,
                    const QString& workingFolder = QString()) override;

  // Texts of the message boxes shown, in order.
  QStringList Messages() const;
};

// Installs a scripted service for the lifetime of this object.
class TScopedDialogs {
 public:
  TScopedDialogs() { SetDialogs(&script); }
  ~TScopedDialogs() { SetDialogs(nullptr); }
  TScriptedDialogs script;
};

}  // namespace zant
