// The content browser: what it lists from the shared tool folder and the extra folders,
// the thumbnail cache beside the pictures, files that cannot be read, and what a pick
// puts on the photo. The first test starts the whole editor as a new user would.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "Dialogs.h"
#include "FileUtil.h"
#include "Folders.h"
#include "IniFile.h"
#include "LargeMemoryLimit.h"
#include "PictureFile.h"
#include "ZantTestSupport.h"
#include "frmCommonDlg.h"
#include "editor/app/frmContent.h"
#include "editor/app/frmEditor.h"
#include "frmMainUI.h"
#include "uContentThumbnail.h"
#include "uFiles.h"
#include "uPhotoLayer.h"
#include "MainWindowParts.h"

using namespace zant;
using namespace zant::editor;
using test_parts::Part;

namespace {

const QString kBuilt = QStringLiteral(ZANT_BUILT_CONTENT_DIR "/_ZANTTOOLS_/");

class ScopedEnv {
 public:
  ScopedEnv(const char* name, const QString& value) : FName(name), FOld(qgetenv(name)), FHad(qEnvironmentVariableIsSet(name)) {
    qputenv(name, value.toUtf8());
  }
  ~ScopedEnv() {
    if (FHad) qputenv(FName, FOld); else qunsetenv(FName);
  }
 private:
  const char* FName;
  QByteArray FOld;
  bool FHad;
};

int CountIn(const QString& dir, const QString& pattern) { return QDir(dir).entryList({pattern}, QDir::Files).size(); }

QString WritePng(const QString& path, int w, int h, TColor32 colour) {
  TBitmap32 b(w, h);
  b.Clear(colour);
  TSaveOptions options;
  options.KeepAlpha = true;
  EXPECT_TRUE(SavePicture(b, path, options));
  return path;
}

}  // namespace

TEST(ContentBrowser, ANewUserSeesTheStarterFramesBordersAndIcons) {
  // A fresh settings and data folder, and the content the build installs.
  const QString home = test::NewFolder("newuser");
  const ScopedEnv config("XDG_CONFIG_HOME", home + "/config");
  const ScopedEnv data("XDG_DATA_HOME", home + "/data");
  const ScopedEnv content("ZANT_CONTENT_DIR", QStringLiteral(ZANT_BUILT_CONTENT_DIR));
  TScopedDialogs dialogs;

  auto* window = new TMainUIForm;
  window->show();
  QApplication::setActiveWindow(window);
  QCoreApplication::processEvents();
  ASSERT_NE(Part<TContentForm>(), nullptr);
  auto* list = Part<TContentForm>()->findChild<QListWidget*>("lstContentView");
  auto* count = Part<TContentForm>()->findChild<QLabel*>("lblContentCount");
  ASSERT_TRUE(list && count);

  // Activation lists the borders.
  Part<TContentForm>()->WMLoadContent();
  const int borders = CountIn(kBuilt + "_BORDERS_", "*.png");
  EXPECT_GE(borders, 8);
  EXPECT_EQ(list->count(), borders);
  EXPECT_EQ(count->text(), QStringLiteral("총 : %1개").arg(borders));

  struct Kind { const char* button; const char* folder; const char* pattern; uint8_t kind; };
  for (const Kind& k : {Kind{"btnFrame", "_FRAMES_", "*.ztframe", TContentForm::KindFrames},
                        Kind{"btnIcon", "_STAMP_", "*.png", TContentForm::KindIcons},
                        Kind{"btnBorder", "_BORDERS_", "*.png", TContentForm::KindBorders}}) {
    SCOPED_TRACE(k.button);
    Part<TContentForm>()->findChild<QPushButton*>(k.button)->click();
    EXPECT_EQ(Part<TContentForm>()->ContentKind(), k.kind);
    EXPECT_EQ(list->count(), CountIn(kBuilt + k.folder, k.pattern));
    EXPECT_GE(list->count(), 8);
    for (int i = 0; i < list->count(); ++i) EXPECT_FALSE(Part<TContentForm>()->ItemThumbnail(i).isNull()) << i;
    // Everything listed comes from the user's own copy of the content.
    for (const QString& file : Part<TContentForm>()->Files())
      EXPECT_TRUE(file.startsWith(home + "/data/zant/")) << file.toStdString();
  }
  for (const auto& shown : dialogs.script.shown) EXPECT_NE(shown.kind, "message") << shown.text.toStdString();
  delete window;
}

class ContentForms : public ::testing::Test {
 protected:
  void SetUp() override {
    tools = JoinPath(GetCommonFilesFolder(), "_ZANTTOOLS_/");
    for (const char* sub : {"_BORDERS_", "_FRAMES_", "_STAMP_"}) QDir(tools + sub).removeRecursively();
    QFile::remove(GetSystemFolder() + "zantphotocommonconfig.dat");
    form = new TContentForm(nullptr);
  }
  void TearDown() override { delete form; }

