// The movie maker's window on the offscreen platform with scripted dialogs: its
// controls, the photo list, the refusals, and whole movies read back with the SWF
// tests' reader.
#include <gtest/gtest.h>

#include <QChildEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTreeWidget>
#include <atomic>
#include <vector>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Dialogs.h"
#include "FileUtil.h"
#include "Folders.h"
#include "PictureFile.h"
#include "SwfReader.h"
#include "ThreadHandOver.h"
#include "DeadControls.h"
#include "LargeMemoryLimit.h"
#include "LargeMemoryRelease.h"
#include "NoRoomForThreads.h"
#include "RefuseAllocations.h"
#include "ThreadHandOver.h"
#include "ZantTestSupport.h"
#include "ScreenFit.h"
#include "movie/frmMain.h"

using namespace zant;
using zant::movie::TMainForm;
using zant::movie::TMovieMaker;

namespace {

const QString kDuplicates = QStringLiteral("1 개의 파일은 이미 추가되어 있는 파일입니다.");
const QString kTooSmall = QStringLiteral("화면크기가 최소 50 pixel 이상이어야 합니다.");
const QString kTooLarge = QStringLiteral("화면크기는 최대 1638 pixel 까지만 가능합니다.");
const QString kNoSaveName = QStringLiteral("저장이름을 입력해 주십시오.");
const QString kDone = QStringLiteral("플래쉬(SWF) 파일 생성 \"완료\"");

void WriteJpeg(const QString& path, int w, int h, TColor32 color) {
  TBitmap32 b(w, h);
  b.Clear(color);
  ASSERT_TRUE(SavePicture(b, path, TSaveOptions{95}));
}

// The JPEG files embedded in the movie's DefineBitsJPEG2 tags, in file order.
std::vector<QByteArray> EmbeddedJpegs(const swftest::Bytes& data, const swftest::File& f) {
  std::vector<QByteArray> jpegs;
  for (const swftest::Tag& t : f.Tags) {
    if (t.Code != 21) continue;
    // id, the empty table block FF D9 FF D8, the file, FF D9
    jpegs.emplace_back(reinterpret_cast<const char*>(data.data() + t.Offset + 6), int(t.Length) - 8);
  }
  return jpegs;
}

bool Near(TColor32 a, TColor32 b) {
  auto d = [](int x, int y) { return std::abs(x - y) <= 24; };
  return d(RedComponent(a), RedComponent(b)) && d(GreenComponent(a), GreenComponent(b)) &&
         d(BlueComponent(a), BlueComponent(b));
}

int TempEntries() { return QDir(TempFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(); }

struct MovieForm : ::testing::Test {
  TScopedDialogs dialogs;
  TMainForm form;
  QString dir = test::NewFolder("movie");

  template <class T>
  T* Find(const char* name) {
    T* w = form.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  void Click(const char* name) { Find<QPushButton>(name)->click(); }
  QTreeWidget* View() { return Find<QTreeWidget>("lvAlbumFileView"); }
  void AddFiles(const QStringList& files) {
    dialogs.script.openAnswers.push_back(files);
    Click("btnSelectFile");
  }
  void ChooseSaveName(const QString& name) {
    dialogs.script.saveAnswers.push_back(name);
    Click("btnSwfSaveName");
  }
  // Starts the movie and waits for the maker's end, the window's events going on.
  void MakeMovie() {
    Click("btnOk");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.IsMaking(); }, zant::test::kHangMs));
  }
};

