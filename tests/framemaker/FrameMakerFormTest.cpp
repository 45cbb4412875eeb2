// The frame maker's windows on the offscreen platform with scripted dialogs: opening
// each kind of file into the controls, the guides, the status text, zoom, the saving
// paths with their questions and failures, the preview and the folder conversion.
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

#include "Dialogs.h"
#include "tests/framemaker/Fixtures.h"
#include "Folders.h"
#include "ImageView.h"
#include "Layers.h"
#include "NamedControl.h"
#include "PictureFile.h"
#include "Random.h"
#include "DeadControls.h"
#include "TroubledFiles.h"
#include "ZantTestSupport.h"
#include "ScreenFit.h"
#include "framemaker/frmMain.h"
#include "framemaker/frmPreview.h"
#include "uPhotoWorksToZFrame.h"
#include "framemaker/uFrameFolders.h"
#include "Bitmap32.h"

using namespace zant;
using namespace zant::framemaker;
using namespace fmtest;

namespace {

// The message a command gives when no frame is open in the editor; it is checked three times in a
// row in the saving test.
const QString kNoFrame = QStringLiteral("편집화면에 액자가 없습니다.");

// Members are built in order, so the scripted dialogs exist before the window and are torn down
// after it. Each test gets a new folder to write into.
struct FrameMakerForm : ::testing::Test {
  TScopedDialogs dialogs;
  // Answers queued on script are used up, in order, by the dialogs the window opens.
  TScriptedDialogs& script = dialogs.script;
  TMainForm form;
  QString dir = test::NewFolder("fm");

  template <class T>
  T* Find(const char* name) {
    // A missing name is recorded as a failure without stopping the test, and null is returned.
    T* w = form.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  QSpinBox* Spin(const char* name) { return Find<QSpinBox>(name); }
  TImgView32* View() { return test::Named<TImgView32>(&form, "imgView"); }
  void Trigger(const char* action) { Find<QAction>(action)->trigger(); }
  void Open(const char* action, const QString& file) {
    // The answer is queued before the action is triggered so that the file dialog the action opens
    // finds it.
    script.openAnswers.push_back({file});
    Trigger(action);
  }
  void OpenSkin(int w, int h) {
    WriteSkin(dir + "/skin.bmp", w, h);
    Open("btnOpenImage", dir + "/skin.bmp");
    ASSERT_FALSE(form.Document().Empty());
  }
  // Returns an empty string when no message was shown, so a comparison fails plainly instead of
  // indexing an empty list.
  QString LastMessage() const { return script.Messages().isEmpty() ? QString() : script.Messages().last(); }
  std::vector<int> SpinValues() {
    std::vector<int> v;
    // Fixed order: the eight pieces' X and Y, from top-left to bottom-right, then the start and
    // end points. Every expected vector in these tests follows this order.
    for (const char* n : {"sedtTLX", "sedtTLY", "sedtTCX", "sedtTCY", "sedtTRX", "sedtTRY", "sedtCLX", "sedtCLY",
                          "sedtCRX", "sedtCRY", "sedtBLX", "sedtBLY", "sedtBCX", "sedtBCY", "sedtBRX", "sedtBRY",
                          "sedtStartX", "sedtStartY", "sedtEndX", "sedtEndY"})
      v.push_back(Spin(n)->value());
    return v;
  }
  // Shown, with its layout done, so view coordinates stay put.
  void ShowSettled() {
    // A fixed window size keeps the zoom and the mapping between bitmap and view the same from run
    // to run.
    form.resize(1000, 720);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form, zant::test::kHangMs));
    QCoreApplication::processEvents();
  }
  // Only the first and last spin are checked, standing for the whole group.
  bool SpinsEnabled() { return Spin("sedtTLX")->isEnabled() && Spin("sedtEndY")->isEnabled(); }
};

