// The about window the editor shows once after start-up, until the user ticks "do not
// show again". It owns the editor's own settings file ZantTool.ini (in the per-user
// settings folder), of which it reads and writes one key.
#pragma once

#include <QDialog>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

namespace zant::editor {

class TAboutMeForm : public QDialog {
  Q_OBJECT
 public:
  explicit TAboutMeForm(QWidget* owner);

  // ShowAboutWindow of section Function reads exactly "True" (the default when the file
  // or the key is missing).
  static bool ShowAtStartup();
  // Writes "False" when chkShow is ticked, otherwise "True".
  void SaveShowAtStartup();

  // Every closing saves the key.
  void done(int result) override;

 private:
  QPlainTextEdit* memoText;
  QCheckBox* chkShow;
  QPushButton* btnOk;
};

// The path of the editor's settings file ZantTool.ini.
QString ZantToolIniPath();

}  // namespace zant::editor