TEST_F(MovieForm, ControlsCarryTheirNamesAndCaptions) {
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Movie 제작"));
  const std::pair<const char*, const char*> buttons[] = {
      {"btnSelectFile", "파일선택"}, {"btnSelectFolder", "폴더선택"}, {"btnSelectDelete", "삭      제"},
      {"btnSwfSaveName", "swf저장이름"}, {"btnOk", "확인"}, {"btnCancel", "취소"}};
  for (const auto& [name, text] : buttons) EXPECT_EQ(Find<QPushButton>(name)->text(), QString::fromUtf8(text));
  EXPECT_EQ(Find<QLabel>("lblAlbumCaption")->text(), QStringLiteral("파일 리스트 : 총 0 개."));
  EXPECT_EQ(Find<QLabel>("lblSwfInfo")->text(), QStringLiteral("INFO : "));
  for (const char* name : {"edtSwfWidth", "edtSwfHeight"}) {
    EXPECT_EQ(Find<QLineEdit>(name)->text(), QStringLiteral("500"));
    EXPECT_EQ(Find<QLineEdit>(name)->maxLength(), 4);
  }
  EXPECT_TRUE(Find<QLineEdit>("edtSwfSaveName")->isReadOnly());
  QComboBox* seconds = Find<QComboBox>("cbxSwfFrameSecond");
  EXPECT_EQ(seconds->count(), 10);
  EXPECT_EQ(seconds->currentText(), QStringLiteral("3"));
  QTreeWidget* view = View();
  EXPECT_EQ(view->toolTip(), QStringLiteral("파일 리스트 입니다."));
  EXPECT_EQ(view->headerItem()->text(0), QStringLiteral("번호"));
  EXPECT_EQ(view->headerItem()->text(1), QStringLiteral("파일이름"));
  EXPECT_EQ(view->headerItem()->text(2), QStringLiteral("위치"));
  EXPECT_EQ(view->selectionMode(), QAbstractItemView::ExtendedSelection);
}

TEST_F(MovieForm, PhotosAreListedOnceRenumberedAndRemoved) {
  const QString a = dir + "/a.jpg", b = dir + "/b.jpg", c = dir + "/c.jpg";
  AddFiles({a, b});
  AddFiles({b, c});
  EXPECT_EQ(form.PhotoList(), (QStringList{a, b, c}));
  EXPECT_EQ(dialogs.script.Messages(), QStringList{kDuplicates});
  EXPECT_EQ(Find<QLabel>("lblAlbumCaption")->text(), QStringLiteral("파일 리스트 : 총 3 개"));
  ASSERT_EQ(View()->topLevelItemCount(), 3);
  EXPECT_EQ(View()->topLevelItem(2)->text(0), QStringLiteral("3"));
  EXPECT_EQ(View()->topLevelItem(2)->text(1), QStringLiteral("c.jpg"));
  EXPECT_EQ(View()->topLevelItem(2)->text(2), dir + "/");

  View()->topLevelItem(0)->setSelected(true);
  View()->topLevelItem(2)->setSelected(true);
  Click("btnSelectDelete");
  EXPECT_EQ(form.PhotoList(), QStringList{b});
  ASSERT_EQ(View()->topLevelItemCount(), 1);
  EXPECT_EQ(View()->topLevelItem(0)->text(0), QStringLiteral("1"));
  EXPECT_EQ(View()->topLevelItem(0)->text(1), QStringLiteral("b.jpg"));
  EXPECT_EQ(Find<QLabel>("lblAlbumCaption")->text(), QStringLiteral("파일 리스트 : 총 1 개"));
}