TEST_F(FrameMakerForm, ControlsAsTheWindowNamesThem) {
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Zant FrameMaker v1.0 - 나만의 액자 제작"));
  EXPECT_EQ(Spin("sedtStartX")->toolTip(), QStringLiteral("사진이 그려질 시작점 X 좌표"));
  EXPECT_EQ(Spin("sedtBRY")->maximum(), 5000);
  auto* combo = Find<QComboBox>("cboxCenterMethod");
  ASSERT_EQ(combo->count(), 2);
  EXPECT_EQ(combo->itemText(1), QStringLiteral("반복"));
  EXPECT_EQ(Find<QPushButton>("spSkinButton4")->property("Tag").toInt(), 3);
  EXPECT_EQ(Find<QAction>("N111")->property("Tag").toInt(), 1);
  EXPECT_EQ(Find<QPushButton>("btnBatch")->toolTip(), QStringLiteral("포토웍스 액자들을 ztframe 으로 일괄변경"));
  EXPECT_TRUE(Find<QLabel>("lblNote")->text().contains(QDir::toNativeSeparators(GetFramesFolder())));
}

TEST_F(FrameMakerForm, OpeningAPictureSetsTheDefaultsAndDrawsTheGuides) {
  OpenSkin(200, 100);
  // For a 200 x 100 skin, the corners take half the width and height (100, 50), the edges are 1
  // across, and the photo area runs from (2, 2) to (4, 4).
  EXPECT_EQ(SpinValues(), (std::vector<int>{100, 50, 1, 50, 100, 50, 100, 1, 100, 1, 100, 50, 1, 50, 100, 50, 2, 2, 4, 4}));
  EXPECT_TRUE(SpinsEnabled());
  EXPECT_EQ(View()->Bitmap.Width(), 200);
  // The top edge starts where the top-left corner ends (x = 100). It is 1 wide, from sedtTCX, and
  // 50 high.
  EXPECT_EQ(form.PieceRects()[pcTop], Rect(100, 0, 101, 50));

  const TBitmap32& g = form.GuideLayer()->Bitmap;
  ASSERT_EQ(g.Width(), 200);
  EXPECT_EQ(form.GuideLayer()->Location(), FloatRect(0, 0, 200, 100));
  // The mask drops the alpha byte, so only the colour is compared.
  EXPECT_EQ(g.Pixel(20, 20) & 0xFFFFFF, 0xFF00FFu);  // see-through inside a piece
  // The photo area is drawn last, over the pieces: olive outline at (2, 2).
  EXPECT_EQ(g.Pixel(2, 50), Color32(128, 128, 0));
  EXPECT_EQ(g.Pixel(0, 30), Color32(0, 0, 255));    // top-left corner, blue
  EXPECT_EQ(g.Pixel(0, 99), Color32(0, 128, 0));    // bottom-left, green

  // A spin redraws the guides and the document follows.
  Spin("sedtTLY")->setValue(30);
  // With sedtTLY at 30, the left edge now starts at y = 30 and is 1 high, from sedtCLY.
  EXPECT_EQ(form.PieceRects()[pcTopLeft], Rect(0, 0, 100, 30));
  EXPECT_EQ(form.PieceRects()[pcLeft], Rect(0, 30, 100, 31));
  EXPECT_EQ(form.Document().Settings().Pieces[pcTopLeft], (TPoint{100, 30}));
}