  QString tools;
  TContentForm* form = nullptr;
  TScopedDialogs dialogs;
};

TEST_F(ContentForms, FilesThatCannotBeReadAreLeftOutOfEveryList) {
  WritePng(tools + "_BORDERS_/good.png", 40, 30, 0x80FF0000u);
  ASSERT_TRUE(WriteFileAtomically(tools + "_BORDERS_/broken.png", "\x89PNG\r\n\x1a\n garbage"));
  ASSERT_TRUE(WriteFileAtomically(tools + "_BORDERS_/empty.png", ""));
  ASSERT_TRUE(QDir().mkpath(tools + "_BORDERS_/folder.png"));
  QByteArray whole;
  ASSERT_TRUE(ReadWholeFile(kBuilt + "_BORDERS_/border_05_flowers.png", whole));
  // Cut where its picture data begins: a border cut later opens with the rows it holds.
  ASSERT_TRUE(WriteFileAtomically(tools + "_BORDERS_/cut.png", whole.left(whole.indexOf("IDAT") + 4)));
  WritePng(tools + "_STAMP_/star.png", 20, 20, 0xFF00FF00u);
  ASSERT_TRUE(WriteFileAtomically(tools + "_STAMP_/text.png", "not a picture"));
  ASSERT_TRUE(QFile::copy(kBuilt + "_FRAMES_/frame_01_wood.ztframe", tools + "_FRAMES_/wood.ztframe"));
  QByteArray frame;
  ASSERT_TRUE(ReadWholeFile(kBuilt + "_FRAMES_/frame_02_gold.ztframe", frame));
  ASSERT_TRUE(WriteFileAtomically(tools + "_FRAMES_/cut.ztframe", frame.left(frame.size() / 2)));
  ASSERT_TRUE(WriteFileAtomically(tools + "_FRAMES_/junk.ztframe", QByteArray(64, '\xff')));

  form->ListBorders();
  EXPECT_EQ(form->Files(), QStringList{tools + "_BORDERS_/good.png"});
  EXPECT_EQ(form->findChild<QLabel*>("lblContentCount")->text(), QStringLiteral("총 : 1개"));
  EXPECT_FALSE(QFileInfo::exists(tools + "_BORDERS_/_THUMB_broken.bmp"));
  EXPECT_FALSE(QFileInfo::exists(tools + "_BORDERS_/_THUMB_cut.bmp"));
  form->ListIcons();
  EXPECT_EQ(form->Files(), QStringList{tools + "_STAMP_/star.png"});
  form->ListFrames();
  EXPECT_EQ(form->Files(), QStringList{tools + "_FRAMES_/wood.ztframe"});
  EXPECT_FALSE(form->ItemThumbnail(0).isNull());
  EXPECT_TRUE(dialogs.script.shown.empty());  // skipped quietly: none of it is the user's work
}

// A sound border, stamp or frame that found no memory leaves the list with a word: the
// user hears which, and that memory was short (nobody deletes a good file on our word).
TEST_F(ContentForms, SoundFilesLeftOutForWantOfMemoryAreNamed) {
  const QString border = WritePng(tools + "_BORDERS_/large.png", 400, 400, 0x80FF0000u);
  const QString stamp = WritePng(tools + "_STAMP_/large.png", 400, 400, 0xFF00FF00u);
  const QString frame = tools + "_FRAMES_/wood.ztframe";
  ASSERT_TRUE(QDir().mkpath(tools + "_FRAMES_"));
  ASSERT_TRUE(QFile::copy(kBuilt + "_FRAMES_/frame_01_wood.ztframe", frame));
  const QString heading = QStringLiteral("메모리가 부족하여 다음 파일을 목록에 넣지 못했습니다. "
                                         "다른 프로그램이나 창을 닫은 뒤 다시 열어 보십시오.\n");
  const struct {
    const char* name;
    void (TContentForm::*list)();
    QString file;
  } rows[] = {
      {"borders", &TContentForm::ListBorders, border},
      {"stamps", &TContentForm::ListIcons, stamp},
      {"frames", &TContentForm::ListFrames, frame},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    dialogs.script.shown.clear();
    SetLargeBlockLimit(16 * 1024);  // a 400 x 400 picture takes 640 KB, a frame's skin more
    (form->*row.list)();
    SetLargeBlockLimit(0);
    EXPECT_TRUE(form->Files().isEmpty());
    EXPECT_EQ(dialogs.script.Messages(), QStringList{heading + row.file});
    // With the memory back the same file is listed.
    dialogs.script.shown.clear();
    (form->*row.list)();
    EXPECT_EQ(form->Files(), QStringList{row.file});
    EXPECT_TRUE(dialogs.script.shown.empty());
  }
}