TEST_F(MovieForm, FolderAddingMatchesJpgInAnyLetterCase) {
  for (const char* name : {"b.JPG", "a.jpg", "c.Jpg", "d.png", "e.jpeg"}) {
    QFile f(dir + "/" + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  dialogs.script.folderAnswers.push_back(dir);
  Click("btnSelectFolder");
  EXPECT_EQ(form.PhotoList(), (QStringList{dir + "/a.jpg", dir + "/b.JPG", dir + "/c.Jpg"}));
  dialogs.script.folderAnswers.push_back(dir);
  Click("btnSelectFolder");
  EXPECT_EQ(form.PhotoList().size(), 3);
  EXPECT_EQ(dialogs.script.Messages(), QStringList{QStringLiteral("3 개의 파일은 이미 추가되어 있는 파일입니다.")});
}

TEST_F(MovieForm, SizeEditsTakeDigitsOnlyAndSaveNamesGetSwf) {
  QLineEdit* width = Find<QLineEdit>("edtSwfWidth");
  width->clear();
  QTest::keyClicks(width, "1a2-3");
  EXPECT_EQ(width->text(), QStringLiteral("123"));
  QTest::keyClick(width, Qt::Key_Backspace);
  EXPECT_EQ(width->text(), QStringLiteral("12"));

  ChooseSaveName(dir + "/show");
  EXPECT_EQ(Find<QLineEdit>("edtSwfSaveName")->text(), dir + "/show.swf");
  ChooseSaveName(dir + "/other.swf");
  EXPECT_EQ(Find<QLineEdit>("edtSwfSaveName")->text(), dir + "/other.swf");
  ChooseSaveName(QString());  // cancelled: the name stays
  EXPECT_EQ(Find<QLineEdit>("edtSwfSaveName")->text(), dir + "/other.swf");
}

TEST_F(MovieForm, RefusesSizesAndSaveNamesItCannotUse) {
  struct Case {
    const char *width, *height;
    QString message;
    const char* focus;
  };
  const Case cases[] = {{"49", "500", kTooSmall, "edtSwfWidth"},   {"500", "49", kTooSmall, "edtSwfHeight"},
                        {"", "500", kTooSmall, "edtSwfWidth"},     {"1639", "500", kTooLarge, "edtSwfWidth"},
                        {"500", "9999", kTooLarge, "edtSwfHeight"}};
  form.show();
  ChooseSaveName(dir + "/m.swf");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    dialogs.script.shown.clear();
    Find<QLineEdit>("edtSwfWidth")->setText(QString::fromLatin1(c.width));
    Find<QLineEdit>("edtSwfHeight")->setText(QString::fromLatin1(c.height));
    Click("btnOk");
    ASSERT_EQ(dialogs.script.shown.size(), 1u);
    EXPECT_EQ(dialogs.script.shown[0].text, c.message);
    EXPECT_EQ(dialogs.script.shown[0].caption, QStringLiteral("Movie 제작"));
    EXPECT_EQ(dialogs.script.shown[0].icon, TMsgIcon::Error);
    EXPECT_EQ(form.focusWidget(), Find<QLineEdit>(c.focus));
  }
  EXPECT_FALSE(QFile::exists(dir + "/m.swf"));

  Find<QLineEdit>("edtSwfWidth")->setText("500");
  Find<QLineEdit>("edtSwfHeight")->setText("500");
  ChooseSaveName(dir + "/missing/m.swf");
  dialogs.script.shown.clear();
  Click("btnOk");
  EXPECT_EQ(dialogs.script.Messages(), QStringList{kNoSaveName});
}

TEST_F(MovieForm, AnEmptyListMakesAMovieWithoutFrames) {
  ChooseSaveName(dir + "/empty.swf");
  MakeMovie();
  EXPECT_EQ(dialogs.script.Messages(), QStringList{kDone});
  const swftest::Bytes data = swftest::LoadBytes((dir + "/empty.swf").toStdString());
  const swftest::File f = swftest::ReadFile(data);
  EXPECT_EQ(f.FrameCount, 0);
  EXPECT_EQ(f.FrameSize.XMax, 10000);
  EXPECT_EQ(f.FrameRate, 12 << 8);
  EXPECT_EQ(f.Tags.size(), 2u);  // background, End
}

TEST_F(MovieForm, PhotosBecomeFittedSlidesWithTheNextPhotoAsThumbnail) {
  const QString a = dir + "/a.jpg", b = dir + "/b.jpg", c = dir + "/c.jpg";
  WriteJpeg(a, 120, 80, Color32(255, 0, 0));  // wide: white bars above and below
  WriteJpeg(b, 60, 90, Color32(0, 255, 0));
  WriteJpeg(c, 200, 200, Color32(0, 0, 255));
  const QByteArray originalA = [&] { QFile f(a); f.open(QIODevice::ReadOnly); return f.readAll(); }();
  AddFiles({a, b, c});
  Find<QComboBox>("cbxSwfFrameSecond")->setCurrentIndex(0);  // 1 second: 10 frames
  ChooseSaveName(dir + "/show.swf");
  MakeMovie();

  EXPECT_EQ(dialogs.script.Messages(), QStringList{kDone});
  EXPECT_EQ(TempEntries(), 0);  // copies and thumbnails are gone
  EXPECT_EQ(Find<QLabel>("lblSwfInfo")->text(), QStringLiteral("INFO : "));
  QFile original(a);
  ASSERT_TRUE(original.open(QIODevice::ReadOnly));
  EXPECT_EQ(original.readAll(), originalA);  // the user's photo is untouched

  const swftest::Bytes data = swftest::LoadBytes((dir + "/show.swf").toStdString());
  const swftest::File f = swftest::ReadFile(data);
  EXPECT_EQ(f.FrameCount, 30);
  const std::vector<QByteArray> jpegs = EmbeddedJpegs(data, f);
  ASSERT_EQ(jpegs.size(), 6u);  // photo, thumbnail per slide
  const TColor32 red = Color32(255, 0, 0), green = Color32(0, 255, 0), blue = Color32(0, 0, 255);
  const TColor32 photoColour[] = {red, green, blue};
  const TColor32 thumbColour[] = {green, blue, red};  // A shows B, B shows C, C shows A
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    TBitmap32 photo, thumb;
    ASSERT_TRUE(LoadPictureFromMemory(jpegs[2 * i], photo).Ok);
    ASSERT_TRUE(LoadPictureFromMemory(jpegs[2 * i + 1], thumb).Ok);
    EXPECT_EQ(photo.Width(), 500);
    EXPECT_EQ(photo.Height(), 500);
    EXPECT_EQ(thumb.Width(), 50);
    EXPECT_EQ(thumb.Height(), 50);
    EXPECT_TRUE(Near(photo.Pixel(250, 250), photoColour[i]));
    EXPECT_TRUE(Near(thumb.Pixel(25, 25), thumbColour[i]));
  }
  TBitmap32 first;
  ASSERT_TRUE(LoadPictureFromMemory(jpegs[0], first).Ok);
  EXPECT_TRUE(Near(first.Pixel(250, 20), clWhite32));  // 500 x 333 centred on white
  EXPECT_TRUE(Near(first.Pixel(250, 100), red));
}