TEST_F(FrameMakerForm, FailedOpeningsSayWhyAndKeepTheFrameBeingEdited) {
  OpenSkin(40, 40);
  const std::vector<int> values = SpinValues();
  WriteBytes(dir + "/junk.jpg", "junk");
  Open("btnOpenImage", dir + "/junk.jpg");
  // Only the start is compared, because the message goes on past the file name.
  EXPECT_TRUE(LastMessage().startsWith(QStringLiteral("파일을 열 수 없습니다.\n") + dir + "/junk.jpg"));
  EXPECT_EQ(form.Document().Skin().Width(), 40);
  EXPECT_EQ(View()->Bitmap.Width(), 40);
  EXPECT_EQ(form.GuideLayer()->Bitmap.Width(), 40);
  EXPECT_EQ(SpinValues(), values);
  EXPECT_TRUE(SpinsEnabled());

  WritePhotoWorksIni(dir + "/wood.ini", "wood");
  Open("btnOpenPhotoworks", dir + "/wood.ini");
  // A PhotoWorks .ini takes its skin from the .bmp with the same base name, and a missing one is
  // reported by its path.
  EXPECT_EQ(LastMessage(), dir + "/wood.bmp 파일이 없습니다.");

  // A frame_file path that climbs out of the .psi's folder is refused before any file is looked
  // for.
  WritePsi(dir + "/out.psi", {"title=t", "frame_file=..\\..\\etc\\x.png"});
  Open("btnOpenPhotoScape", dir + "/out.psi");
  EXPECT_TRUE(LastMessage().contains(QStringLiteral("벗어나므로")));
  WritePsi(dir + "/gone.psi", {"title=t", "frame_file=gone.png"});
  Open("btnOpenPhotoScape", dir + "/gone.psi");
  EXPECT_EQ(LastMessage(), dir + "/gone.png 파일이 없습니다.");

  // Three bytes cannot hold the frame layout, so the open fails and the earlier spins and view
  // stay as they were.
  WriteBytes(dir + "/bad.ztframe", QByteArray(3, '\x7f'));
  Open("btnOpenZtframe", dir + "/bad.ztframe");
  EXPECT_TRUE(LastMessage().contains(dir + "/bad.ztframe"));
  EXPECT_TRUE(SpinsEnabled());
  EXPECT_EQ(View()->Bitmap.Width(), 40);
  EXPECT_EQ(SpinValues(), values);
  // Every message box shown during these failures uses the window title as its caption.
  for (const auto& s : script.shown) {
    if (s.kind == "message") {
      EXPECT_EQ(s.caption, form.windowTitle());
    }
  }
}

// An open whose file dialog finds no room is told as an open not done, in the frame
// maker's own words, and the frame being edited stays, whichever kind of file it opens.
TEST_F(FrameMakerForm, AnOpenWithoutRoomForItsDialogIsToldAndKeepsTheFrame) {
  OpenSkin(40, 40);
  const std::vector<int> values = SpinValues();
  // With roomForFileDialogs off, each of the four open actions must give exactly one message and
  // leave the 40 x 40 frame unchanged.
  script.roomForFileDialogs = false;
  for (const char* action : {"btnOpenImage", "btnOpenPhotoworks", "btnOpenPhotoScape", "btnOpenZtframe"}) {
    SCOPED_TRACE(action);
    const qsizetype told = script.Messages().size();
    Trigger(action);
    // ASSERT stops the loop here, so LastMessage never compares a message left over from an
    // earlier action.
    ASSERT_EQ(script.Messages().size(), told + 1);
    EXPECT_EQ(LastMessage(), QStringLiteral("메모리가 부족하여 파일을 열지 못했습니다.\n편집 중인 액자는 그대로입니다."));
    EXPECT_EQ(form.Document().Skin().Width(), 40);
    EXPECT_EQ(SpinValues(), values);
  }
}

// A photo cut short opens as far as it decodes, as in every program, and the window says
// which photo it is and that the rest shows grey.
TEST_F(FrameMakerForm, ADamagedPictureOpensAsFarAsItDecodesWithTheWarning) {
  const QString cut = dir + "/cut.jpg";
  test::WriteCutJpeg(cut);
  Open("btnOpenImage", cut);
  EXPECT_EQ(script.Messages(), QStringList{QStringLiteral("다음 사진은 파일이 손상되어 일부만 열었습니다.\n읽을 수 있는 "
                                                          "부분만 보이고, 읽지 못한 부분은 회색으로 보일 수 있습니다.\n\n") +
                                           cut});
  // The cut JPEG keeps its full 320 x 240 size, even though only part of it decodes.
  EXPECT_EQ(View()->Bitmap.Width(), 320);
  EXPECT_EQ(View()->Bitmap.Height(), 240);
  EXPECT_TRUE(SpinsEnabled());
}

