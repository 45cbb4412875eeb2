// A settings record read and written through one list of keys: the written bytes keep
// the listed order and the Windows forms (decimal, 1 / 0), and what is missing or
// unreadable leaves the record's defaults.
#include <gtest/gtest.h>

#include "IniFile.h"
#include "uIniFields.h"

using namespace zant;

namespace {

struct TSample {
  int Size = 7;
  bool On = true;
  QString Name = QStringLiteral("굴림");
  int Colour = 16777215;
};

const TIniField<TSample> kSampleFields[] = {
    {"SIZE", &TSample::Size},
    {"ON", &TSample::On},
    {"NAME", &TSample::Name},
    {"COLOUR", &TSample::Colour},
};

TSample Read(const QByteArray& bytes) {
  TIniFile ini{QString()};
  ini.LoadFromBytes(bytes);
  TSample s;
  ReadIniFields(ini, QStringLiteral("S"), kSampleFields, s);
  return s;
}

}  // namespace

TEST(IniFields, WritesInListedOrderInTheWindowsForms) {
  TIniFile ini{QString()};
  TSample s;
  s.Size = -3;
  s.On = false;
  s.Name = QStringLiteral("궁서");
  WriteIniFields(ini, QStringLiteral("S"), kSampleFields, s);
  // "궁서" in CP949.
  EXPECT_EQ(ini.SaveToBytes(), QByteArray("[S]\r\nSIZE=-3\r\nON=0\r\nNAME=\xB1\xC3\xBC\xAD\r\nCOLOUR=16777215\r\n"));
  const TSample back = Read(ini.SaveToBytes());
  EXPECT_EQ(back.Size, -3);
  EXPECT_FALSE(back.On);
  EXPECT_EQ(back.Name, QStringLiteral("궁서"));
  EXPECT_EQ(back.Colour, 16777215);
}

TEST(IniFields, MissingOrUnreadableValuesKeepTheDefaults) {
  const TSample s = Read("[s]\r\nsize=abc\r\nOn=2\r\nCOLOUR=$FF\r\n");
  EXPECT_EQ(s.Size, 7);                       // not a number
  EXPECT_TRUE(s.On);                          // any number but 0
  EXPECT_EQ(s.Name, QStringLiteral("굴림"));  // missing
  EXPECT_EQ(s.Colour, 255);                   // hexadecimal as the ini reader takes it
  const TSample off = Read("[S]\r\nON=0\r\n");
  EXPECT_FALSE(off.On);
}
