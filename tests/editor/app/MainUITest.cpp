#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QWheelEvent>

#include "Dialogs.h"
#include "Folders.h"
#include "IniFile.h"
#include "PictureFile.h"
#include "TroubledFiles.h"
#include "frmAboutMe.h"
#include "frmBasket.h"
#include "frmCommonDlg.h"
#include "editor/app/frmContent.h"
#include "editor/app/frmEditor.h"
#include "frmMainUI.h"
#include "frmSelect.h"
#include "uFiles.h"
#include "uPictureFiles.h"
#include "Bitmap32.h"
#include "DeadControls.h"
#include "ScreenFit.h"
#include "ScreenGrabber.h"
#include "ZantTestSupport.h"
#include "OutputDialogControls.h"
#include "frmCalendar.h"
#include "frmCapture.h"
#include "frmFilter.h"
#include "frmImageProc.h"
#include "frmLasso.h"
#include "frmWarping.h"
#include "MainWindowParts.h"
#include "NamedControl.h"

using namespace zant;
using namespace zant::editor;
using namespace zant::editor::test_dialog;
using test_parts::Part;
using zant::test::Named;

namespace {

class MainUI : public ::testing::Test {
 protected:
  void SetUp() override {
    QFile::remove(ZantToolIniPath());
    QGuiApplication::clipboard()->clear();
  }
  void TearDown() override {
    if (form) {
      Part<TBasketForm>()->ClearItems();
      delete form.data();
    }
  }

  // A main window, shown, with its start-up messages handled.
  TMainUIForm* Open() {
    form = new TMainUIForm;
    form->show();
    QCoreApplication::processEvents();
    return form;
  }
  // A press as the window system delivers it: to the native window, which hands it to
  // the focused control, from where it travels up to the form.
  void Press(int key, Qt::KeyboardModifiers shift) {
    ASSERT_NE(form->windowHandle(), nullptr);
    QTest::keyClick(form->windowHandle(), Qt::Key(key), shift);
  }
  // A blue photo of size, written to a folder of its own and put in the basket.
  void AddBluePhoto(QSize size) {
    const QString photo = test::NewFolder("photo") + "/a.png";
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(photo));
    ASSERT_TRUE(Part<TBasketForm>()->AddFile(photo));
  }
  // The basket's PDF command, its window given pdf as the file to make and its OK.
  void SavePdf(const QString& pdf) {
    dialogs.script.dialogHandlers.push_back([pdf](QDialog* dialog) {
      auto* output = qobject_cast<TCommonDlgForm*>(dialog);
      if (!output) return int(QDialog::Rejected);
      Ctl<QLineEdit>(*output, "edtPdfSaveName")->setText(pdf);
      ClickOk(*output);
      return int(QDialog::Rejected);
    });
    Part<TBasketForm>()->findChild<QAction*>("actSavePdf")->trigger();
  }
  bool AboutShown() const {
    for (const auto& s : dialogs.script.shown)
      if (s.kind == "dialog" && s.text == "AboutMeForm") return true;
    return false;
  }
  static void WriteIni(const QByteArray& text) {
    QFile f(ZantToolIniPath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
  }
  static void DeleteLaterNow() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

  TScopedDialogs dialogs;
  QPointer<TMainUIForm> form;
};

}  // namespace