TEST_F(FrameMakerForm, OpensFramesOfEveryKindIntoTheControls) {
  WritePhotoWorksIni(dir + "/wood.ini", QStringLiteral("나무"));
  WriteSkin(dir + "/wood.bmp", 64, 48);
  Open("btnOpenPhotoworks", dir + "/wood.ini");
  EXPECT_EQ(Find<QLineEdit>("edtTitle")->text(), QStringLiteral("나무"));
  // These values come from WritePhotoWorksIni: corners 20 20, edges 10 20 and 20 10, start from
  // pic_drawpt (20 20) and end from extraspace (40 40). stretch_mode=1 selects combo index 1.
  EXPECT_EQ(SpinValues(), (std::vector<int>{20, 20, 10, 20, 20, 20, 20, 10, 20, 10, 20, 20, 10, 20, 20, 20, 20, 20, 40, 40}));
  EXPECT_EQ(Find<QComboBox>("cboxCenterMethod")->currentIndex(), 1);

  WriteSkin(dir + "/p.png", 30, 20);
  WritePsi(dir + "/p.psi", {"title=스케이프", "frame_file=p.png"});
  Open("btnOpenPhotoScape", dir + "/p.psi");
  EXPECT_EQ(Find<QLineEdit>("edtTitle")->text(), QStringLiteral("스케이프"));
  // The .psi carries no sizes, so all twenty spins read zero and the combo goes back to index 0.
  EXPECT_EQ(SpinValues(), std::vector<int>(20, 0));
  EXPECT_EQ(View()->Bitmap.Width(), 30);
  EXPECT_EQ(Find<QComboBox>("cboxCenterMethod")->currentIndex(), 0);
}

TEST_F(FrameMakerForm, SavedFrameOpensAgainWithTheSameValues) {
  OpenSkin(80, 60);
  Find<QLineEdit>("edtTitle")->setText(QStringLiteral("내 액자"));
  Find<QComboBox>("cboxCenterMethod")->setCurrentIndex(1);
  Spin("sedtTLX")->setValue(20);
  Spin("sedtTCX")->setValue(5);
  Spin("sedtTRX")->setValue(20);
  Spin("sedtCRX")->setValue(20);
  Spin("sedtStartX")->setValue(7);
  Spin("sedtEndY")->setValue(9);
  const std::vector<int> values = SpinValues();

  script.saveAnswers.push_back(dir + "/mine");  // no extension: the frame's is added
  Trigger("muiSaveZtframe");
  EXPECT_EQ(LastMessage(), QStringLiteral("저장완료."));
  ASSERT_TRUE(QFileInfo::exists(dir + "/mine.ztframe"));
  // The saved file is also walked with the test's own reader, which must use every byte.
  EXPECT_TRUE(WalkFrameFile(ReadBytes(dir + "/mine.ztframe")).WholeFile);

  // Opening the plain skin first resets the controls, so the equality below shows that the frame
  // file restored them.
  Open("btnOpenImage", dir + "/skin.bmp");
  Open("btnOpenZtframe", dir + "/mine.ztframe");
  EXPECT_EQ(SpinValues(), values);
  EXPECT_EQ(Find<QLineEdit>("edtTitle")->text(), QStringLiteral("내 액자"));
  EXPECT_EQ(Find<QComboBox>("cboxCenterMethod")->currentIndex(), 1);
  // Matching a pixel of the pattern shows the skin image travels inside the frame file.
  EXPECT_EQ(View()->Bitmap.Pixel(33, 21), PatternSkin(80, 60).Pixel(33, 21));
}

