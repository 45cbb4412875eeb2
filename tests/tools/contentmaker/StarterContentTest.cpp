// The starter content as the build drew it, read back through the suite's own readers:
// frames through the frame reader and renderer, pictures through the content loader and
// the picture reader, layouts through the story program's layout reader. A second drawing must give the same bytes.
// The help pages beside it must hold together.
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "FileUtil.h"
#include "PictureFile.h"
#include "StarterContent.h"
#include "StarterFrames.h"
#include "StarterLayouts.h"
#include "TextFit.h"
#include "ZantTestSupport.h"
#include "uContentClass.h"
#include "story/model/uGr32Layer.h"
#include "uLayoutReader.h"
#include "uPhotoWorksToZFrame.h"

using namespace zant;

namespace {

QString Built(const char* sub) { return QStringLiteral(ZANT_BUILT_CONTENT_DIR "/") + QString::fromLatin1(sub); }

QStringList FilesIn(const QString& dir, const QString& pattern) {
  QStringList out;
  for (const QString& name : QDir(dir).entryList({pattern}, QDir::Files, QDir::Name)) out << dir + name;
  return out;
}

TBitmap32 Content(const QString& file) {
  CQelImage image;
  image.LoadFromFile(file);
  TBitmap32 bitmap;
  image.ToBitmap32(bitmap);
  return bitmap;
}

// The smallest rectangle holding every pixel that is not white; empty when there is none.
TRect InkBox(const TBitmap32& b) {
  TRect r{b.Width(), b.Height(), 0, 0};
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x)
      if (b.Pixel(x, y) != clWhite32)
        r = TRect{std::min(r.Left, x), std::min(r.Top, y), std::max(r.Right, x + 1), std::max(r.Bottom, y + 1)};
  return r;
}

uint8_t Alpha(TColor32 c) { return uint8_t(c >> 24); }

struct AlphaRange {
  int transparent = 0, opaque = 0;
};
AlphaRange CountAlpha(const TBitmap32& b) {
  AlphaRange r;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) {
      const uint8_t a = Alpha(b.Pixel(x, y));
      r.transparent += a == 0;
      r.opaque += a == 255;
    }
  return r;
}

}  // namespace

TEST(StarterContent, FramesReadBackAndRenderAtAnySize) {
  const QStringList frames = FilesIn(Built(content::kFramesFolder), "*.ztframe");
  ASSERT_GE(frames.size(), 8);
  EXPECT_EQ(frames.size(), content::StarterFrameCount());
  QSet<QString> titles;
  for (const QString& file : frames) {
    SCOPED_TRACE(file.toStdString());
    TPhotoWorksToZFrame frame;
    ASSERT_TRUE(frame.LoadFromZTFrame(file));
    EXPECT_FALSE(frame.FTitle.isEmpty());
    titles.insert(frame.FTitle);
    TBitmap32 thumb;
    ASSERT_TRUE(frame.GetThumbnailBitmap(thumb));
    EXPECT_EQ(thumb.Width(), 130);
    EXPECT_EQ(thumb.Height(), 100);
    // Small, photo-sized and odd sizes: an opaque rim, the photo's hole from the start
    // point on, and at photo sizes a hole that leaves most of the photo in view.
    for (const auto& [w, h] : {std::pair{200, 150}, std::pair{1600, 1200}, std::pair{777, 1031}}) {
      TBitmap32 out;
      ASSERT_TRUE(frame.MakeFrame(out, w, h));
      ASSERT_EQ(out.Width(), w);
      ASSERT_EQ(out.Height(), h);
      EXPECT_EQ(Alpha(out.Pixel(0, 0)), 255);
      EXPECT_EQ(Alpha(out.Pixel(w - 1, h / 2)), 255);
      EXPECT_EQ(Alpha(out.Pixel(w / 2, h - 1)), 255);
      EXPECT_EQ(out.Pixel(frame.FPicDrawPt.X, frame.FPicDrawPt.Y), kFrameHoleColor);
      if (w < 500) continue;
      EXPECT_EQ(out.Pixel(w / 2, h / 2), kFrameHoleColor);
      int hole = 0;
      for (int y = 0; y < h; y += 7)
        for (int x = 0; x < w; x += 7) hole += out.Pixel(x, y) == kFrameHoleColor;
      const int samples = ((w + 6) / 7) * ((h + 6) / 7);
      EXPECT_GT(hole, samples * 3 / 4);
    }
  }
  EXPECT_EQ(titles.size(), frames.size());  // each frame is told apart in the lists
}

TEST(StarterContent, StampsHaveShapeAndClearBackground) {
  const QStringList stamps = FilesIn(Built(content::kStampFolder), "*.png");
  ASSERT_GE(stamps.size(), 20);
  for (const QString& file : stamps) {
    SCOPED_TRACE(file.toStdString());
    const TBitmap32 b = Content(file);
    ASSERT_FALSE(b.Empty());
    EXPECT_EQ(Alpha(b.Pixel(0, 0)), 0);
    const AlphaRange r = CountAlpha(b);
    EXPECT_GT(r.transparent, b.Width() * b.Height() / 10);
    EXPECT_GT(r.opaque, b.Width() * b.Height() / 10);
  }
}