TEST_F(MainUI, ControlsExistWithTheirNamesAndCaptions) {
  Open();
  EXPECT_TRUE(QRegularExpression("^잔트포토 \\(Zant Photo Editor\\) - version \\[\\d+\\.\\d+\\.\\d+\\.\\d+\\]$")
                  .match(form->windowTitle())
                  .hasMatch())
      << form->windowTitle().toStdString();
  EXPECT_TRUE(form->windowState().testFlag(Qt::WindowMaximized));

  auto* main = form->findChild<QTabWidget*>("pctrlMain");
  ASSERT_NE(main, nullptr);
  EXPECT_FALSE(main->tabBar()->isVisibleTo(form));
  ASSERT_EQ(main->count(), 3);
  EXPECT_EQ(main->currentWidget()->objectName(), "tshtEdit");
  EXPECT_EQ(main->tabText(2), "2");

  auto* edit = form->findChild<QTabWidget*>("pctrlEdit");
  ASSERT_NE(edit, nullptr);
  const QStringList names{"tshtEditMainMenu", "tshtFilter", "tshtContent", "tshtPainter"};
  const QStringList captions{"편  집", "효  과", "꾸미기", "그리기"};
  ASSERT_EQ(edit->count(), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(edit->widget(i)->objectName(), names[i]);
    EXPECT_EQ(edit->tabText(i), captions[i]);
  }
  EXPECT_EQ(edit->currentIndex(), 0);

  for (const char* name : {"spSkinPanel5", "pnlPageControlBack", "pnlHideTab", "pnlLeftMenuBack", "pnlEditorBack",
                           "pnlBasketBack", "pnlStatusBar", "pbxPixelInfo", "lblStatusLoadingInfo",
                           "lblStatusPathInfo", "btnPaypal"})
    EXPECT_NE(form->findChild<QWidget*>(name), nullptr) << name;
  EXPECT_EQ(form->findChild<QWidget*>("pnlBasketBack")->height(), 82);
  EXPECT_EQ(form->findChild<QLabel*>("lblStatusPixelInfo")->text(), "FFFFFF");
  EXPECT_EQ(form->findChild<QLabel*>("lblStatusSizeInfo")->text(), "0x0Pixel");
  EXPECT_EQ(form->findChild<QWidget*>("pbxPixelInfo")->toolTip(), "색상 - 마우스 위치의 Pixel Color");
  auto* contact = form->findChild<QLineEdit*>("edtMakeInfo");
  ASSERT_NE(contact, nullptr);
  EXPECT_TRUE(contact->isReadOnly());
  EXPECT_EQ(contact->toolTip(), "문의사항은 email로 알려 주세요.");
  EXPECT_TRUE(contact->text().contains('@'));

  // The four embedded forms sit in their panels; the selection view starts hidden.
  ASSERT_TRUE(Part<TEditorForm>() && Part<TSelectForm>() && Part<TBasketForm>() && Part<TContentForm>());
  EXPECT_EQ(test_parts::MainWindow(), form.data());
  EXPECT_EQ(Part<TEditorForm>()->parentWidget(), Named<QFrame>(form, "pnlEditorBack"));
  EXPECT_EQ(Part<TSelectForm>()->parentWidget(), Named<QFrame>(form, "pnlEditorBack"));
  EXPECT_EQ(Part<TBasketForm>()->parentWidget(), Named<QFrame>(form, "pnlBasketBack"));
  EXPECT_EQ(Part<TContentForm>()->parentWidget(), Named<QWidget>(form, "tshtContent"));
  EXPECT_TRUE(Part<TEditorForm>()->isVisibleTo(form));
  EXPECT_FALSE(Part<TSelectForm>()->isVisibleTo(form));
}

TEST_F(MainUI, EmbeddedFormsAreFreedInReverseOrder) {
  Open();
  QStringList freed;
  for (QWidget* w : std::initializer_list<QWidget*>{Part<TEditorForm>(), Part<TSelectForm>(), Part<TBasketForm>(), Part<TContentForm>()}) {
    const QString name = w->objectName();
    QObject::connect(w, &QObject::destroyed, [&freed, name] { freed << name; });
  }
  EXPECT_TRUE(form->close());  // empty basket: no question
  EXPECT_TRUE(dialogs.script.Messages().isEmpty());
  DeleteLaterNow();
  EXPECT_TRUE(form.isNull());
  EXPECT_EQ(freed, (QStringList{"ContentForm", "BasketForm", "SelectForm", "EditorForm"}));
  EXPECT_EQ(test_parts::MainWindow(), nullptr);
}

TEST_F(MainUI, AboutWindowShownPerSettingsFile) {
  struct Case { const char* ini; bool shown; };
  const Case cases[] = {
      {nullptr, true},
      {"[Function]\r\nShowAboutWindow=True\r\n", true},
      {"[Other]\r\nShowAboutWindow=False\r\n", true},
      {"[Function]\r\nShowAboutWindow=False\r\n", false},
      {"[Function]\r\nShowAboutWindow=true\r\n", false},
      {"[Function]\r\nShowAboutWindow=1\r\n", false},
  };
  for (const Case& c : cases) {
    QFile::remove(ZantToolIniPath());
    if (c.ini) WriteIni(c.ini);
    dialogs.script.shown.clear();
    Open();
    EXPECT_EQ(AboutShown(), c.shown) << (c.ini ? c.ini : "no file");
    delete form.data();
  }
}