TEST_F(FrameMakerForm, SavingAsksBeforeReplacingAndWarnsWhenPiecesMissTheSkin) {
  Trigger("muiSaveZtframe");
  Trigger("muiSaveToFrameFolder");
  Find<QPushButton>("btnPreview")->click();
  EXPECT_EQ(script.Messages(), (QStringList{kNoFrame, kNoFrame, kNoFrame}));

  OpenSkin(60, 40);
  WriteBytes(dir + "/old.ztframe", "old");
  script.saveAnswers.push_back(dir + "/old.ztframe");
  // Answering No to the replace question leaves the old file untouched.
  script.messageAnswers.push_back(idNo);
  Trigger("muiSaveZtframe");
  EXPECT_EQ(LastMessage(), QStringLiteral("덮어 씌우시겠습니까?"));
  EXPECT_EQ(ReadBytes(dir + "/old.ztframe"), "old");

  // The right edge wider than the corner above it reaches past the picture.
  Spin("sedtCRX")->setValue(35);
  script.messageAnswers.push_back(idNo);
  const size_t dialogsBefore = script.shown.size();
  Trigger("muiSaveZtframe");
  // Only one dialog is added, so refusing the warning ends the save before the file dialog opens.
  ASSERT_EQ(script.shown.size(), dialogsBefore + 1);  // the warning only; no save dialog
  EXPECT_EQ(script.shown.back().icon, TMsgIcon::Warning);
  EXPECT_TRUE(LastMessage().contains(QStringLiteral("중앙우측")));

  // The queued answers are used in order: Yes to the warning, then the save path, then Yes to
  // replacing.
  script.messageAnswers.push_back(idYes);  // save anyway
  script.saveAnswers.push_back(dir + "/old.ztframe");
  script.messageAnswers.push_back(idYes);  // replace
  Trigger("muiSaveZtframe");
  EXPECT_EQ(LastMessage(), QStringLiteral("저장완료."));
  EXPECT_NE(ReadBytes(dir + "/old.ztframe"), "old");

  // An unwritable target is reported, not passed over.
  Spin("sedtCRX")->setValue(30);
  script.saveAnswers.push_back(dir + "/no/such/folder/x.ztframe");
  Trigger("muiSaveZtframe");
  EXPECT_EQ(LastMessage(), QStringLiteral("액자를 저장하지 못했습니다.\n저장할 폴더가 없습니다. (") + dir +
                               "/no/such/folder/x.ztframe)");
}

TEST_F(FrameMakerForm, SavesIntoTheFramesFolderCreatingItAndReportingFailures) {
  OpenSkin(60, 40);
  const QString frames = GetFramesFolder();
  // The folder is removed so that the save must create it.
  QDir(frames).removeRecursively();
  Trigger("muiSaveToFrameFolder");
  QStringList saved = QDir(frames).entryList({"*.ztframe"}, QDir::Files);
  ASSERT_EQ(saved.size(), 1);
  // The expected text joins the folder and the file name directly, so GetFramesFolder ends with a
  // separator. That is why chopped(1) below gives the folder's own name.
  EXPECT_EQ(LastMessage(), frames + saved[0] + QStringLiteral(" 저장완료."));
  Trigger("muiSaveToFrameFolder");
  EXPECT_EQ(QDir(frames).entryList({"*.ztframe"}, QDir::Files).size(), 2);  // never the same name

  QDir(frames).removeRecursively();
  // A plain file put where the folder belongs makes creating the folder fail.
  WriteBytes(frames.chopped(1), "a file where the folder should be");
  Trigger("muiSaveToFrameFolder");
  EXPECT_TRUE(LastMessage().startsWith(QStringLiteral("액자 폴더를 만들 수 없습니다.")));
  EXPECT_EQ(script.shown.back().icon, TMsgIcon::Error);
  QFile::remove(frames.chopped(1));
}

