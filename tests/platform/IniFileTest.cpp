/*
 * Tests for TIniFile, the settings reader and writer, run against an in-memory sample in the
 * Windows settings format. Loaded builds a pathless TIniFile from raw bytes, so most tests never
 * touch the disk. The reading tests check trimming, case-blind names, number parsing and CP949
 * text. The writing tests check that saving keeps line order, comments and duplicates and emits
 * only CRLF line ends. The last tests cover saving on disk, files too big to read and input that
 * is pure garbage.
 */
#include <QFile>
#include <gtest/gtest.h>
#include <memory>

#include "Cp949.h"
#include "FileUtil.h"
#include "IniFile.h"
#include "ZantTestSupport.h"

using namespace zant;

namespace {

// A settings file as the Windows programs left them, with the oddities they tolerated.
const char kSample[] =
    "; written by hand\r\n"
    "orphan=before any section\r\n"
    "[Default]\r\n"
    "  Width  =  500  \r\n"
    "Height=$1F4\n"
    "Year=0x7D9\r\n"
    "width=999\r\n"
    "Alpha=-200\r\n"
    "Big=2147483648\r\n"
    "Hex=$FFFFFFFF\r\n"
    "Word=True\r\n"
    "Empty=\r\n"
    "Zero=0\r\n"
    "Float=1.25\r\n"
    "a line without an equals sign\r\n"
    ";Hidden=1\r\n"
    "\r\n"
    "[Month]\r\n"
    "FontName=\xB1\xBC\xB8\xB2\r\n"
    "[DEFAULT]\r\n"
    "Late=7\r\n";

// An empty path gives a file bound to nothing on disk, so only LoadFromBytes fills it and only
// SaveToBytes shows the result.
std::unique_ptr<TIniFile> Loaded(const QByteArray& text) {
  auto ini = std::make_unique<TIniFile>(QString());
  ini->LoadFromBytes(text);
  return ini;
}

}  // namespace

// asString, asInteger and asBool are the results expected back from ReadString, ReadInteger and
// ReadBool for the same section and key.
struct ReadCase { const char* section; const char* key; const char* asString; int asInteger; bool asBool; };
class IniRead : public ::testing::TestWithParam<ReadCase> {};
TEST_P(IniRead, FollowsTheWindowsRules) {
  TIniFile ini{QString()};
  ini.LoadFromBytes(QByteArray(kSample));
  const ReadCase& c = GetParam();
  // The defaults "def", -1 and true differ from every real value in the sample, so an expected
  // default proves the key was not found or not parsed.
  EXPECT_EQ(ini.ReadString(c.section, c.key, "def"), QString::fromUtf8(c.asString));
  EXPECT_EQ(ini.ReadInteger(c.section, c.key, -1), c.asInteger);
  EXPECT_EQ(ini.ReadBool(c.section, c.key, true), c.asBool);
}
// Worked numbers: $1F4 is 500 in hex and 0x7D9 is 2009, while 2147483648 is 2^31, one past the
// largest int, so ReadInteger falls back to -1.
INSTANTIATE_TEST_SUITE_P(Cases, IniRead, ::testing::Values(
  ReadCase{"Default", "Width", "500", 500, true},        // trimmed; first of two wins
  ReadCase{"DEFAULT", "WIDTH", "500", 500, true},        // names without regard to case
  ReadCase{" default ", " width ", "500", 500, true},
  ReadCase{"Default", "Height", "$1F4", 500, true},      // LF alone ends a line too
  ReadCase{"Default", "Year", "0x7D9", 2009, true},
  ReadCase{"Default", "Alpha", "-200", -200, true},
  ReadCase{"Default", "Big", "2147483648", -1, true},    // out of range: default
  ReadCase{"Default", "Hex", "$FFFFFFFF", -1, true},     // hexadecimal fills 32 bits
  ReadCase{"Default", "Word", "True", -1, true},         // not a number: the defaults
  ReadCase{"Default", "Empty", "", -1, true},
  ReadCase{"Default", "Zero", "0", 0, false},
  ReadCase{"Default", "Late", "7", 7, true},             // a repeated section continues
  ReadCase{"Default", ";Hidden", "def", -1, true},       // comments are no keys
  ReadCase{"Default", "Missing", "def", -1, true},
  ReadCase{"Nowhere", "Width", "def", -1, true},
  ReadCase{"", "orphan", "def", -1, true},               // keys before any section are ignored
  ReadCase{"Month", "FontName", "굴림", -1, true}));      // CP949 text

