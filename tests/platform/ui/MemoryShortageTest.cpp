// A command stopped by a shortage tells it with the room kept for that: while its box is
// up, the box and the windows repainting behind it have the room back, and it is kept
// again once the box is closed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <sys/mman.h>
#include <unistd.h>

#include "Dialogs.h"
#include "BoundedChild.h"
#include "Errors.h"
#include "LargeMemory.h"
#include "LargeMemoryLimit.h"
#include "MemoryShortage.h"
#include "NoRoomForThreads.h"

using namespace zant;

namespace {

// Whether 16 MB (a large window's picture) can be had now.
bool PictureCanBeHad() {
  void* block = mmap(nullptr, size_t(16) << 20, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (block == MAP_FAILED) return false;
  munmap(block, size_t(16) << 20);
  return true;
}

// The scripted box, noting whether a picture could be had while it was shown.
class TBoxNeedingRoom : public TScriptedDialogs {
 public:
  bool HadRoom = false;
  int MessageBox(QWidget* parent, const QString& text, const QString& caption, TMsgButtons buttons,
                 TMsgIcon icon) override {
    HadRoom = PictureCanBeHad();
    return TScriptedDialogs::MessageBox(parent, text, caption, buttons, icon);
  }
};

}  // namespace

// In a child process, its address space held to what it maps with the room kept.
TEST(MemoryShortageDeathTest, TheBoxOfAStoppedCommandHasTheKeptRoomAndItIsKeptAgain) {
  if (!test::kAddressSpaceCanBeHeld) GTEST_SKIP() << "the sanitizers' address space cannot be held";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        KeepRoomForShortageBox();
        if (!test::LeaveNoRoomForThreads(size_t(1) << 20)) _exit(2);
        if (PictureCanBeHad()) _exit(3);
        TBoxNeedingRoom box;
        SetDialogs(&box);
        const bool done = RunWithinMemory(nullptr, "caption", [] { throw std::bad_alloc(); });
        SetDialogs(nullptr);
        if (done || box.Messages().size() != 1 || !box.Messages()[0].contains(QStringLiteral("메모리가 부족")))
          _exit(4);
        if (!box.HadRoom) _exit(5);
        _exit(PictureCanBeHad() ? 6 : 0);  // the room is kept again for the next shortage
      },
      ::testing::ExitedWithCode(0), "");
}

// A shortage told in a routine's own words is a shortage: the command stops and is told
// as one, and no other error gets through as one.
TEST(MemoryShortage, AShortageInARoutinesOwnWordsStopsTheCommandAsAnyShortage) {
  TScriptedDialogs box;
  SetDialogs(&box);
  bool done = true;
  EXPECT_NO_THROW(done = RunWithinMemory(nullptr, "caption", [] { throw EOutOfMemory("메모리가 부족하여 액자 그림을 읽지 못했습니다."); },
                                         SavePhotoOutOfMemoryText()));
  SetDialogs(nullptr);
  EXPECT_FALSE(done);
  ASSERT_EQ(box.Messages().size(), 1u);
  EXPECT_TRUE(box.Messages()[0].contains(SavePhotoOutOfMemoryText()));
  EXPECT_THROW(RunWithinMemory(nullptr, "caption", [] { throw EZantError("damaged"); }), EZantError);
}

// The blocks kept only for speed are room the program has: a command or a file dialog is
// refused for want of room only once they went back, and a shortage a command met gives
// them back, so that the next try has them.
TEST(MemoryShortage, BlocksKeptForSpeedGoBackBeforeACommandIsRefusedForWantOfRoom) {
  if (!test::kAddressSpaceCanBeHeld) GTEST_SKIP() << "the sanitizers' address space cannot be held";
  if (!KeepsFreedLargeBlocks()) GTEST_SKIP() << "no block is kept under the address sanitizer";
  const size_t kept = (size_t(64) << 20) + 5 * 4096;  // a size no other picture has
  FreeLarge(AllocateLarge(size_t(8) << 20), size_t(8) << 20);  // how much may be kept is settled here
  const int verdict = test::InBoundedChild(96 * 1024, [&] {
    FreeLarge(AllocateLarge(kept), kept);
    if (KeptLargeBlockBytes() < kept) return false;
    return HasRoomFor(size_t(48) << 20) && KeptLargeBlockBytes() == 0;
  });
  if (verdict < 0) GTEST_SKIP() << "no child process with a bounded address space";
  EXPECT_EQ(verdict, 1) << "room was refused while a kept block held it";

  FreeLarge(AllocateLarge(kept), kept);
  ASSERT_GE(KeptLargeBlockBytes(), kept);
  TScriptedDialogs box;
  SetDialogs(&box);
  EXPECT_FALSE(RunWithinMemory(nullptr, "caption", [] { throw std::bad_alloc(); }));
  SetDialogs(nullptr);
  EXPECT_EQ(KeptLargeBlockBytes(), 0u) << "a shortage left the blocks kept for speed";
  FreeLarge(AllocateLarge(size_t(8) << 20), size_t(8) << 20);  // the system gives again: blocks are kept again
}