// A photo left out is passed over by the thumbnails too: the slide before it shows the
// next photo that is in the movie, and the last slide the first one in it.
TEST_F(MovieForm, TheThumbnailShowsTheNextPhotoInTheMovie) {
  const QString a = dir + "/a.jpg", b = dir + "/b.jpg", c = dir + "/c.jpg", bad = dir + "/bad.jpg",
                bad2 = dir + "/bad2.jpg";
  const TColor32 red = Color32(255, 0, 0), green = Color32(0, 255, 0), blue = Color32(0, 0, 255);
  WriteJpeg(a, 64, 64, red);
  WriteJpeg(b, 64, 64, green);
  WriteJpeg(c, 64, 64, blue);
  test::WriteBytes(bad, "not a picture at all");
  test::WriteBytes(bad2, "");
  const struct {
    const char* name;
    QStringList photos;
    std::vector<TColor32> thumbs;  // the thumbnail of each slide in the movie
  } rows[] = {
      {"one in the middle", {a, bad, c}, {blue, red}},
      {"two in a row", {a, bad, bad2, b, c}, {green, blue, red}},
      {"the first", {bad, a, b}, {green, red}},
      {"the last", {a, b, bad}, {green, red}},
      {"all but one", {bad, a, bad2}, {red}},
  };
  ChooseSaveName(dir + "/show.swf");
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    View()->selectAll();
    Click("btnSelectDelete");
    AddFiles(row.photos);
    MakeMovie();
    const swftest::Bytes data = swftest::LoadBytes((dir + "/show.swf").toStdString());
    const std::vector<QByteArray> jpegs = EmbeddedJpegs(data, swftest::ReadFile(data));
    ASSERT_EQ(jpegs.size(), 2 * row.thumbs.size());  // photo, thumbnail per slide
    for (size_t i = 0; i < row.thumbs.size(); ++i) {
      TBitmap32 thumb;
      ASSERT_TRUE(LoadPictureFromMemory(jpegs[2 * i + 1], thumb).Ok) << i;
      EXPECT_TRUE(Near(thumb.Pixel(25, 25), row.thumbs[i])) << i;
    }
  }
}