TEST(IniFile, ListsSectionsAndKeysInFileOrder) {
  const auto iniOwned = Loaded(kSample);
  TIniFile& ini = *iniOwned;
  EXPECT_EQ(ini.ReadSections(), (QStringList{"Default", "Month"}));
  // Only the first Width is listed, not the later width. Late is appended from the second
  // [DEFAULT] header. The orphan key and the commented Hidden key are absent.
  EXPECT_EQ(ini.ReadSection("default"),
            (QStringList{"Width", "Height", "Year", "Alpha", "Big", "Hex", "Word", "Empty", "Zero", "Float", "Late"}));
  EXPECT_TRUE(ini.SectionExists("MONTH"));
  EXPECT_FALSE(ini.SectionExists(""));
  EXPECT_TRUE(ini.ValueExists("month", "fontname"));
  EXPECT_DOUBLE_EQ(ini.ReadFloat("Default", "Float", 0), 1.25);
  // Word holds True, which is not a number, so the default 0.5 comes back.
  EXPECT_DOUBLE_EQ(ini.ReadFloat("Default", "Word", 0.5), 0.5);
}

TEST(IniFile, WritesCp949WithCrlfKeepingOrderAndComments) {
  const auto iniOwned = Loaded(kSample);
  TIniFile& ini = *iniOwned;
  // The key keeps its stored spelling FontName although the call spells it FONTNAME.
  ini.WriteString("month", "FONTNAME", "바탕");  // replaces in place, keeps the stored spelling
  ini.WriteBool("Month", "EraseBk", true);
  ini.WriteBool("Month", "Outline", false);
  ini.WriteInteger("New", "Count", -3);
  // Keys written to the missing section New create it at the end of the file.
  ini.WriteString("New", "Text", "  two\r\nlines  ");
  const QByteArray saved = ini.SaveToBytes();
  const QString text = FromCp949(saved);
  // Each LF must be preceded by CR, including the bare-LF Height line from the sample.
  EXPECT_EQ(saved.count('\n'), saved.count("\r\n"));
  EXPECT_TRUE(saved.contains("FontName=\xB9\xD9\xC5\xC1\r\n"));
  // The orphan line stays ahead of the first header, a blank line is inserted before [Default],
  // and the padded Width line is rewritten as Width=500.
  EXPECT_TRUE(text.startsWith("; written by hand\r\norphan=before any section\r\n\r\n[Default]\r\nWidth=500\r\n"));
  EXPECT_TRUE(text.contains("a line without an equals sign\r\n;Hidden=1\r\n"));
  // The line break inside the written text becomes one space, and the surrounding blanks are
  // trimmed.
  EXPECT_TRUE(text.contains("EraseBk=1\r\nOutline=0\r\n\r\n[New]\r\nCount=-3\r\nText=two lines\r\n"));
  EXPECT_LT(text.indexOf("Width=500"), text.indexOf("width=999"));  // duplicates kept in place

  const auto againOwned = Loaded(saved);
  TIniFile& again = *againOwned;
  EXPECT_EQ(again.ReadSections(), (QStringList{"Default", "Month", "New"}));
  EXPECT_EQ(again.ReadString("Month", "FontName", ""), "바탕");
  EXPECT_EQ(again.ReadInteger("New", "Count", 0), -3);
  EXPECT_EQ(again.ReadSection("New"), QStringList({"Count", "Text"}));  // the line break planted no key
}

