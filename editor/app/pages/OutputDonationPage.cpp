/*
 * Shows a fixed read-only text in a single plain text box. The page has no value to read or set.
 */
#include "OutputDonationPage.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "WidgetNames.h"

namespace zant::editor::pages {

TDonationPage::TDonationPage() {
  setObjectName(QStringLiteral("tshtPaypal"));
  auto* layout = new QVBoxLayout(this);
  memoPaypal = Named(new QPlainTextEdit(this), "memoPaypal");
  memoPaypal->setReadOnly(true);
  memoPaypal->setPlainText(QStringLiteral(
      "잔트포토를 사용해 주셔서 감사합니다.\n\n"
      "잔트포토는 무료로 배포됩니다. 프로그램이 마음에 드셨다면 후원으로 개발을 도와주세요.\n"
      "보내주신 후원금은 새 기능과 콘텐츠를 만드는 데 쓰입니다.\n\n"
      "후원하지 않으셔도 모든 기능을 그대로 쓰실 수 있습니다."));
  layout->addWidget(memoPaypal);
}

}  // namespace zant::editor::pages
