// A command stopped by a shortage tells it with the room kept for that: while its box is
// up, the box and the windows repainting behind it have the room back, and it is kept
// again once the box is closed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <sys/mman.h>
#include <unistd.h>

#include "Dialogs.h"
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