TEST_F(MainUI, AboutWindowWritesTheKeyOnEveryClosing) {
  // No file: shown; closed without ticking, the file gets "True".
  dialogs.script.dialogHandlers.push_back([](QDialog* d) {
    EXPECT_EQ(d->windowTitle(), "정보");
    // 409 x 277, wider only as far as the longest line needs.
    EXPECT_GE(d->width(), 409);
    EXPECT_EQ(d->height(), 277);
    EXPECT_TRUE(d->findChild<QPlainTextEdit*>("memoText")->isReadOnly());
    EXPECT_EQ(d->findChild<QCheckBox*>("chkShow")->text(), "다음에 안보기");
    EXPECT_FALSE(d->findChild<QCheckBox*>("chkShow")->isChecked());
    auto* ok = d->findChild<QPushButton*>("btnOk");
    EXPECT_EQ(ok->text(), "확인");
    ok->click();
    return d->result();
  });
  Open();
  ASSERT_TRUE(AboutShown());
  EXPECT_EQ(TIniFile(ZantToolIniPath()).ReadString("Function", "ShowAboutWindow", ""), "True");
  delete form.data();

  // Ticked: "False", and the next start shows nothing.
  dialogs.script.dialogHandlers.push_back([](QDialog* d) {
    d->findChild<QCheckBox*>("chkShow")->setChecked(true);
    d->reject();
    return d->result();
  });
  Open();
  EXPECT_EQ(TIniFile(ZantToolIniPath()).ReadString("Function", "ShowAboutWindow", ""), "False");
  delete form.data();
  dialogs.script.shown.clear();
  Open();
  EXPECT_FALSE(AboutShown());
}

TEST_F(MainUI, CloseAsksWhenTheBasketHoldsPhotos) {
  Open();
  ASSERT_NO_FATAL_FAILURE(AddBluePhoto(QSize(4, 3)));
  dialogs.script.messageAnswers = {idNo, idYes};
  EXPECT_FALSE(form->close());
  ASSERT_EQ(dialogs.script.shown.size(), 2u);  // the about window, then the question
  const auto& asked = dialogs.script.shown.back();
  EXPECT_EQ(asked.caption, "잔트포토 (Zant Photo Editor)");
  EXPECT_EQ(asked.text, "바구니에 사진이 담겨져 있습니다.\n바구니를 비우고 종료하시겠습니까 ?");
  EXPECT_EQ(asked.buttons, TMsgButtons::YesNo);
  EXPECT_EQ(asked.icon, TMsgIcon::Question);
  DeleteLaterNow();
  ASSERT_FALSE(form.isNull());
  EXPECT_TRUE(form->close());
  DeleteLaterNow();
  EXPECT_TRUE(form.isNull());
}