// Each photo left out is named with why, after the completion box; a long list names
// twenty and counts the rest. Every row makes a movie of one good photo and the row's.
TEST_F(MovieForm, PhotosLeftOutAreNamedWithTheirReasons) {
  const QString good = dir + "/good.jpg";
  WriteJpeg(good, 64, 64, Color32(10, 200, 30));
  const QString notAPicture = dir + "/note.jpg", empty = dir + "/empty.jpg", gone = dir + "/gone.jpg",
                large = dir + "/large.png", pipe = dir + "/pipe.jpg", folder = dir + "/folder.jpg";
  test::WriteBytes(notAPicture, "not a picture at all");
  test::WriteBytes(empty, "");
  // A pipe no writer ever opens: a reader that opened it would wait for ever.
  ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  ASSERT_TRUE(QDir().mkpath(folder));
  // A PNG is read whole: 400 x 400 takes 640 KB, more than its row lets a picture have.
  ASSERT_TRUE(SavePicture(TBitmap32(400, 400), large));
  QStringList many, twentyNamed;
  for (int i = 0; i < 22; ++i) many << dir + QStringLiteral("/many%1.jpg").arg(i, 2, 10, QLatin1Char('0'));
  for (int i = 0; i < 20; ++i) twentyNamed << many[i] + ": 파일이 없습니다";
  const QString head = QStringLiteral("다음 사진은 읽지 못해 건너뛰었습니다.\n");
  const struct {
    const char* name;
    QStringList photos;
    size_t blockLimit;  // 0: none
    QString told;
  } rows[] = {
      {"no picture", {notAPicture}, 0, head + notAPicture + ": 사진 파일이 아니거나 알 수 없는 형식입니다"},
      {"empty", {empty}, 0, head + empty + ": 파일이 비어 있습니다"},
      {"a pipe", {pipe}, 0, head + pipe + ": 파일이 아니라 폴더나 장치, 파이프입니다"},
      {"a folder", {folder}, 0, head + folder + ": 파일이 아니라 폴더나 장치, 파이프입니다"},
      {"not there", {gone}, 0, head + gone + ": 파일이 없습니다"},
      // The good photo's slide shows itself as the next in the movie, not the large one.
      {"no memory for it", {large}, 256 * 1024, head + large + ": 메모리가 부족하여 사진을 열지 못했습니다"},
      {"twenty named, the rest counted", many, 0, head + twentyNamed.join('\n') + "\n외 2개"},
  };
  // A stage small enough for the rows' limit.
  for (const char* side : {"edtSwfWidth", "edtSwfHeight"}) Find<QLineEdit>(side)->setText("100");
  ChooseSaveName(dir + "/some.swf");
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    View()->selectAll();
    Click("btnSelectDelete");
    AddFiles(QStringList{good} + row.photos);
    dialogs.script.shown.clear();
    SetLargeBlockLimit(row.blockLimit);
    MakeMovie();
    SetLargeBlockLimit(0);
    EXPECT_EQ(dialogs.script.Messages(), (QStringList{kDone, row.told}));
    EXPECT_EQ(TempEntries(), 0);
    const swftest::Bytes data = swftest::LoadBytes((dir + "/some.swf").toStdString());
    EXPECT_EQ(swftest::ReadFile(data).FrameCount, 30);  // the good photo's slide
  }
}

// A movie that cannot be made where it is to be saved says why, as every save does.
TEST_F(MovieForm, AMovieNotMadeSaysWhy) {
  const QString good = dir + "/good.jpg", taken = dir + "/taken.swf";
  WriteJpeg(good, 64, 64, Color32(10, 200, 30));
  ASSERT_TRUE(QDir().mkpath(taken));  // a folder has the movie's name
  AddFiles({good});
  ChooseSaveName(taken);
  dialogs.script.shown.clear();
  MakeMovie();
  EXPECT_EQ(dialogs.script.Messages(),
            QStringList{QStringLiteral("플래쉬(SWF) 파일을 만들 수 없습니다.\n") + WriteErrorText(EISDIR, taken)});
  EXPECT_EQ(TempEntries(), 0);
}

