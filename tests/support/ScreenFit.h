// Whether a window fits the smallest screen the programs are made for: 1280 x 768, less
// the title bar a window manager puts over the window. The offscreen platform the window
// tests run on has no screen limits, so the tests check the window's sizes themselves.
#pragma once

#include <QSize>
#include <QWidget>
#include <gtest/gtest.h>

namespace zant::test {

constexpr int kTitleBarHeight = 30;

// The window's first size and its smallest size both fit screen with a title bar. Call
// it with the window shown, as its program shows it.
inline ::testing::AssertionResult FitsScreen(const QWidget& window, QSize screen = QSize(1280, 768)) {
  const QSize room(screen.width(), screen.height() - kTitleBarHeight);
  const QSize first = window.isMaximized() ? QSize(0, 0) : window.size();
  const QSize least = window.minimumSize().expandedTo(window.minimumSizeHint());
  if (first.width() <= room.width() && first.height() <= room.height() && least.width() <= room.width() &&
      least.height() <= room.height())
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << window.objectName().toStdString() << ": first size " << first.width()
                                       << " x " << first.height() << ", smallest " << least.width() << " x "
                                       << least.height() << ", room " << room.width() << " x " << room.height();
}

}  // namespace zant::test
