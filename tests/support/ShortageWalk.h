// Walks a command through a memory shortage at each of its picture blocks in turn: the
// first run refuses the first block AllocateLarge is asked for, the next run the second,
// and so on until a run asks for fewer blocks than the one it was to refuse. The large
// requests Qt and the libraries make with malloc are counted and refused in turn among
// them (LargeRequests.h; not under the sanitizers), so that a picture Qt could not make
// is met as well. No exception may leave a run: a real shortage thrown into the event
// loop ends the program.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QCryptographicHash>
#include <QString>
#include <exception>
#include <functional>
#include <new>
#include <string>

#include "Bitmap32.h"
#include "LargeMemoryLimit.h"
#include "LargeRequests.h"

namespace zant::test {

// A picture as short text (its size and the start of its pixels' digest), so that a
// state compared before and after a run names what changed.
inline QString PictureDigest(const TBitmap32& b) {
  const QByteArray bytes(reinterpret_cast<const char*>(b.Bits()), qsizetype(b.Width()) * b.Height() * 4);
  return QStringLiteral("%1x%2:%3")
      .arg(b.Width())
      .arg(b.Height())
      .arg(QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().left(8)));
}

// Runs command once per block it asks for, with that block refused; prepare runs before
// each run with every block given (it notes what the run starts from). After every run
// check(nth) looks at what the run left (nth: the block refused, 1 for the first).
// Returns the number of blocks the command asks for when none is refused. name tells
// the command in a failure; most bounds the walk.
inline size_t RefuseEachBlockInTurn(const std::string& name, const std::function<void()>& prepare,
                                    const std::function<void()>& command,
                                    const std::function<void(size_t nth)>& check, size_t most = 400) {
  for (size_t nth = 1; nth <= most; ++nth) {
    prepare();
    RefuseLargeBlock(nth);
    bool escaped = false;
    try {
      command();
    } catch (const std::bad_alloc&) {
      escaped = true;
    } catch (const std::exception& e) {
      ADD_FAILURE() << name << ", block " << nth << " refused: " << e.what() << " escaped";
    }
    const size_t asked = LargeBlocksAsked();
    RefuseLargeBlock(0);
    EXPECT_FALSE(escaped) << name << ": the shortage at block " << nth << " escaped the command";
    if (asked < nth) return nth - 1;  // this run had every block it asked for
    check(nth);
    if (::testing::Test::HasFatalFailure()) return nth;
  }
  ADD_FAILURE() << name << " asks for more than " << most << " blocks";
  return most;
}

}  // namespace zant::test

namespace zant::test {

// The same with nothing to prepare.
inline size_t RefuseEachBlockInTurn(const std::string& name, const std::function<void()>& command,
                                    const std::function<void(size_t nth)>& check, size_t most = 400) {
  return RefuseEachBlockInTurn(name, [] {}, command, check, most);
}

}  // namespace zant::test