// Damaged photos go in as far as they can be read, and the user is told which they are:
// one cut short, one with its restart markers out of step.
TEST_F(MovieForm, DamagedPhotosAreNamedAfterTheMovieIsMade) {
  const QString good = dir + "/good.jpg", cut = dir + "/cut.jpg";
  WriteJpeg(good, 64, 64, Color32(10, 200, 30));
  {
    TBitmap32 b(320, 240);
    for (int y = 0; y < 240; ++y)
      for (int x = 0; x < 320; ++x) b.SetPixel(x, y, Color32(uint8_t(x * 7), uint8_t(y * 13), uint8_t(x * y)));
    ASSERT_TRUE(SavePicture(b, cut, TSaveOptions{95}));
    QFile f(cut);
    ASSERT_TRUE(f.resize(f.size() / 2));
  }
  const QString markers = test::DataPath("damaged/restart-markers-out-of-step.jpg");
  AddFiles({good, cut, markers});
  ChooseSaveName(dir + "/some.swf");
  MakeMovie();

  EXPECT_EQ(dialogs.script.Messages(),
            (QStringList{kDone, QStringLiteral("다음 사진은 손상되어 읽을 수 있는 부분만 넣었습니다.\n\n") + cut +
                                    "\n" + markers}));
  const swftest::Bytes data = swftest::LoadBytes((dir + "/some.swf").toStdString());
  EXPECT_EQ(swftest::ReadFile(data).FrameCount, 90);  // all three slides
}

// A new user presses everything: no button or shown action of the window does nothing.
TEST_F(MovieForm, EveryButtonAndActionDoesSomething) {
  const QStringList dead = test::DeadControls(&form);
  EXPECT_TRUE(dead.isEmpty()) << dead.join('\n').toStdString();
}

}  // namespace

namespace {
// Notes what the window shows while the completion box is up.
class TWatchingDialogs : public TScriptedDialogs {
 public:
  std::function<void()> watch;
  int MessageBox(QWidget* parent, const QString& text, const QString& caption, TMsgButtons buttons,
                 TMsgIcon icon) override {
    if (watch) watch();
    return TScriptedDialogs::MessageBox(parent, text, caption, buttons, icon);
  }
};
}  // namespace

TEST_F(MovieForm, ProgressIsFullAndTheInfoLineDoneWhenTheCompletionBoxShows) {
  const QString a = dir + "/a.jpg", b = dir + "/b.jpg";
  WriteJpeg(a, 40, 30, Color32(255, 0, 0));
  WriteJpeg(b, 40, 30, Color32(0, 255, 0));
  AddFiles({a, b});
  ChooseSaveName(dir + "/show.swf");
  auto* bar = Find<QProgressBar>("gbarSwfProgress");
  std::vector<int> values;
  QObject::connect(bar, &QProgressBar::valueChanged, [&values](int v) { values.push_back(v); });
  TWatchingDialogs watching;
  int shownValue = -1;
  QString shownInfo;
  watching.watch = [&] {
    shownValue = bar->value();
    shownInfo = Find<QLabel>("lblSwfInfo")->text();
  };
  SetDialogs(&watching);
  Click("btnOk");
  const bool ended = QTest::qWaitFor([&] { return !form.IsMaking(); }, zant::test::kHangMs);
  SetDialogs(&dialogs.script);
  ASSERT_TRUE(ended);
  EXPECT_EQ(watching.Messages(), QStringList{kDone});
  EXPECT_EQ(shownValue, bar->maximum());
  EXPECT_EQ(shownInfo, QStringLiteral("INFO : "));
  // Each slide moved the bar on: 1 of 2, then 2 of 2.
  EXPECT_NE(std::find(values.begin(), values.end(), 1), values.end());
  EXPECT_EQ(bar->maximum(), 2);
}

// Shown as the program shows it, the window fits a 1280 x 768 screen.
TEST(MovieWindowSize, FitsACommonScreen) {
  TScopedDialogs dialogs;
  TMainForm form;
  form.show();
  QCoreApplication::processEvents();
  EXPECT_TRUE(test::FitsScreen(form));
}