TEST_F(ContentForms, ThumbnailCacheIsMadeOnceBesideThePicture) {
  WritePng(tools + "_BORDERS_/Heart.PNG", 260, 200, 0xFFFF0000u);
  form->ListBorders();
  const QString cache = tools + "_BORDERS_/_THUMB_heart.bmp";
  EXPECT_EQ(ContentThumbnailFile(tools + "_BORDERS_/Heart.PNG"), cache);
  TBitmap32 thumb;
  ASSERT_TRUE(LoadPicture(cache, thumb).Ok);
  EXPECT_EQ(thumb.Width(), 130);
  EXPECT_EQ(thumb.Height(), 100);
  EXPECT_EQ(thumb.Pixel(65, 50), 0xFFFF0000u);
  // A later listing reuses the cache file as it is.
  TBitmap32 blue(130, 100);
  blue.Clear(0xFF0000FFu);
  ASSERT_TRUE(SavePicture(blue, cache));
  form->ListBorders();
  EXPECT_EQ(QColor(form->ItemThumbnail(0).pixel(65, 50)), QColor(0, 0, 255));

  // Where no cache can be written (here a folder holds its name) the picture is still
  // listed, with its thumbnail made in memory.
  WritePng(tools + "_BORDERS_/leaf.png", 30, 30, 0xFF00FF00u);
  ASSERT_TRUE(QDir().mkpath(tools + "_BORDERS_/_THUMB_leaf.bmp"));
  form->ListBorders();
  ASSERT_EQ(form->Files().size(), 2);
  EXPECT_EQ(form->Files()[1], tools + "_BORDERS_/leaf.png");
  EXPECT_EQ(QColor(form->ItemThumbnail(1).pixel(65, 50)), QColor(0, 255, 0));
}

TEST_F(ContentForms, ExtraFoldersJoinTheBorderAndIconLists) {
  const QString extra = test::NewFolder("extra");
  WritePng(extra + "/b.png", 10, 10, 0xFF123456u);
  WritePng(tools + "_BORDERS_/a.png", 10, 10, 0xFF654321u);
  {
    TIniFile ini(GetSystemFolder() + "zantphotocommonconfig.dat");
    ini.WriteString("CONTENTPATH", "BORDER", extra + ";" + extra + "/gone;" + extra + "/");
    ini.WriteString("CONTENTPATH", "ICON", extra);
    ASSERT_TRUE(ini.UpdateFile());
  }
  form->ListBorders();
  // Without and with the trailing slash the same folder is listed; a missing one is skipped.
  EXPECT_EQ(form->Files(), (QStringList{tools + "_BORDERS_/a.png", extra + "/b.png", extra + "/b.png"}));
  form->ListIcons();
  EXPECT_EQ(form->Files(), QStringList{extra + "/b.png"});
  form->ListFrames();
  EXPECT_TRUE(form->Files().isEmpty());
  EXPECT_EQ(form->findChild<QLabel*>("lblContentCount")->text(), QStringLiteral("총 : 0개"));
}

TEST_F(ContentForms, PickingPutsTheContentOnThePhoto) {
  TEditorForm editor;
  TContentForm content(&editor);  // picks go to this editor
  const QString stamp = WritePng(tools + "_STAMP_/dot.png", 16, 16, 0xFFFF8000u);
  content.ListIcons();
  auto* list = content.findChild<QListWidget*>("lstContentView");

  // Without a photo the editor asks for one.
  list->setCurrentRow(0);
  ASSERT_EQ(dialogs.script.shown.size(), 1u);
  EXPECT_EQ(dialogs.script.shown[0].text, QStringLiteral("사진을 선택해 주세요."));

  editor.NewCanvas(800, 400, 0xFFFFFFFFu);
  content.lstContentViewSelectItem(0);
  ASSERT_EQ(editor.Document().IconLayers().size(), 1u);
  EXPECT_EQ(editor.Document().IconLayers()[0]->FIconFile, stamp);
  const TFloatRect at = editor.Document().IconLayers()[0]->Location();
  EXPECT_EQ((TFloatRect{350, 175, 450, 225}), at);

  // A file that went away since the listing is reported, not applied.
  ASSERT_TRUE(QFile::remove(stamp));
  dialogs.script.shown.clear();
  content.lstContentViewSelectItem(0);
  ASSERT_EQ(dialogs.script.shown.size(), 1u);
  EXPECT_EQ(dialogs.script.shown[0].text, QStringLiteral("파일이 존재하지 않습니다."));
  EXPECT_EQ(dialogs.script.shown[0].icon, TMsgIcon::Error);
  EXPECT_EQ(editor.Document().IconLayers().size(), 1u);

  // Frames and borders land on the content layer over the whole canvas.
  ASSERT_TRUE(QFile::copy(kBuilt + "_FRAMES_/frame_03_film.ztframe", tools + "_FRAMES_/film.ztframe"));
  content.ListFrames();
  content.lstContentViewSelectItem(0);
  EXPECT_EQ(editor.Document().ContentFile(), tools + "_FRAMES_/film.ztframe");
  EXPECT_EQ(editor.Document().ContentLayer()->Bitmap.Width(), 800);
}

