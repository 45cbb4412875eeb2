// The net every program starts with: a shortage that leaves a handler is told in Korean
// over the active window and the program goes on; any other exception still ends it.
// Each case runs a small program of its own (net/ShortageNetChild.cpp) started through
// the programs' application object.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <cstring>

#include "NoRoomForThreads.h"
#include "ZantTestSupport.h"

using namespace zant;

namespace {

struct NetCase {
  const char* mode;
  bool wentOn;     // the program reached its end
  int boxes;       // boxes asked of the dialog service
  bool toldOnErr;  // the shortage written on the error output instead
};

class ShortageNet : public ::testing::TestWithParam<NetCase> {};

}  // namespace

TEST_P(ShortageNet, TellsAShortageOnceAndGoesOnAndLetsOtherErrorsEndTheProgram) {
  const NetCase& c = GetParam();
  // That child holds its address space just above what it uses, which the sanitizers'
  // own allocators cannot live with.
  if (std::strcmp(c.mode, "nosurface") == 0 && !test::kAddressSpaceCanBeHeld)
    GTEST_SKIP() << "the sanitizers' address space cannot be held";
  QProcess child;
  // Qt does not clean up after a handler that threw: the event's record of its mouse
  // point, a few hundred bytes, stays. That is the price of going on; the leak check of
  // the sanitizer build is for our own code.
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("ASAN_OPTIONS", environment.value("ASAN_OPTIONS") + ":detect_leaks=0");
  child.setProcessEnvironment(environment);
  child.start(QStringLiteral(ZANT_SHORTAGE_NET_CHILD), {QString::fromLatin1(c.mode)});
  ASSERT_TRUE(child.waitForFinished(zant::test::kHangMs)) << c.mode;
  const QString out = QString::fromUtf8(child.readAllStandardOutput());
  const QString err = QString::fromUtf8(child.readAllStandardError());
  SCOPED_TRACE(std::string(c.mode) + ": " + out.toStdString() + err.toStdString());
  EXPECT_EQ(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, c.wentOn);
  EXPECT_EQ(out.contains(QStringLiteral("went on")), c.wentOn);
  EXPECT_EQ(out.count(QStringLiteral("box 창 제목|메모리가 부족")), c.boxes);
  EXPECT_EQ(out.count(QStringLiteral("box ")), c.boxes);
  EXPECT_EQ(err.contains(QStringLiteral("메모리가 부족")), c.toldOnErr);
}

INSTANTIATE_TEST_SUITE_P(Cases, ShortageNet, ::testing::Values(
    NetCase{"press", true, 1, false},   // a shortage in a press: one box, captioned with the window
    NetCase{"words", true, 1, false},   // the same for a shortage told in a routine's own words
    NetCase{"qtbox", true, 1, false},   // the same through the real box, closed by the user
    NetCase{"again", true, 2, false},   // none told again while a box is up or before the next press
    NetCase{"nobox", true, 0, true},    // no memory for the box: the error output says it
    NetCase{"nosurface", true, 1, false},  // no memory for a window's picture: not drawn, told once
    NetCase{"other", false, 0, false}   // not a shortage: the program ends as before
), [](const ::testing::TestParamInfo<NetCase>& info) { return std::string(info.param.mode); });