namespace {

// Holds the maker's thread after its first slide until released or the run is cancelled.
struct THoldAfterFirstSlide {
  std::atomic<bool> release{false};
  void Attach(TMovieMaker* maker) {
    QObject::connect(
        maker, &TMovieMaker::Progress, maker,
        [this, maker](int done, int) {
          if (done != 1) return;
          while (!release && !maker->CancelRequested()) QThread::msleep(1);
        },
        Qt::DirectConnection);
    // The maker's thread reaches the slot made here through Qt's connection list, under
    // Qt's own lock, which the thread checker cannot see. Every report of the maker goes
    // through its hand-over's lock, which it sees: a call posted there now orders the
    // slot before the maker's next report, its stage, which comes before its first slide.
    auto* handOver = maker->findChild<TThreadHandOver*>();
    ASSERT_NE(handOver, nullptr);
    handOver->Post([] {});
  }
};

// The same, for the maker the window makes, found as it is made (it names itself in its
// constructor) and held from its thread's first report on, after the window's own
// connections: no slide is made before the hold.
struct THoldFromTheStart : QObject, THoldAfterFirstSlide {
  std::atomic<bool> attached{false};
  explicit THoldFromTheStart(QObject* window) { window->installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() != QEvent::ChildAdded) return false;
    QObject* child = static_cast<QChildEvent*>(e)->child();
    QObject::connect(
        child, &QObject::objectNameChanged, this,
        [this, child](const QString& name) {
          if (name != QStringLiteral("MovieMaker")) return;
          auto* maker = static_cast<TMovieMaker*>(child);
          QObject::connect(
              maker, &TMovieMaker::StageChanged, maker,
              [this, maker](TMovieMaker::TStage) {
                if (!attached.exchange(true)) Attach(maker);
              },
              Qt::DirectConnection);
        },
        Qt::DirectConnection);
    return false;
  }
};

QStringList FolderEntries(const QString& dir) {
  return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// The maker runs on its own thread: while it makes the movie the window takes clicks,
// the list can change, and the movie is made of the list as it was when OK was pressed.
TEST_F(MovieForm, TheWindowAnswersWhileAMovieIsMade) {
  // A pipe among the photos is left out at once, never waited on.
  const QString pipe = dir + "/pipe.jpg";
  ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  THoldFromTheStart hold(&form);
  const QString a = dir + "/a.jpg", b = dir + "/b.jpg", late = dir + "/late.jpg";
  for (const QString& photo : {a, b, late}) WriteJpeg(photo, 40, 30, Color32(200, 40, 40));
  AddFiles({pipe, a, b});
  ChooseSaveName(dir + "/show.swf");
  Click("btnOk");
  ASSERT_TRUE(form.IsMaking());
  EXPECT_FALSE(Find<QPushButton>("btnOk")->isEnabled());
  EXPECT_EQ(Find<QLabel>("lblSwfInfo")->text(), QStringLiteral("INFO : 파일을 점검 중입니다. 잠시만 기다려 주십시오."));
  ASSERT_NE(form.findChild<TMovieMaker*>(QStringLiteral("MovieMaker")), nullptr);

  auto* bar = Find<QProgressBar>("gbarSwfProgress");
  ASSERT_TRUE(QTest::qWaitFor([&] { return bar->value() == 1; }, zant::test::kHangMs));
  EXPECT_TRUE(form.IsMaking());
  EXPECT_EQ(Find<QLabel>("lblSwfInfo")->text(), QStringLiteral("INFO : 플래쉬(SWF) 파일을 생성하는 중입니다."));
  AddFiles({late});  // the window answers mid-run
  EXPECT_EQ(Find<QLabel>("lblAlbumCaption")->text(), QStringLiteral("파일 리스트 : 총 4 개"));
  EXPECT_EQ(View()->topLevelItemCount(), 4);
  EXPECT_TRUE(dialogs.script.Messages().isEmpty());

  hold.release = true;
  ASSERT_TRUE(QTest::qWaitFor([&] { return !form.IsMaking(); }, zant::test::kHangMs));
  EXPECT_EQ(dialogs.script.Messages(),
            (QStringList{kDone, QStringLiteral("다음 사진은 읽지 못해 건너뛰었습니다.\n") + pipe +
                                    ": 파일이 아니라 폴더나 장치, 파이프입니다"}));
  EXPECT_TRUE(Find<QPushButton>("btnOk")->isEnabled());
  const swftest::Bytes data = swftest::LoadBytes((dir + "/show.swf").toStdString());
  EXPECT_EQ(swftest::ReadFile(data).FrameCount, 60);  // a and b: the late photo is not in it
  EXPECT_EQ(TempEntries(), 0);
}

// Closing the window mid-run stops the maker; the movie file the user had stays as it
// was, and neither a half movie nor a temporary file is left anywhere.
TEST_F(MovieForm, ClosingMidRunStopsTheMakerAndWritesNothing) {
  THoldFromTheStart hold(&form);
  const QString a = dir + "/a.jpg", b = dir + "/b.jpg", c = dir + "/c.jpg";
  for (const QString& photo : {a, b, c}) WriteJpeg(photo, 40, 30, Color32(40, 40, 200));
  const QString target = dir + "/show.swf";
  {
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("the movie made last week");
  }
  const QStringList before = FolderEntries(dir);
  AddFiles({a, b, c});
  ChooseSaveName(target);
  Click("btnOk");
  ASSERT_NE(form.findChild<TMovieMaker*>(QStringLiteral("MovieMaker")), nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Find<QProgressBar>("gbarSwfProgress")->value() == 1; }, zant::test::kHangMs));
  EXPECT_GT(FolderEntries(dir).size(), before.size());  // the movie is being written beside its target

  form.close();
  EXPECT_FALSE(form.IsMaking());
  QCoreApplication::processEvents();
  EXPECT_TRUE(dialogs.script.Messages().isEmpty());
  QFile kept(target);
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), QByteArray("the movie made last week"));
  EXPECT_EQ(FolderEntries(dir), before);
  EXPECT_EQ(TempEntries(), 0);
}

}  // namespace