TEST_F(MainUI, CtrlVWithoutAPictureSaysSo) {
  Open();
  QGuiApplication::clipboard()->setText("just text");
  Press(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(dialogs.script.Messages(), QStringList{"붙여넣기할 데이터가 없습니다."});
  EXPECT_EQ(dialogs.script.shown.back().icon, TMsgIcon::Information);
  EXPECT_EQ(dialogs.script.shown.back().caption, "잔트포토 (Zant Photo Editor)");
  EXPECT_TRUE(form->TempFiles().isEmpty());
}

TEST_F(MainUI, PastedPictureIsAPrivateTempFileDeletedAtExit) {
  Open();
  QImage picture(5, 4, QImage::Format_RGB32);
  picture.fill(qRgb(10, 20, 30));
  QGuiApplication::clipboard()->setImage(picture);

  Press(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);  // Ctrl must be alone
  EXPECT_TRUE(form->TempFiles().isEmpty());

  Press(Qt::Key_V, Qt::ControlModifier);
  EXPECT_TRUE(dialogs.script.Messages().isEmpty());  // no canvas: straight to the basket
  ASSERT_EQ(form->TempFiles().size(), 1);
  const QString file = form->TempFiles().first();
  EXPECT_EQ(QFileInfo(file).absolutePath() + "/", TempFolder());
  EXPECT_TRUE(QFileInfo(file).fileName().endsWith(".bmp"));
  EXPECT_FALSE(IsAutoSaveTempFile(file));  // never taken for a layer's working copy
  TBitmap32 back;
  ASSERT_TRUE(LoadPicture(file, back).Ok);
  EXPECT_EQ(back.Pixel(4, 3), Color32(10, 20, 30));

  Press(Qt::Key_V, Qt::ControlModifier);
  ASSERT_EQ(form->TempFiles().size(), 2);
  EXPECT_NE(form->TempFiles()[0], form->TempFiles()[1]);
  const QStringList files = form->TempFiles();

  // The first paste went to the basket and onto the canvas; the second asked where to
  // go and, unanswered, was cancelled.
  ASSERT_EQ(Part<TBasketForm>()->ItemCount(), 1);
  dialogs.script.messageAnswers = {idYes};  // empty the basket and close
  Press(Qt::Key_Q, Qt::ControlModifier);
  DeleteLaterNow();
  EXPECT_TRUE(form.isNull());
  for (const QString& f : files) EXPECT_FALSE(QFile::exists(f)) << f.toStdString();
}

TEST_F(MainUI, ShortcutTable) {
  Open();
  struct Case { int key; Qt::KeyboardModifiers shift; const char* action; };
  const Case cases[] = {
      {Qt::Key_Z, Qt::ControlModifier, "actReturnOriginal"},
      {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, nullptr},
      {Qt::Key_O, Qt::ControlModifier, "actOpenOriginal"},
      {Qt::Key_O, Qt::ControlModifier | Qt::AltModifier, nullptr},
      {Qt::Key_Delete, Qt::ControlModifier, "actDelAll"},
      {Qt::Key_Delete, Qt::ShiftModifier, "actDelSelect"},
      {Qt::Key_Delete, Qt::NoModifier, "actDelSelect"},
      {Qt::Key_Delete, Qt::ControlModifier | Qt::ShiftModifier, "actDelSelect"},
  };
  for (const Case& c : cases) {
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    QStringList names;
    for (QAction* a : {Named<QAction>(Part<TEditorForm>(), "actReturnOriginal"),
                       Named<QAction>(Part<TEditorForm>(), "actDelAll"),
                       Named<QAction>(Part<TEditorForm>(), "actDelSelect"),
                       Part<TBasketForm>()->findChild<QAction*>("actOpenOriginal")}) {
      spies.push_back(std::make_unique<QSignalSpy>(a, &QAction::triggered));
      names << a->objectName();
    }
    Press(c.key, c.shift);
    for (size_t i = 0; i < spies.size(); ++i)
      EXPECT_EQ(spies[i]->count(), c.action && names[int(i)] == c.action ? 1 : 0)
          << names[int(i)].toStdString() << " after key " << c.key << " shift " << int(c.shift);
  }
}

// Answers as scripted; while a box or file dialog is "open" the focus leaves the main
// window, as it does for a real modal window.
class TFocusTakingDialogs : public TScriptedDialogs {
 public:
  int MessageBox(QWidget* parent, const QString& text, const QString& caption, TMsgButtons buttons,
                 TMsgIcon icon) override {
    TakeFocus();
    return TScriptedDialogs::MessageBox(parent, text, caption, buttons, icon);
  }
  QStringList OpenFiles(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                        bool multiSelect) override {
    TakeFocus();
    return TScriptedDialogs::OpenFiles(parent, caption, dir, filter, multiSelect);
  }

 private:
  static void TakeFocus() {
    if (QWidget* focus = QApplication::focusWidget()) focus->clearFocus();
  }
};

TEST_F(MainUI, OnePressRunsItsCommandOnceEvenWhenItOpensAModalWindow) {
  Open();
  ASSERT_NO_FATAL_FAILURE(AddBluePhoto(QSize(40, 30)));
  QGuiApplication::clipboard()->setText("just text");

  struct Case { int key; Qt::KeyboardModifiers shift; const char* kind; };
  const Case cases[] = {
      {Qt::Key_V, Qt::ControlModifier, "message"},       // nothing to paste
      {Qt::Key_Z, Qt::ControlModifier, "message"},       // back to the original?
      {Qt::Key_O, Qt::ControlModifier, "open"},          // cancelled
      {Qt::Key_Delete, Qt::NoModifier, "message"},       // nothing selected
      {Qt::Key_Delete, Qt::ControlModifier, "message"},  // delete everything?
      {Qt::Key_Q, Qt::ControlModifier, "message"},       // the basket holds a photo: not closed
  };
  TFocusTakingDialogs modal;
  SetDialogs(&modal);
  for (const Case& c : cases) {
    modal.shown.clear();
    // The press starts at a control that lets keys pass on to its parents.
    form->activateWindow();
    Part<TBasketForm>()->findChild<QPushButton*>("btnOpen")->setFocus();
    Press(c.key, c.shift);
    ASSERT_FALSE(form.isNull());
    ASSERT_EQ(modal.shown.size(), 1u) << "key " << c.key << " shift " << int(c.shift);
    EXPECT_EQ(modal.shown[0].kind, c.kind) << "key " << c.key;
  }
  SetDialogs(&dialogs.script);
}

TEST_F(MainUI, ZoomKeysStepByFiveWithinTheBar) {
  Open();
  QSlider* zoom = Named<QSlider>(Part<TEditorForm>(), "tbarViewSize");
  struct Case { int start; int key; Qt::KeyboardModifiers shift; int expected; };
  const Case cases[] = {
      {100, Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier, 105},
      {100, Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier, 95},
      {500, Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier, 500},
      {2, Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier, 2},
      {100, Qt::Key_Plus, Qt::ControlModifier, 100},  // the main keyboard's plus is not the keypad's
      {100, Qt::Key_Plus, Qt::KeypadModifier, 100},
  };
  for (const Case& c : cases) {
    zoom->setValue(c.start);
    Press(c.key, c.shift);
    EXPECT_EQ(zoom->value(), c.expected) << c.start << " key " << c.key;
  }
}

TEST_F(MainUI, ColourPreviewShowsTheViewAroundTheMouseAndSkipsWhatIsOutside) {
  Open();
  QWidget* view = Named<TImgView32>(Part<TEditorForm>(), "imgEditorView");
  ASSERT_GT(view->width(), 3);
  // At the view's top-left corner the first row and column lie outside the view.
  form->ShowPixelPreview(0, 0);
  const QImage box = Named<QWidget>(form, "pbxPixelInfo")->grab().toImage();
  const QColor viewColour = view->grab(QRect(0, 0, 1, 1)).toImage().pixelColor(0, 0);
  EXPECT_EQ(box.pixelColor(12 + 5, 11 + 5), viewColour);  // row 1, column 1: the view's pixel (0, 0)
  EXPECT_EQ(box.pixelColor(22 + 5, 21 + 5), viewColour);  // row 2, column 2
  EXPECT_NE(box.pixelColor(2 + 5, 1 + 5), viewColour);    // row 0, column 0: skipped
}

// The basket's PDF entry opens the output dialog on its page, and the dialog's export
// writes the basket's edited photos as JPEG copies for the maker.
TEST_F(MainUI, BasketOpensTheOutputDialogWithItsExport) {
  Open();
  ASSERT_NO_FATAL_FAILURE(AddBluePhoto(QSize(4, 3)));
  int page = 0;
  QStringList exported;
  int copyWidth = 0;
  dialogs.script.dialogHandlers.push_back([&](QDialog* dialog) {
    auto* output = qobject_cast<TCommonDlgForm*>(dialog);
    if (!output) return int(QDialog::Rejected);
    page = int(output->Page());
    Ctl<QLineEdit>(*output, "edtPdfSaveName")->setText(test::NewFolder("export") + "/book.pdf");
    // The copies exist while the maker runs; it reads them here.
    output->SetPhotoMaker(pgMultiPDF, [&](TCommonDlgForm&, const QStringList& photos) {
      exported = photos;
      TBitmap32 copy;
      if (!photos.isEmpty() && LoadPicture(photos[0], copy).Ok) copyWidth = copy.Width();
      return true;
    });
    ClickOk(*output);
    return int(QDialog::Rejected);
  });
  Part<TBasketForm>()->findChild<QAction*>("actSavePdf")->trigger();
  EXPECT_EQ(page, 9);
  ASSERT_EQ(exported.size(), 1);
  EXPECT_TRUE(dialogs.script.Messages().isEmpty());  // no photo failed
  EXPECT_EQ(copyWidth, 4);
}

// A basket photo whose file is damaged goes into the PDF with what could be read of it,
// and the user hears which photo that was once the file is made.
TEST_F(MainUI, ADamagedBasketPhotoGoesIntoThePdfAndIsNamed) {
  Open();
  const QString folder = test::NewFolder("damagedpdf");
  const QString cut = folder + "/cut.jpg";
  ASSERT_NO_FATAL_FAILURE(test::WriteCutJpeg(cut));
  ASSERT_NO_FATAL_FAILURE(AddBluePhoto(QSize(4, 3)));  // shown
  // Opened among several, the damaged photo is listed and goes by its file.
  ASSERT_EQ(Part<TBasketForm>()->AddFiles({cut}), 1);
  dialogs.script.shown.clear();
  const QString pdf = folder + "/book.pdf";
  SavePdf(pdf);
  EXPECT_EQ(dialogs.script.Messages(),
            (QStringList{"PDF 생성 \"완료\"", "다음 사진은 손상되어 읽을 수 있는 부분만 넣었습니다.\n\n" + cut}));
  QProcess info;
  info.start("pdfinfo", {pdf});
  ASSERT_TRUE(info.waitForFinished(zant::test::kHangMs));
  EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression("Pages:\\s+2\\n")));
}