// The picks a browser hands on, in order.
class RecordingTarget : public TContentTarget {
 public:
  void LoadBorder(const QString& file) override { picks << "border " + QFileInfo(file).fileName(); }
  void LoadFrame(const QString& file) override { picks << "frame " + QFileInfo(file).fileName(); }
  void AddIconLayer(const QString& file) override { picks << "icon " + QFileInfo(file).fileName(); }
  QStringList picks;
};

// A click applies its item whether it is chosen already or not (the same border on the
// next photo, a second star), once per click; a choice the keys make applies too.
TEST_F(ContentForms, EveryClickAppliesItsItemOnceChosenOrNot) {
  for (const char* name : {"a.png", "b.png"}) {
    WritePng(tools + "_BORDERS_/" + name, 40, 30, 0xFF0000FFu);
    WritePng(tools + "_STAMP_/" + name, 16, 16, 0xFFFF8000u);
  }
  ASSERT_TRUE(QFile::copy(kBuilt + "_FRAMES_/frame_03_film.ztframe", tools + "_FRAMES_/film.ztframe"));
  const struct {
    void (TContentForm::*list)();
    int row;
    const char* pick;
  } rows[] = {{&TContentForm::ListBorders, 1, "border b.png"},
              {&TContentForm::ListFrames, 0, "frame film.ztframe"},
              {&TContentForm::ListIcons, 1, "icon b.png"}};
  for (const auto& row : rows) {
    RecordingTarget target;
    TContentForm content(&target);
    content.resize(200, 600);
    content.show();
    (content.*row.list)();
    auto* list = content.findChild<QListWidget*>("lstContentView");
    ASSERT_GT(list->count(), row.row);
    const QPoint at = list->visualItemRect(list->item(row.row)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    ASSERT_TRUE(list->item(row.row)->isSelected()) << row.pick;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(target.picks, QStringList({row.pick, row.pick}));
  }
  // The keys: each move applies the item it lands on.
  RecordingTarget target;
  TContentForm content(&target);
  content.ListIcons();
  auto* list = content.findChild<QListWidget*>("lstContentView");
  list->setCurrentRow(0);
  list->setCurrentRow(1);
  EXPECT_EQ(target.picks, QStringList({"icon a.png", "icon b.png"}));
}

TEST_F(ContentForms, SettingsRelistBordersAndIconsButNotFrames) {
  WritePng(tools + "_STAMP_/one.png", 10, 10, 0xFF112233u);
  form->ListIcons();
  ASSERT_EQ(form->Files().size(), 1);
  WritePng(tools + "_STAMP_/two.png", 10, 10, 0xFF112233u);
  auto* setup = form->findChild<QPushButton*>("btnContentSetup");
  ASSERT_TRUE(setup && setup->isEnabled());

  int page = 0;
  dialogs.script.dialogHandlers.push_back([&page](QDialog* d) {
    page = int(static_cast<TCommonDlgForm*>(d)->Page());
    return int(QDialog::Rejected);
  });
  setup->click();
  EXPECT_EQ(page, 7);  // the content-folder page
  EXPECT_EQ(form->Files().size(), 1);  // cancelled: the list stays

  dialogs.script.dialogHandlers.push_back([](QDialog*) { return int(QDialog::Accepted); });
  setup->click();
  EXPECT_EQ(form->Files().size(), 2);
  EXPECT_EQ(form->ContentKind(), TContentForm::KindIcons);

  ASSERT_TRUE(QFile::copy(kBuilt + "_FRAMES_/frame_06_lines.ztframe", tools + "_FRAMES_/lines.ztframe"));
  form->ListFrames();
  ASSERT_TRUE(QFile::copy(kBuilt + "_FRAMES_/frame_07_black_mat.ztframe", tools + "_FRAMES_/mat.ztframe"));
  dialogs.script.dialogHandlers.push_back([](QDialog*) { return int(QDialog::Accepted); });
  setup->click();
  EXPECT_EQ(form->Files().size(), 1);
  EXPECT_EQ(form->ContentKind(), TContentForm::KindFrames);
}
