#include "uBatchMessages.h"

namespace zant::batch {

TMsgIcon CompletionIcon(int written, int failed, bool damaged) {
  if (failed == 0) return damaged ? TMsgIcon::Warning : TMsgIcon::Information;
  return written == 0 ? TMsgIcon::Error : TMsgIcon::Warning;
}

QString BatchTitle() { return QStringLiteral("일괄 편집기 (Zant Batch Editor) - version 1.0.0.10"); }

}  // namespace zant::batch