TEST(IniFile, EraseAndDeleteRemoveEveryCopy) {
  const auto iniOwned = Loaded(kSample);
  TIniFile& ini = *iniOwned;
  // Deleting by one spelling removes both Width and width.
  ini.DeleteKey("DEFAULT", "width");
  EXPECT_FALSE(ini.ValueExists("Default", "Width"));  // the later duplicate does not surface
  ini.EraseSection("month");
  EXPECT_EQ(ini.ReadSections(), QStringList{"Default"});
  // An empty section, a key containing '=' and a section containing ']' are refused, so no New or
  // S section appears.
  ini.WriteString("", "Key", "x");   // names the format cannot hold are refused
  ini.WriteString("S", "a=b", "x");
  ini.WriteString("S]", "k", "x");
  EXPECT_EQ(ini.ReadSections(), QStringList{"Default"});
}

TEST(IniFile, SavesAtomicallyOnUpdateAndOnDestruction) {
  const QString path = test::NewFolder() + "/ZantTool.ini";
  {
    TIniFile ini(path);
    EXPECT_EQ(ini.ReadString("Function", "ShowAboutWindow", "True"), "True");
    ini.WriteString("Function", "ShowAboutWindow", "False");
  }  // the destructor saves
  QByteArray bytes;
  ASSERT_TRUE(ReadWholeFile(path, bytes));
  EXPECT_EQ(bytes, QByteArray("[Function]\r\nShowAboutWindow=False\r\n"));

  TIniFile ini(path);
  EXPECT_EQ(ini.ReadString("function", "showaboutwindow", ""), "False");
  ini.WriteInteger("Function", "Count", 2);
  EXPECT_TRUE(ini.UpdateFile());
  // The second call succeeds although there is no change left to write.
  EXPECT_TRUE(ini.UpdateFile());  // nothing changed since: nothing to do
  ASSERT_TRUE(ReadWholeFile(path, bytes));
  EXPECT_TRUE(bytes.endsWith("Count=2\r\n"));
}

TEST(IniFile, FileThatCannotBeReadIsNeverReplaced) {
  const QString path = test::NewFolder() + "/huge.ini";
  QByteArray big("[S]\r\nkey=1\r\n");
  // 17 << 20 is 17,825,792 semicolons, so the file is over 17 MiB.
  big.append(QByteArray(17 << 20, ';'));
  ASSERT_TRUE(WriteFileAtomically(path, big));
  {
    TIniFile ini(path);
    EXPECT_EQ(ini.ReadInteger("S", "key", 5), 5);  // too large: reads as empty
    ini.WriteInteger("S", "key", 2);
    // The write is rejected, so the too-large file on disk keeps its exact size when checked
    // below.
    EXPECT_FALSE(ini.UpdateFile());
  }
  EXPECT_EQ(QFile(path).size(), big.size());

  // A folder that is missing: the write fails and says so.
  TIniFile lost(test::NewFolder() + "/no/such/folder/x.ini");
  lost.WriteInteger("S", "k", 1);
  EXPECT_FALSE(lost.UpdateFile());
}

TEST(IniFile, SurvivesGarbage) {
  const char garbage[] = "[\r\n]\r\n[]\r\nk=v\r\n==\r\n\xFF\xFE=\x80\r\n[a\r\nx=1";
  const auto owned = Loaded(garbage);
  TIniFile& ini = *owned;
  // The lone brackets and the empty [] are not sections. The unclosed [a still opens section a,
  // and the later x=1 belongs to it.
  EXPECT_EQ(ini.ReadSections(), QStringList{"a"});
  EXPECT_EQ(ini.ReadInteger("a", "x", 0), 1);  // the last line needs no line end
  const auto again = Loaded(ini.SaveToBytes());
  // Saving and loading again must give the same section list.
  EXPECT_EQ(again->ReadSections(), ini.ReadSections());
}
