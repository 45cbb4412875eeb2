#include "frmAboutMe.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <algorithm>

#include "IniFile.h"
#include "uFiles.h"

namespace zant::editor {

namespace {

const char* const kSection = "Function";
const char* const kKey = "ShowAboutWindow";

}  // namespace

QString ZantToolIniPath() { return GetSystemFolder() + "ZantTool.ini"; }

TAboutMeForm::TAboutMeForm(QWidget* owner) : QDialog(owner) {
  setObjectName("AboutMeForm");
  setWindowTitle("정보");
  setFixedSize(409, 277);

  memoText = new QPlainTextEdit(this);
  memoText->setObjectName("memoText");
  memoText->setReadOnly(true);
  memoText->setLineWrapMode(QPlainTextEdit::NoWrap);
  // Every line fits the width (below), so a sideways bar would only take room.
  memoText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  memoText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memoText->setGeometry(8, 8, 393, 221);
  memoText->setPlainText(QStringList{
      "",
      "  잔트포토 개발팀 (zantphoto@users.noreply.example) - 2026년 시작",
      "",
      "",
      "",
      "  버그 사항 및 프로그램  업데이트에 관해서도 많은 얘기 부탁 ",
      "",
      "  드리며, 여러 사용자분들이 만들어가는 프로그램이 될 수 ",
      "",
      "  있도록 최선을 다할 것 입니다.",
      "",
      "  https://zantphoto.example.org/",
  }.join('\n'));

  // The window is as wide as the longest line needs (the first, with the address), so
  // no line is cut off on the right whatever font the system gives the text.
  const QFontMetrics metrics(memoText->font());
  int widest = 0;
  for (const QString& line : memoText->toPlainText().split('\n')) widest = std::max(widest, metrics.horizontalAdvance(line));
  const int chrome = 2 * memoText->frameWidth() + memoText->verticalScrollBar()->sizeHint().width() +
                     2 * int(memoText->document()->documentMargin()) + 4;
  const int extra = std::max(0, widest + chrome - memoText->width());
  if (extra > 0) {
    setFixedSize(width() + extra, height());
    memoText->resize(memoText->width() + extra, memoText->height());
  }

  chkShow = new QCheckBox("다음에 안보기", this);
  chkShow->setObjectName("chkShow");
  chkShow->setGeometry(8, 242, 200, 22);

  btnOk = new QPushButton("확인", this);
  btnOk->setObjectName("btnOk");
  btnOk->setGeometry(320 + extra, 238, 81, 29);
  btnOk->setDefault(true);
  connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
}

bool TAboutMeForm::ShowAtStartup() {
  const TIniFile ini(ZantToolIniPath());
  return ini.ReadString(kSection, kKey, "True") == "True";
}

void TAboutMeForm::SaveShowAtStartup() {
  TIniFile ini(ZantToolIniPath());
  ini.WriteString(kSection, kKey, chkShow->isChecked() ? "False" : "True");
  // Best effort: at worst the box shows again at the next start.
  (void)ini.UpdateFile();
}

void TAboutMeForm::done(int result) {
  SaveShowAtStartup();
  QDialog::done(result);
}

}  // namespace zant::editor
