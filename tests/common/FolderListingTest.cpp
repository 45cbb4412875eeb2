// The suite's one folder listing: the order a folder of photos shows in, the same through
// every listing routine, and no program listing a folder on its own.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include "ZantTestSupport.h"
#include "uFiles.h"

using namespace zant;

namespace {

void Touch(const QString& path) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
}

QStringList Names(const QStringList& paths) {
  QStringList names;
  for (const QString& path : paths) names << path.mid(path.lastIndexOf('/') + 1);
  return names;
}

struct LessCase {
  const char* before;
  const char* after;
};

// Each pair in the order a user expects; FileNameLess must agree one way and refuse the other.
TEST(FileNameOrder, ReadsNumbersAsNumbersAndIgnoresLetterCase) {
  const LessCase cases[] = {
      {"IMG_2.jpg", "IMG_10.jpg"},    {"img_9.jpg", "IMG_10.jpg"},        {"a.JPG", "IMG_2.jpg"},
      {"a.jpg", "B.jpg"},             {"B.jpg", "b.jpg"},                 // same letters: exact spelling
      {"IMG_001.jpg", "IMG_1.jpg"},   {"IMG_1.jpg", "IMG_1a.jpg"},        {"x.jpg", "x1.jpg"},
      {"2020.jpg", "a.jpg"},          {"_x.jpg", "a.jpg"},                {"z.jpg", "가을.jpg"},
      {"가을.jpg", "나무.jpg"},       {"나무 2.jpg", "나무 10.jpg"},      {"사과.jpg", "사진.jpg"},
      {"p99999999999999999999.jpg", "p100000000000000000000.jpg"},  // beyond any integer type
      {"photo.jpg", "photo1.jpg"},
  };
  for (const LessCase& c : cases) {
    const QString a = QString::fromUtf8(c.before), b = QString::fromUtf8(c.after);
    EXPECT_TRUE(FileNameLess(a, b)) << c.before << " < " << c.after;
    EXPECT_FALSE(FileNameLess(b, a)) << c.after << " !< " << c.before;
  }
  EXPECT_FALSE(FileNameLess("same.jpg", "same.jpg"));
}

// A Hangul name a camera or another system stored decomposed sorts where its composed
// spelling does, not before every Latin name.
TEST(FileNameOrder, DecomposedHangulSortsWithComposed) {
  const QString decomposed = QStringLiteral("사과.jpg").normalized(QString::NormalizationForm_D);
  ASSERT_NE(decomposed, QStringLiteral("사과.jpg"));
  EXPECT_TRUE(FileNameLess(QStringLiteral("z.jpg"), decomposed));
  EXPECT_TRUE(FileNameLess(QStringLiteral("나무.jpg"), decomposed));
  EXPECT_TRUE(FileNameLess(decomposed, QStringLiteral("사진.jpg")));
}

TEST(FolderListing, EveryRoutineListsAFolderInTheSameOrder) {
  const QString dir = test::NewFolder("order");
  const QStringList expected{"2020.jpg",  "_x.jpg",     "a.JPG",      "B.jpg",      "b.jpg",
                             "IMG_001.jpg", "img_1.jpg", "IMG_2.jpg",  "IMG_10.jpg", "가을.jpg",
                             "나무 2.jpg", "나무 10.jpg", "사진.jpg"};
  // Made in an order of their own, so no listing can pass by keeping the creation order.
  for (qsizetype i = expected.size() - 1; i >= 0; i -= 2) Touch(dir + "/" + expected[i]);
  for (qsizetype i = expected.size() - 2; i >= 0; i -= 2) Touch(dir + "/" + expected[i]);
  Touch(dir + "/notes.txt");

  EXPECT_EQ(Names(ListFolder(dir, {"*.jpg"}, QDir::Files)), expected);
  QStringList listed;
  ListFiles(true, listed, dir, "*.jpg");
  EXPECT_EQ(Names(listed), expected);
  FindFiles(listed, dir, ".jpg");
  EXPECT_EQ(Names(listed), expected);
  EXPECT_EQ(listed.first(), dir + "/2020.jpg");  // folder + name
  FindFiles(listed, dir + "/", " .txt ; .JPG");
  EXPECT_EQ(listed.size(), expected.size() + 1);
  EXPECT_EQ(Names(listed).indexOf("notes.txt"), expected.indexOf("IMG_10.jpg") + 1);
}