// A whole photo with a damaged photo layer added onto it goes into the PDF with what
// could be read of that layer, and the photo is named with the layer's file, whether it
// is still on the canvas or went back to its record when another photo was picked.
TEST_F(MainUI, APhotoWithADamagedPhotoLayerGoesIntoThePdfAndIsNamed) {
  for (const bool stillShown : {true, false}) {
    SCOPED_TRACE(stillShown ? "on the canvas" : "in its record");
    Open();
    const QString folder = test::NewFolder("damagedlayerpdf");
    const QString cut = folder + "/cut.jpg";
    ASSERT_NO_FATAL_FAILURE(test::WriteCutJpeg(cut));
    ASSERT_NO_FATAL_FAILURE(AddBluePhoto(QSize(40, 30)));
    const QString photo = Part<TBasketForm>()->FileNameOf(0);
    ASSERT_TRUE(Part<TEditorForm>()->AddPhotoLayer(cut));
    if (!stillShown) ASSERT_NO_FATAL_FAILURE(AddBluePhoto(QSize(4, 3)));  // picked: the first is stored
    dialogs.script.shown.clear();
    const QString pdf = folder + "/book.pdf";
    SavePdf(pdf);
    EXPECT_EQ(dialogs.script.Messages(),
              (QStringList{"PDF 생성 \"완료\"",
                           "다음 사진은 손상되어 읽을 수 있는 부분만 넣었습니다.\n\n" + photo + " (추가한 사진 cut.jpg)"}));
    EXPECT_TRUE(QFileInfo::exists(pdf));
    Part<TBasketForm>()->ClearItems();
    delete form.data();
  }
}