TEST_F(FrameMakerForm, FitZoomsByWholeMultiplesAndByAFractionForLargePictures) {
  ShowSettled();
  // Fitting with nothing open leaves the scale at 1.
  Trigger("N6");  // nothing open: nothing happens
  EXPECT_EQ(View()->Scale(), 1.0);
  OpenSkin(300, 200);
  Find<QPushButton>("spSkinButton4")->click();
  const double small = View()->Scale();
  EXPECT_GE(small, 2.0);
  // A 300 x 200 skin in a 1000 x 720 window fits at a whole multiple of at least 2.
  EXPECT_EQ(small, std::floor(small));
  Find<QPushButton>("spSkinButton1")->click();
  // The test expects spSkinButton1 to add exactly 0.1 to the fitted scale.
  EXPECT_NEAR(View()->Scale(), small + 0.1, 1e-9);

  OpenSkin(2000, 1500);
  Trigger("N6");
  const double large = View()->Scale();
  EXPECT_GT(large, 0.05);
  EXPECT_LT(large, 1.0);
  const TFloatRect shown = View()->GetBitmapRect();
  // At a fractional scale, the shown bitmap rectangle must lie within the view in both directions.
  EXPECT_LE(shown.Right - shown.Left, View()->width());
  EXPECT_LE(shown.Bottom - shown.Top, View()->height());
}

TEST_F(FrameMakerForm, StatusBarNamesSizeCoordinatesAndThePieceUnderTheMouse) {
  ShowSettled();
  OpenSkin(200, 100);
  auto* status = Find<QLabel>("pnlStatusBar");
  // The point (5, 60) is mapped to the view and back, because at a non-integral zoom the reported
  // coordinates can differ from the ones asked for. With the defaults, it lies in the bottom-left
  // piece, which starts at y = 50.
  const TPoint over = View()->BitmapToControl(TPoint{5, 60});
  QTest::mouseMove(View(), QPoint(over.X, over.Y));
  const TPoint at = View()->ControlToBitmap(over);
  EXPECT_EQ(status->text(), QStringLiteral("이미지크기 : 200*100, 좌표 X : %1 좌표 Y : %2,  (하단좌측 프레임에 마우스 위치함.)")
                                .arg(at.X)
                                .arg(at.Y));
  // With sedtBLY at 10, the bottom-left piece covers only y 90 to 99. The left edge is 1 high at y
  // = 50, so (5, 60) falls in no piece.
  Spin("sedtBLY")->setValue(10);  // leaves (5, 60) in no piece
  // Moving one view pixel along gives a new position, so the status bar is updated again.
  QTest::mouseMove(View(), QPoint(over.X + 1, over.Y));
  EXPECT_FALSE(status->text().contains(QStringLiteral("프레임에")));
  EXPECT_TRUE(status->text().startsWith(QStringLiteral("이미지크기 : 200*100, 좌표 X : ")));
}