TEST(StarterContent, BordersAreClearInTheMiddleAndTexturesOpaque) {
  struct Kind { const char* folder; bool border; };
  for (const Kind& kind : {Kind{content::kBordersFolder, true}, Kind{content::kTextureFolder, false}}) {
    const QStringList pictures = FilesIn(Built(kind.folder), "*.png");
    ASSERT_GE(pictures.size(), 8);
    for (const QString& file : pictures) {
      SCOPED_TRACE(file.toStdString());
      const TBitmap32 b = Content(file);
      ASSERT_FALSE(b.Empty());
      const AlphaRange r = CountAlpha(b);
      if (kind.border) {
        EXPECT_EQ(Alpha(b.Pixel(b.Width() / 2, b.Height() / 2)), 0);
        EXPECT_GT(b.Width() * b.Height() - r.transparent, b.Width() * b.Height() / 50);
      } else {
        EXPECT_EQ(r.opaque, b.Width() * b.Height());
      }
      // The pickers list the cached thumbnail beside each picture.
      const QFileInfo info(file);
      TBitmap32 thumb;
      const QString thumbFile = info.path() + "/_THUMB_" + info.completeBaseName().toLower() + ".bmp";
      ASSERT_TRUE(LoadPicture(thumbFile, thumb).Ok) << thumbFile.toStdString();
      EXPECT_EQ(thumb.Width(), 130);
      EXPECT_EQ(thumb.Height(), 100);
    }
  }
}