TEST_F(MainUI, DroppedFilesThatCannotBeOpenedAreListedInOneMessage) {
  Open();
  const QString folder = test::NewFolder();
  TBitmap32 b(30, 20);
  b.Clear(Color32(1, 2, 3));
  const QString good = folder + "/good.png";
  ASSERT_TRUE(SaveBitmap32ByExt(b, good, ".png"));
  const QString junk = folder + "/junk.jpg";
  QFile f(junk);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("not a picture");
  f.close();

  // A BMP header that claims 40000 x 40000 pixels: more than a picture may have.
  QByteArray huge("BM", 2);
  huge.append(QByteArray(12, '\0'));
  const auto le32 = [](int32_t v) { return QByteArray(reinterpret_cast<const char*>(&v), 4); };
  huge += le32(40) + le32(40000) + le32(40000) + QByteArray("\x01\x00\x18\x00", 4) + QByteArray(24, '\0');
  const QString big = folder + "/huge.bmp";
  QFile h(big);
  ASSERT_TRUE(h.open(QIODevice::WriteOnly));
  h.write(huge);
  h.close();

  form->DropFileTargetDrop({junk, good, folder + "/gone.png", big});
  EXPECT_EQ(Part<TBasketForm>()->ItemCount(), 1);
  ASSERT_EQ(dialogs.script.Messages().size(), 1);
  const QString text = dialogs.script.Messages()[0];
  EXPECT_TRUE(text.contains("junk.jpg: 사진 파일이 아니거나 알 수 없는 형식입니다")) << text.toStdString();
  EXPECT_TRUE(text.contains("gone.png: 파일이 없습니다")) << text.toStdString();
  // Its size and the limits it is beyond, as the picture reader says it.
  EXPECT_TRUE(text.contains("huge.bmp: 사진이 너무 큽니다 (40000 x 40000 픽셀). 한 변이 30000 픽셀, 전체가 2억 픽셀까지인 "
                            "사진만 열 수 있습니다"))
      << text.toStdString();
  EXPECT_FALSE(text.contains("good.png")) << text.toStdString();
}