TEST_F(FrameMakerForm, PreviewShowsTheFrameAroundASamplePhoto) {
  OpenSkin(60, 60);
  // The 60 x 60 skin is split into 20-pixel corners and edges, with the photo area from (20, 20)
  // to (40, 40).
  for (const char* n : {"sedtTLX", "sedtTLY", "sedtTRX", "sedtTRY", "sedtBLX", "sedtBLY", "sedtBRX", "sedtBRY"})
    Spin(n)->setValue(20);
  for (const char* n : {"sedtTCX", "sedtTCY", "sedtCLX", "sedtCLY", "sedtCRX", "sedtCRY", "sedtBCX", "sedtBCY"})
    Spin(n)->setValue(20);
  Spin("sedtStartX")->setValue(20);
  Spin("sedtStartY")->setValue(20);
  Spin("sedtEndX")->setValue(40);
  Spin("sedtEndY")->setValue(40);

  RandSeed(1);
  const int pick = Random(2);
  // Drawing Random(2) after seeding 1 shows which sample the preview will pick; seeding again
  // makes the preview draw that same value.
  RandSeed(1);
  QSize size;
  TColor32 corner = 0, centre = 0, sampleCentre = 0;
  // The handler runs when the preview dialog opens. It records the dialog's size and a few pixels,
  // and returns 0 as the dialog's result.
  script.dialogHandlers.push_back([&](QDialog* d) {
    auto* preview = qobject_cast<TPreviewForm*>(d);
    EXPECT_NE(preview, nullptr);
    if (!preview) return 0;
    size = preview->size();
    const TBitmap32& b = test::Named<TImgView32>(preview, "imgPreview")->Bitmap;
    corner = b.Pixel(3, 4);
    centre = b.Pixel(b.Width() / 2, b.Height() / 2);
    TBitmap32 sample;
    sample.AssignFromQImage(test::Named<QLabel>(preview, pick == 1 ? "imgSample2" : "imgSample")->pixmap().toImage());
    sampleCentre = sample.Pixel(sample.Width() / 2, sample.Height() / 2);
    return 0;
  });
  Find<QPushButton>("btnPreview")->click();
  // The preview's size follows the sample photo that was picked.
  EXPECT_EQ(size, pick == 1 ? QSize(717, 867) : QSize(900, 700));
  EXPECT_EQ(corner, PatternSkin(60, 60).Pixel(3, 4));  // the frame's corner, one to one
  // The photo through the hole: the near-transparent hole moves it by a step at most.
  for (int shift : {0, 8, 16}) EXPECT_NEAR(int((centre >> shift) & 255), int((sampleCentre >> shift) & 255), 2);
  const QString previewFile = form.PreviewFile();
  EXPECT_TRUE(previewFile.startsWith(TempFolder()));
  EXPECT_TRUE(QFileInfo::exists(previewFile));
  {
    // The second window is destroyed at the end of this block, before the first one closes.
    TMainForm other;  // a second window never shares the file
    EXPECT_NE(other.PreviewFile(), previewFile);
  }
  script.messageAnswers.push_back(idYes);
  EXPECT_TRUE(form.close());
  EXPECT_EQ(LastMessage(), QStringLiteral("종료 하시겠습니까?"));
  // Confirming the close removes the preview's temporary file.
  EXPECT_FALSE(QFileInfo::exists(previewFile));
}

TEST_F(FrameMakerForm, ClosingAFrameAsksAndHelpAndContactGoToTheDesktop) {
  // Closing with no frame open asks nothing and closes at once.
  EXPECT_TRUE(form.close());  // nothing open: no question
  EXPECT_TRUE(script.Messages().isEmpty());
  OpenSkin(20, 20);
  form.show();
  script.messageAnswers.push_back(idNo);
  Trigger("btnClose");
  // Answering No to closing the frame keeps the window open.
  EXPECT_TRUE(form.isVisible());

  Trigger("muiHelp");  // this test run's program folder has no help beside it
  EXPECT_EQ(LastMessage(), QStringLiteral("ZantFrameMaker HELP.doc 파일을 찾을 수 없습니다."));
  // Started from the build, the program opens the page the build wrote in share/zant/help.
  const QByteArray testProgramFolder = qgetenv("ZANT_PROGRAM_DIR");
  qputenv("ZANT_PROGRAM_DIR", ZANT_BUILD_BIN_DIR);
  Trigger("muiHelp");
  qputenv("ZANT_PROGRAM_DIR", testProgramFolder);
  EXPECT_EQ(script.shown.back().kind, "shell");
  EXPECT_EQ(QFileInfo(script.shown.back().text).canonicalFilePath(),
            QFileInfo(QStringLiteral(ZANT_BUILD_SHARE_DIR "/zant/help/ZantFrameMaker HELP.html")).canonicalFilePath());
  EXPECT_TRUE(QFileInfo(script.shown.back().text).isFile());
  QTest::mouseClick(Find<QLabel>("pnlSendMail"), Qt::LeftButton);
  EXPECT_TRUE(script.shown.back().text.startsWith("mailto:"));
  // A desktop without a mail program: the user is told, with the address to write to.
  script.shellResult = false;
  QTest::mouseClick(Find<QLabel>("pnlSendMail"), Qt::LeftButton);
  ASSERT_EQ(script.shown.back().kind, QStringLiteral("message"));
  EXPECT_TRUE(script.shown.back().text.startsWith(QStringLiteral("메일을 보낼 프로그램을 찾지 못했습니다.")));
  EXPECT_TRUE(script.shown.back().text.endsWith(QStringLiteral("zantphoto@users.noreply.example")));
}