TEST(StarterContent, MasksComeInPairsThatCutAroundTheShape) {
  const QString dir = Built(content::kMaskFolder);
  const QStringList masks = FilesIn(dir, "*.png");
  ASSERT_GE(masks.size(), 6);
  EXPECT_EQ(FilesIn(dir, "*.jpg").size(), masks.size());
  for (const QString& file : masks) {
    SCOPED_TRACE(file.toStdString());
    const TBitmap32 b = Content(file);
    ASSERT_FALSE(b.Empty());
    // White and opaque outside the shape (cut away), clear in its middle (the photo).
    EXPECT_EQ(b.Pixel(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(Alpha(b.Pixel(b.Width() / 2, b.Height() / 2)), 0);
    TBitmap32 thumb;
    const QString jpg = file.chopped(4) + ".jpg";
    ASSERT_TRUE(LoadPicture(jpg, thumb).Ok);
    EXPECT_GT(thumb.Width(), 0);
  }
}

TEST(StarterContent, DrawnTheSameEveryTime) {
  const QString again = test::NewFolder("again");
  QString error;
  ASSERT_TRUE(content::WriteStarterContent(again, &error)) << error.toStdString();
  const QString built = QStringLiteral(ZANT_BUILT_CONTENT_DIR);
  QStringList names;
  QDirIterator it(again, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) names << QDir(again).relativeFilePath(it.next());
  ASSERT_GE(names.size(), 8 + 16 + 16 + 20 + 12 + 6);
  for (const QString& name : names) {
    QByteArray a, b;
    ASSERT_TRUE(ReadWholeFile(again + "/" + name, a));
    ASSERT_TRUE(ReadWholeFile(built + "/" + name, b)) << name.toStdString();
    EXPECT_TRUE(a == b) << name.toStdString();
  }
}

TEST(StarterContent, LayoutsReadBackThroughTheStoryReader) {
  const QStringList layouts = FilesIn(Built(content::kStoryFolder), "*.zpss");
  ASSERT_GE(layouts.size(), 6);
  EXPECT_EQ(layouts.size(), content::StarterLayoutCount());
  for (const QString& file : layouts) {
    SCOPED_TRACE(file.toStdString());
    story::TLayoutRecord record;
    QString error;
    ASSERT_TRUE(story::ReadLayoutFile(file, record, &error)) << error.toStdString();
    TBitmap32 thumb;
    EXPECT_TRUE(story::LoadLayoutThumbnail(file, thumb));
    ASSERT_FALSE(record.PhotoAreas.empty());
    const TBitmap32& page = record.Background;
    // Each photo window is clear through and lies on the page; the page around it is not.
    for (const TRect& r : record.PhotoAreas) {
      ASSERT_TRUE(r.Left >= 0 && r.Top >= 0 && r.Right <= page.Width() && r.Bottom <= page.Height());
      for (const auto& [x, y] : {std::pair{r.Left, r.Top}, std::pair{r.Right - 1, r.Bottom - 1},
                                 std::pair{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}})
        EXPECT_EQ(Alpha(page.Pixel(x, y)), 0);
    }
    EXPECT_EQ(Alpha(page.Pixel(0, 0)), 255);
    // Every first text names an existing text area and says something.
    EXPECT_EQ(record.TextEntries.size(), record.TextAreas.size());
    for (const QByteArray& entry : record.TextEntries) {
      int index = -1;
      QStringList lines;
      ASSERT_TRUE(story::CutTextEntry(entry, index, lines));
      EXPECT_TRUE(index >= 0 && index < int(record.TextAreas.size()));
      EXPECT_FALSE(lines.join(QString()).trimmed().isEmpty());
    }
    // Layout texts are black until the user picks a colour: the page under each text
    // area must be light enough to read them on.
    for (const TRect& r : record.TextAreas) {
      double light = 0;
      for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x) {
          const TColor32 c = page.Pixel(x, y);
          light += 0.299 * RedComponent(c) + 0.587 * GreenComponent(c) + 0.114 * BlueComponent(c);
        }
      EXPECT_GT(light / (r.Width() * r.Height()), 150.0) << r.Left << "," << r.Top;
    }
  }
}

// The first text of each layout, drawn as the story page draws it (the font fills the text
// area), keeps the shape of its letters: an area sized for its text widens them somewhat
// (the starter layouts up to about twice), an area shaped for another text (two lines in
// a one-line strip) turns them into flat bars at every zoom and in the saved page.
TEST(StarterContent, LayoutTextsKeepTheShapeOfTheirLetters) {
  const QStringList layouts = FilesIn(Built(content::kStoryFolder), "*.zpss");
  ASSERT_GE(layouts.size(), 6);
  for (const QString& file : layouts) {
    story::TLayoutRecord record;
    QString error;
    ASSERT_TRUE(story::ReadLayoutFile(file, record, &error)) << error.toStdString();
    for (const QByteArray& entry : record.TextEntries) {
      int index = -1;
      QStringList lines;
      ASSERT_TRUE(story::CutTextEntry(entry, index, lines));
      ASSERT_TRUE(index >= 0 && index < int(record.TextAreas.size()));
      const TRect& area = record.TextAreas[size_t(index)];
      SCOPED_TRACE(QFileInfo(file).fileName().toStdString() + ": " + lines.join('|').toStdString());
      TLayerCollection layers;
      auto* text = new story::CQelTextLayer(&layers);
      text->SetScaled(true);
      text->FLines = lines;
      text->SetLocation(FloatRect(0, 0, area.Width(), area.Height()));
      TBitmap32 fitted(area.Width(), area.Height());
      fitted.Clear(clWhite32);
      text->Paint(fitted);
      // The same lines in the same face at the same height, at the face's own width.
      const QFont own = DeviceFontFor(text->FFontName, text->FLogFont.Height, 0, 400, false);
      TBitmap32 natural(area.Width() * 4, area.Height());
      natural.Clear(clWhite32);
      DrawTextLines(natural, natural.BoundsRect(), lines, own, clBlack32, 0);
      const TRect a = InkBox(fitted), b = InkBox(natural);
      ASSERT_FALSE(a.IsEmpty());
      ASSERT_FALSE(b.IsEmpty());
      const double stretch = double(a.Width()) / b.Width();
      EXPECT_LT(stretch, 2.5);
      EXPECT_GT(stretch, 0.4);
    }
  }
}

// The help pages as the build lays them out: each page's pictures and style sheet are
// there, every picture reads back at the size the page gives it, and everything the
// page links to exists (no dangling link once installed).
TEST(HelpPages, EveryLinkOfEveryPageResolves) {
  const QString help = QStringLiteral(ZANT_BUILT_HELP_DIR "/");
  const QStringList pages = {QStringLiteral("help.html"), QStringLiteral("ZantFrameMaker HELP.html")};
  const QRegularExpression link(QStringLiteral(R"re((src|href)="([^"#:]+)")re"));
  const QRegularExpression sized(QStringLiteral(R"re(<img src="([^"]+)"[^>]*width="(\d+)" height="(\d+)")re"));
  QStringList pictures;
  for (const QString& page : pages) {
    SCOPED_TRACE(page.toStdString());
    QByteArray bytes;
    ASSERT_TRUE(ReadWholeFile(help + page, bytes));
    const QString html = QString::fromUtf8(bytes);
    EXPECT_TRUE(html.contains(QStringLiteral("<meta charset=\"utf-8\">")));
    int links = 0;
    for (auto it = link.globalMatch(html); it.hasNext(); ++links) {
      const QString target = it.next().captured(2);
      EXPECT_TRUE(QFileInfo(help + target).isFile()) << target.toStdString();
    }
    EXPECT_GE(links, 3);  // the style sheet and at least two pictures
    int images = 0;
    for (auto it = sized.globalMatch(html); it.hasNext(); ++images) {
      const QRegularExpressionMatch m = it.next();
      TBitmap32 picture;
      ASSERT_TRUE(LoadPicture(help + m.captured(1), picture).Ok) << m.captured(1).toStdString();
      EXPECT_EQ(picture.Width(), m.captured(2).toInt()) << m.captured(1).toStdString();
      EXPECT_EQ(picture.Height(), m.captured(3).toInt()) << m.captured(1).toStdString();
      pictures << m.captured(1);
    }
    EXPECT_GE(images, 2);
  }
  // Every picture the build draws is shown on a page.
  for (const QString& name : QDir(help + "images").entryList(QDir::Files))
    EXPECT_TRUE(pictures.contains("images/" + name)) << name.toStdString();
}