TEST(FolderListing, KindsMasksAndWhatIsNeverListed) {
  const QString dir = test::NewFolder("kinds");
  for (const char* name : {"b.jpg", ".hidden.jpg", "a.png", "c.Jpeg", ".b.jpg.zant-tmp-Ab12Cd"})
    Touch(dir + "/" + name);
  ASSERT_TRUE(QDir(dir).mkdir("folder.jpg"));

  EXPECT_EQ(Names(ListFolder(dir, {"*.jpg"}, QDir::Files)), QStringList{"b.jpg"});
  EXPECT_EQ(Names(ListFolder(dir, {"*.jpg"}, QDir::Files | QDir::Hidden)), (QStringList{".hidden.jpg", "b.jpg"}));
  EXPECT_EQ(Names(ListFolder(dir, {"*.jpg"}, QDir::AllEntries | QDir::Hidden)),
            (QStringList{".hidden.jpg", "b.jpg", "folder.jpg"}));
  EXPECT_EQ(Names(ListFolder(dir, ExtensionMasks({".png", ".jpeg"}), QDir::Files)), (QStringList{"a.png", "c.Jpeg"}));
  EXPECT_EQ(Names(ListFolder(dir, {}, QDir::Files)), (QStringList{"a.png", "b.jpg", "c.Jpeg"}));
  // A save in progress or cut short is never a file of the folder.
  EXPECT_EQ(Names(ListFolder(dir, {}, QDir::Files | QDir::Hidden)),
            (QStringList{".hidden.jpg", "a.png", "b.jpg", "c.Jpeg"}));
  EXPECT_TRUE(ListFolder(QString(), {"*"}, QDir::AllEntries).isEmpty());  // never the working folder
  EXPECT_TRUE(ListFolder(dir + "/missing", {"*"}, QDir::AllEntries).isEmpty());

  QStringList kept{"kept"};
  FindFiles(kept, QString(), ".jpg");
  EXPECT_EQ(kept, QStringList{"kept"});
  FindFiles(kept, dir, " ; ");
  EXPECT_TRUE(kept.isEmpty());
}

// Every listing a user sees goes through ListFolder: a program that lists a folder with
// QDir on its own brings its own order back. The platform's one lookup of a name without
// regard to case and copying a tree are no listings and stay where they are.
TEST(FolderListing, NoProgramListsAFolderOnItsOwn) {
  const QString root = QDir::cleanPath(test::DataPath("../.."));
  ASSERT_TRUE(QFileInfo::exists(root + "/common/uFiles.cpp")) << root.toStdString();
  const QStringList allowed{
      "common/uFiles.cpp",                 // the listing itself
      "platform/FileUtil.cpp",             // EntriesIgnoringCase: the one lookup ignoring case
      "platform/Folders.cpp",              // copying a folder tree
  };
  QStringList offenders;
  for (const char* folder : {"platform", "common", "effects", "editor", "story", "batch", "attach", "framemaker",
                             "movie", "swf", "viewers", "tools"}) {
    QDirIterator it(root + "/" + folder, {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      const QString relative = path.mid(root.size() + 1);
      if (allowed.contains(relative)) continue;
      QFile f(path);
      ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
      const QString text = QString::fromUtf8(f.readAll());
      for (const char* call : {"entryList(", "entryInfoList(", "QDirIterator", "directory_iterator"})
        if (text.contains(QLatin1String(call))) offenders << relative + ": " + call;
    }
  }
  EXPECT_TRUE(offenders.isEmpty()) << offenders.join('\n').toStdString();
}

}  // namespace