TEST_F(MainUI, StatusLineFollowsTheShownPhotoAndForgetsADeletedOne) {
  Open();
  const QString folder = test::NewFolder();
  TBitmap32 b(30, 20);
  b.Clear(Color32(1, 2, 3));
  const QString photo = folder + "/photo.png";
  ASSERT_TRUE(SaveBitmap32ByExt(b, photo, ".png"));
  ASSERT_TRUE(Part<TBasketForm>()->AddFile(photo));
  EXPECT_EQ(Named<QLabel>(form, "lblStatusSizeInfo")->text(), "30*20Pixel");
  EXPECT_EQ(Named<QLabel>(form, "lblStatusPathInfo")->text(), photo);

  dialogs.script.messageAnswers = {idYes};
  Part<TBasketForm>()->findChild<QAction*>("actDelete")->trigger();
  EXPECT_EQ(Part<TBasketForm>()->ItemCount(), 0);
  EXPECT_EQ(Named<QLabel>(form, "lblStatusSizeInfo")->text(), "0x0Pixel");  // as before any photo was shown
  EXPECT_TRUE(Named<QLabel>(form, "lblStatusLoadingInfo")->text().isEmpty());
  EXPECT_TRUE(Named<QLabel>(form, "lblStatusPathInfo")->text().isEmpty());
}