TEST_F(FrameMakerForm, FolderConversionCountsAndKeepsExistingFramesWhenAsked) {
  const QString src = test::NewFolder("pw"), dst = test::NewFolder("out");
  // Cases in the source folder: a has a skin and an existing target, b has no .bmp, and C.INI with
  // its upper-case extension is still converted.
  WritePhotoWorksIni(src + "/a.ini", "a");
  WriteSkin(src + "/a.bmp", 50, 50);
  WritePhotoWorksIni(src + "/b.ini", "b");
  WritePhotoWorksIni(src + "/C.INI", "c");
  WriteSkin(src + "/C.bmp", 50, 50);
  WriteBytes(dst + "/a.ztframe", "mine");

  script.folderAnswers = {src, dst};
  // Answers are used in order: OK to the note about the target folder, then No to replacing the
  // existing a.ztframe.
  script.messageAnswers = {idOk, idNo};  // the note, then keep the existing frame
  Find<QPushButton>("btnBatch")->click();
  EXPECT_EQ(ReadBytes(dst + "/a.ztframe"), "mine");
  EXPECT_TRUE(QFileInfo::exists(dst + "/C.ztframe"));
  EXPECT_FALSE(QFileInfo::exists(dst + "/b.ztframe"));
  const QStringList m = script.Messages();
  ASSERT_EQ(m.size(), 3);
  EXPECT_EQ(m[0], QStringLiteral("일괄변경시 파일이 저장될 폴더를 선택합니다."));
  // The second message is the replace question, which names one existing frame.
  EXPECT_TRUE(m[1].contains(QStringLiteral("1개")));
  // One frame converted (C), one failed (b, with no skin) and one skipped (a, kept), as shown in
  // the final report.
  EXPECT_TRUE(m[2].startsWith(QStringLiteral("일괄변경 작업 완료.\n변환: 1개, 실패: 1개, 건너뜀(기존 액자 유지): 1개")));
  EXPECT_TRUE(m[2].endsWith(QStringLiteral("\n\n변환하지 못한 파일:\nb.ini: b.bmp 파일이 없습니다."))) << m[2].toStdString();

  // A folder without frames asks for no target.
  script.shown.clear();
  script.folderAnswers = {test::NewFolder("empty")};
  Find<QPushButton>("btnBatch")->click();
  EXPECT_EQ(script.Messages(), QStringList{QStringLiteral("ini 파일을 찾을 수 없습니다.")});
  EXPECT_EQ(std::count_if(script.shown.begin(), script.shown.end(), [](const auto& s) { return s.kind == "folder"; }), 1);

  // No target folder chosen: told so.
  script.shown.clear();
  // A target folder that does not exist is reported as no target chosen.
  script.folderAnswers = {src, dst + "/missing"};
  Find<QPushButton>("btnBatch")->click();
  EXPECT_EQ(LastMessage(), QStringLiteral("변경시 저장폴더를 선택하지 않았습니다."));
}

// A new user presses everything: no button or shown action of the window does nothing.
TEST_F(FrameMakerForm, EveryButtonAndActionDoesSomething) {
  // DeadControls lists the controls whose activation has no effect; the list is printed when the
  // check fails.
  const QStringList dead = test::DeadControls(&form);
  EXPECT_TRUE(dead.isEmpty()) << dead.join('\n').toStdString();
}

}  // namespace

// Shown as the program shows it, the window fits a 1280 x 768 screen.
TEST(FrameMakerWindowSize, FitsACommonScreen) {
  // The scoped dialogs are needed here too, so any dialog the window shows is answered by the
  // script.
  TScopedDialogs dialogs;
  TMainForm form;
  form.show();
  QCoreApplication::processEvents();
  EXPECT_TRUE(test::FitsScreen(form));
}
