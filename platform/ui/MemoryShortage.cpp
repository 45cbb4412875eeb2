#include "MemoryShortage.h"

#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include "Dialogs.h"
#include "LargeMemoryRelease.h"

namespace zant {

QString EditOutOfMemoryText() {
  return QStringLiteral("메모리가 부족하여 사진에 편집을 적용하지 못했습니다.\n사진은 편집하기 전 그대로입니다.");
}

QString EffectOutOfMemoryText() {
  return QStringLiteral("메모리가 부족하여 사진에 효과를 적용하지 못했습니다.\n사진은 효과를 적용하기 전 그대로입니다.");
}

QString PreviewOutOfMemoryText() { return QStringLiteral("메모리가 부족하여 미리 보기를 그리지 못했습니다."); }

QString PaintOutOfMemoryText() { return QStringLiteral("메모리가 부족하여 사진을 화면에 그리지 못했습니다."); }

QString OpenPhotoOutOfMemoryText() {
  return QStringLiteral("메모리가 부족하여 사진을 열지 못했습니다.\n편집 중인 사진은 그대로입니다.");
}

QString SavePhotoOutOfMemoryText() {
  return QStringLiteral("메모리가 부족하여 사진을 저장하지 못했습니다.\n사진은 그대로입니다.");
}

QString MakerOutOfMemoryText() {
  return QStringLiteral("메모리가 부족하여 작업을 마치지 못했습니다.\n사진은 그대로입니다.");
}

QString FileNotMadeOutOfMemoryText(const QString& what) {
  return QStringLiteral("메모리가 부족하여 %1 만들지 못했습니다.\n사진은 그대로입니다.").arg(what);
}

QString PrintOutOfMemoryText() {
  return QStringLiteral("메모리가 부족하여 사진을 인쇄하지 못했습니다.\n사진은 그대로입니다.");
}

QString StoppedOutOfMemoryText() {
  return QStringLiteral("메모리가 부족하여 하던 작업을 마치지 못했습니다.\n"
                        "다른 프로그램이나 창을 닫은 뒤 다시 해 보십시오.");
}

namespace {

// Address space held for the box that tells a shortage: where the program may have no
// more than a limit, the shortage comes when the last of it is gone, and the box needs a
// few megabytes of its own (its window's picture, its texts and widgets). Given back
// when a shortage is met and taken again once it was told. Its pages are never touched,
// so it costs no memory, only room. While the box of a command stopped by a shortage is
// up, the room serves the box, the windows behind it, which repaint meanwhile, and Qt's
// own threads at work for them (a folder view's reader), where a shortage ends the
// program.
class TShortageCushion {
 public:
  ~TShortageCushion() { Give(); }
  void Take() noexcept {
#if defined(__linux__)
    if (FRoom) return;
    void* room = mmap(nullptr, kBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    FRoom = room == MAP_FAILED ? nullptr : room;
#endif
  }
  void Give() noexcept {
#if defined(__linux__)
    if (FRoom) munmap(FRoom, kBytes);
    FRoom = nullptr;
#endif
  }

 private:
  static constexpr size_t kBytes = size_t(32) << 20;
  void* FRoom = nullptr;
};

TShortageCushion& Cushion() {
  static TShortageCushion cushion;
  return cushion;
}

}  // namespace

void KeepRoomForShortageBox() noexcept { Cushion().Take(); }
void GiveRoomForShortageBox() noexcept { Cushion().Give(); }

namespace {

bool RoomIsThere(size_t bytes) noexcept {
#if defined(__linux__)
  void* room = mmap(nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (room == MAP_FAILED) return false;
  munmap(room, bytes);
#else
  (void)bytes;
#endif
  return true;
}

}  // namespace

bool HasRoomFor(size_t bytes) noexcept {
  if (RoomIsThere(bytes)) return true;
  // The blocks kept only for speed are room the program has: they go back before a
  // command is refused for want of it, or it would be refused again on every try.
  GiveBackKeptLargeBlocks();
  return RoomIsThere(bytes);
}

bool RunWithinMemory(QWidget* owner, const QString& caption, const std::function<void()>& command,
                     const QString& failedText) {
  try {
    command();
    return true;
  } catch (const std::bad_alloc&) {
    // The box is opened once the command's own frames are gone, with their copies freed.
  }
  // What was kept for speed goes too (the heap hands it back only for its own requests,
  // not for Qt's pictures and buffers), so that the next try has it.
  GiveBackKeptLargeBlocks();
  GiveRoomForShortageBox();
  try {
    ShowMessage(owner, caption, failedText.isEmpty() ? EditOutOfMemoryText() : failedText, TMsgButtons::OK,
                TMsgIcon::Error);
  } catch (...) {
    KeepRoomForShortageBox();
    throw;
  }
  KeepRoomForShortageBox();
  return false;
}

}  // namespace zant