TEST_F(MainUI, ButtonsWheelKeysAndBarShareOneZoom) {
  Open();
  TEditorForm* editor = Part<TEditorForm>();
  editor->SetZoom(0.5);
  for (int i = 0; i < 6; ++i) Named<QAction>(editor, "actZoomOut")->trigger();  // 50 % - 6 x 5 = 20 %
  EXPECT_EQ(Named<QSlider>(editor, "tbarViewSize")->value(), 20);
  EXPECT_EQ(Named<QLabel>(editor, "lblViewInfo")->text(), "20%");
  EXPECT_DOUBLE_EQ(Named<TImgView32>(editor, "imgEditorView")->Scale(), 0.2);
  // One wheel step towards the user is one step of the same value, not of a stale bar.
  QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(Named<TImgView32>(editor, "imgEditorView"), &wheel);
  EXPECT_EQ(Named<QSlider>(editor, "tbarViewSize")->value(), 21);
  EXPECT_DOUBLE_EQ(Named<TImgView32>(editor, "imgEditorView")->Scale(), 0.21);
  EXPECT_DOUBLE_EQ(editor->Document().Zoom(), 0.21);
  Press(Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
  EXPECT_EQ(Named<QSlider>(editor, "tbarViewSize")->value(), 26);
  Named<QAction>(editor, "actZoomIn")->trigger();
  EXPECT_EQ(Named<QLabel>(editor, "lblViewInfo")->text(), "36%");
}

// The information text needs no sideways scrolling, so it shows no bar for it.
TEST(AboutBox, HasNoSidewaysScrollBar) {
  TAboutMeForm about(nullptr);
  about.show();
  QApplication::processEvents();
  auto* memo = about.findChild<QPlainTextEdit*>("memoText");
  ASSERT_NE(memo, nullptr);
  EXPECT_FALSE(memo->horizontalScrollBar()->isVisible());
  EXPECT_EQ(memo->horizontalScrollBar()->maximum(), 0);
}

TEST_F(MainUI, AboutLinesAndEditTabsAreShownWhole) {
  TAboutMeForm about(nullptr);
  about.show();
  QApplication::processEvents();
  auto* memo = about.findChild<QPlainTextEdit*>("memoText");
  ASSERT_NE(memo, nullptr);
  const QFontMetrics metrics(memo->font());
  const int room = memo->viewport()->width() - 2 * int(memo->document()->documentMargin());
  for (const QString& line : memo->toPlainText().split('\n'))
    EXPECT_LE(metrics.horizontalAdvance(line), room) << line.toStdString();
  auto* ok = about.findChild<QPushButton*>("btnOk");
  EXPECT_LE(ok->geometry().right(), about.width());

  Open();
  QTabBar* tabs = Named<QTabWidget>(form, "pctrlEdit")->tabBar();
  ASSERT_EQ(tabs->count(), 4);
  for (int i = 0; i < tabs->count(); ++i) {
    EXPECT_LE(tabs->tabRect(i).right(), tabs->width()) << i;
    EXPECT_GT(tabs->tabRect(i).width(), tabs->fontMetrics().horizontalAdvance(tabs->tabText(i))) << tabs->tabText(i).toStdString();
  }
}

// A new user presses everything: no button of the window and no action that a control or
// menu shows may do nothing. (actDelMenu opens an empty menu and actPainter has no
// handler; no control of the window shows either.)
TEST_F(MainUI, EveryButtonAndActionDoesSomething) {
  Open();
  const QStringList dead = test::DeadControls(form, {"actDelMenu", "actPainter"});
  EXPECT_TRUE(dead.isEmpty()) << dead.join('\n').toStdString();
}

// The top row: the edit commands come back, the story program starts beside this one
// (or the user hears that it is missing).
TEST_F(MainUI, TopRowShowsTheEditCommandsAndStartsTheStoryProgram) {
  Open();
  Named<QTabWidget>(form, "pctrlEdit")->setCurrentIndex(2);
  Named<QPushButton>(form, "btnSkinEdit")->click();
  EXPECT_EQ(Named<QTabWidget>(form, "pctrlEdit")->currentIndex(), 0);

  const QString story = QCoreApplication::applicationDirPath() + "/ZantPhotoStory";
  QFile::remove(story);
  Named<QPushButton>(form, "btnSkinStory")->click();
  EXPECT_EQ(dialogs.script.Messages(), QStringList{"포토스토리 프로그램(ZantPhotoStory)을 찾을 수 없습니다."});
  QFile program(story);
  ASSERT_TRUE(program.open(QIODevice::WriteOnly));
  program.write("#!/bin/sh\n");
  program.close();
  program.setPermissions(program.permissions() | QFileDevice::ExeOwner);
  dialogs.script.shown.clear();
  Named<QPushButton>(form, "btnSkinStory")->click();
  ASSERT_EQ(dialogs.script.shown.size(), 1u);
  EXPECT_EQ(dialogs.script.shown[0].kind, "start");
  EXPECT_EQ(dialogs.script.shown[0].caption, story);
  QFile::remove(story);
}

// The editor, maximized, stays usable on a 1024 x 768 screen; its dialogs, at their first
// size, fit a 1280 x 768 one.
TEST_F(MainUI, WindowsFitCommonScreens) {
  Open();
  EXPECT_TRUE(test::FitsScreen(*form, QSize(1024, 768)));
  TQtScreenGrabber grabber;
  std::vector<std::unique_ptr<QDialog>> dialogs;
  dialogs.push_back(std::make_unique<TAboutMeForm>(form));
  for (int page = 0; page <= int(pgMakeMovie); ++page) {
    auto common = std::make_unique<TCommonDlgForm>(form);
    common->SelectPage(TCommonDlgPage(page));
    common->setObjectName(QStringLiteral("CommonDlgForm page %1").arg(page));
    dialogs.push_back(std::move(common));
  }
  dialogs.push_back(std::make_unique<TImageProcForm>(form));
  dialogs.push_back(std::make_unique<TLassoForm>(form));
  dialogs.push_back(std::make_unique<TWarpingForm>(form));
  dialogs.push_back(std::make_unique<TFilterForm>(form));
  dialogs.push_back(std::make_unique<TCalendarForm>(form));
  dialogs.push_back(std::make_unique<TCaptureForm>(grabber, form));
  for (const auto& dialog : dialogs) {
    dialog->show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(test::FitsScreen(*dialog));
    dialog->hide();
  }
}