// A run the system gives no thread for ends at once, told why, and lets nothing escape
// the window's button: in a child process whose address space has no room for a
// thread's stack.
TEST(MovieMakerDeathTest, ARunWithNoThreadEndsAtOnceAndSaysWhy) {
  if (!zant::test::kAddressSpaceCanBeHeld) GTEST_SKIP() << "the sanitizers' address space cannot be held";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        alarm(zant::test::kHangMs / 1000);
        zant::movie::TMovieJob job;
        job.SaveName = zant::test::NewFolder("movie") + "/a.swf";
        TMovieMaker maker(job);
        QString told;
        TMovieMaker::TOutcome outcome = TMovieMaker::TOutcome::Written;
        QObject::connect(&maker, &TMovieMaker::Finished, [&](TMovieMaker::TOutcome o, const zant::movie::TMovieNotes&,
                                                               const QString& error) {
          outcome = o;
          told = error;
        });
        if (!zant::test::LeaveNoRoomForThreads()) _exit(2);
        try {
          maker.Start();
        } catch (...) {
          _exit(3);
        }
        _exit(outcome == TMovieMaker::TOutcome::NotWritten && told.startsWith(QStringLiteral("메모리가 부족하여")) ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// The end of a run reaches the window even when the run's thread finds no memory for its
// report (the copies it hands to the window's thread): the program lives, and the window
// hears the outcome once.
TEST(MovieMaker, TheEndIsHeardWhenItsReportFindsNoMemory) {
  if (!zant::test::CanRefuseAllocations()) GTEST_SKIP() << "the sanitizers' allocator refuses nothing on request";
  zant::movie::TMovieJob job;
  job.SaveName = zant::test::NewFolder("movie") + "/a.swf";
  TMovieMaker maker(job);
  const QThread* window = QThread::currentThread();
  // First in line: the window's copy of the report is then the allocation refused.
  QObject::connect(&maker, &TMovieMaker::Finished, &maker, [window] {
    if (QThread::currentThread() == window) return;
    zant::GiveBackKeptLargeBlocks();  // or the heap would take their memory on the refusal
    zant::test::RefuseAllocationsOnThisThread(1);
  }, Qt::DirectConnection);
  zant::TThreadHandOver handOver;
  std::vector<TMovieMaker::TOutcome> heard;
  zant::ConnectHandedOver(&maker, &TMovieMaker::Finished, &handOver,
                          [&](TMovieMaker::TOutcome outcome, const zant::movie::TMovieNotes&, const QString&) {
                            heard.push_back(outcome);
                          });
  maker.Start();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !heard.empty(); }, zant::test::kHangMs));
  maker.Wait();
  QCoreApplication::processEvents();
  EXPECT_EQ(heard, std::vector<TMovieMaker::TOutcome>{TMovieMaker::TOutcome::Written});
  EXPECT_TRUE(QFileInfo(job.SaveName).isFile());
}
