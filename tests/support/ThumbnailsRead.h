// The photo lists of the story and attach windows read their thumbnails on a thread of
// their own: a test that reads the pictures, or counts the memory blocks a command asks
// for, first waits for that read to end.
#pragma once

#include <QTest>

#include "NamedControl.h"
#include "uThumbnailLoader.h"

namespace zant::test {

// True once the window's thumbnail loader has no run left (within ms).
inline bool WaitForThumbnails(const QObject* window, int ms = 20000) {
  TThumbnailLoader* loader = Named<TThumbnailLoader>(window, QStringLiteral("ThumbnailLoader"));
  return QTest::qWaitFor([loader] { return !loader->Running(); }, ms);
}

}  // namespace zant::test
