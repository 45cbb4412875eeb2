/*
 * Reads and writes the batch window's settings record through a single key table in an INI-style
 * file. Exchange names every section and key once and calls Int, Bool, Str or Rect on an I/O
 * object. TReader replaces each field with the file's value, using the field's current value as
 * the default, and TWriter writes the field out. LoadBatchSettings reads into a default record and
 * then pulls every choice and number back into range. SaveBatchSettings writes all keys and
 * returns whether the file could be updated.
 */
#include "uBatchSettings.h"

#include <algorithm>

#include "IniFile.h"
#include "uBatchJobs.h"
#include "uFiles.h"
#include "batch/core/uRectText.h"
#include "Types.h"

namespace zant::batch {

namespace {

int InRange(int v, int lo, int hi, int fallback) { return (v < lo || v > hi) ? fallback : v; }

template <typename E>
E InRange(E v, E lo, E hi, E fallback) {
  // Compares the enumerators' numbers, so the check relies on the group's choices lying between lo
  // and hi.
  return E(InRange(int(v), int(lo), int(hi), int(fallback)));
}

// A choice kept in the file by its number.
template <typename Io, typename E>
void EnumKey(Io& io, const char* section, const char* key, E& value) {
  // Goes through an int so that one Int call serves both reading and writing. The number read is
  // cast back as it is, and LoadBatchSettings range-checks it afterwards.
  int n = int(value);
  io.Int(section, key, n);
  value = E(n);
}

// Reads and writes the same key table, so the two can never disagree on a key.
template <typename Io>
void Exchange(Io& io, TBatchSettings& s) {
  EnumKey(io, "SAVEPATH", "CHECKSELECT", s.SavePlace);
  io.Str("SAVEPATH", "PATHSUB", s.PathSub);
  io.Str("SAVEPATH", "PATHTARGET", s.PathTarget);
  io.Bool("SAVEOPTION", "CHECKADDSTRING", s.CheckAddString);
  io.Str("SAVEOPTION", "ADDSTRING", s.AddString);
  io.Bool("SAVEOPTION", "CHECKDELETEFILE", s.CheckDeleteFile);
  EnumKey(io, "SAVEOPTION", "QUESTIONDUPLICATE", s.QuestionDuplicate);
  io.Int("SAVEOPTION", "SAVEJPEGQUALITY", s.JpegQuality);
  EnumKey(io, "FORMAT", "FILEFORMAT", s.FileFormat);
  io.Int("FORMAT", "FILEBIT", s.FileBit);
  // The same key (SELECTWORK, SAVEQUALITY) appears in several sections, and only the section keeps
  // them apart.
  EnumKey(io, "RESIZE", "SELECTWORK", s.ResizeWork);
  io.Int("RESIZE", "RATIOVALUE", s.RatioValue);
  io.Str("RESIZE", "SIZEPIXELWIDTH", s.SizePixelWidth);
  io.Str("RESIZE", "SIZEPIXELHEIGHT", s.SizePixelHeight);
  io.Bool("RESIZE", "SIZEPIXELCHECK", s.SizePixelCheck);
  EnumKey(io, "RESIZE", "SIZESPECOPTION", s.SizeSpecOption);
  io.Str("RESIZE", "SIZESPECVALUE", s.SizeSpecValue);
  EnumKey(io, "RESIZE", "SAVEQUALITY", s.ResizeQuality);
  io.Int("ROTATE", "SELECTWORK", s.RotateWork);
  EnumKey(io, "ROTATE", "ROTATEOPTION", s.RotateOption);
  EnumKey(io, "ROTATE", "ROTATECOMBOSPECOPTION", s.RotateComboSpecOption);
  io.Int("ROTATE", "ROTATESPECOPTION", s.RotateSpecOption);
  EnumKey(io, "ROTATE", "SAVEQUALITY", s.RotateQuality);
  EnumKey(io, "RENAME", "SELECTWORK", s.RenameWork);
  io.Str("RENAME", "FRONTSTRING", s.FrontString);
  io.Str("RENAME", "BACKSTRING", s.BackString);
  io.Str("RENAME", "CHANGESOURCESTRING", s.ChangeSourceString);
  io.Str("RENAME", "CHANGEDSTSTRING", s.ChangeDstString);
  io.Int("SIGNATURE", "SELECTWORK", s.SignatureWork);
  io.Bool("SIGNATURE", "OPTIONMAKE", s.OptionMake);
  io.Bool("SIGNATURE", "OPTIONMODEL", s.OptionModel);
  io.Bool("SIGNATURE", "OPTIONSHUTTERSPD", s.OptionShutter);
  io.Bool("SIGNATURE", "OPTIONAPERTURE", s.OptionAperture);
  io.Bool("SIGNATURE", "OPTIONISO", s.OptionIso);
  io.Bool("SIGNATURE", "OPTIONDATETIME", s.OptionDateTime);
  io.Int("SIGNATURE", "SIGNATUREPOS", s.SignaturePos);
  io.Str("SIGNATURE", "SIGNATUREFONTNAME", s.SignatureFontName);
  io.Int("SIGNATURE", "SIGNATUREFONTCOLOR", s.SignatureFontColor);
  io.Bool("SIGNATURE", "SIGNATUREFONTSHADOW", s.SignatureFontShadow);
  io.Int("SIGNATURE", "SIGNATURESHADOWCOLOR", s.SignatureShadowColor);
  io.Int("SIGNATURE", "SIGNATUREBLENDVALUE", s.SignatureBlendValue);
  // Slot keys carry the slot number 0 to 3, for example USELOGO0 to USELOGO3.
  for (int i = 0; i < 4; ++i) io.Bool("LOGO", QStringLiteral("USELOGO%1").arg(i), s.UseLogo[i]);
  for (int i = 0; i < 4; ++i) io.Str("LOGO", QStringLiteral("LOGOFILENAME%1").arg(i), s.LogoFileName[i]);
  for (int i = 0; i < 4; ++i) io.Rect("LOGO", QStringLiteral("LOGORECT%1").arg(i), s.LogoRect[i]);
  for (int i = 0; i < 4; ++i) io.Int("LOGO", QStringLiteral("LOGOALPHA%1").arg(i), s.LogoAlpha[i]);
  // Later than the rectangles: a file without them keeps its rectangles, and the
  // photos are then their own samples.
  io.Int("LOGO", "SAMPLEWIDTH", s.LogoSample.X);
  io.Int("LOGO", "SAMPLEHEIGHT", s.LogoSample.Y);
  EnumKey(io, "BORDER", "SELECTWORK", s.BorderWork);
  io.Bool("BORDER", "RANDOMBORDER", s.RandomBorder);
  io.Int("BORDER", "SELECTBORDERINDEX", s.SelectBorderIndex);
  io.Int("BORDER", "SELECTFRAMEINDEX", s.SelectFrameIndex);
  EnumKey(io, "FILTER", "SELECTWORK", s.FilterWork);
}

struct TReader {
  const TIniFile& ini;
  // With the current value as the default, a key missing from the file leaves the field as it was,
  // which is the struct default on load.
  void Int(const QString& sec, const QString& key, int& v) { v = ini.ReadInteger(sec, key, v); }
  void Bool(const QString& sec, const QString& key, bool& v) { v = ini.ReadBool(sec, key, v); }
  void Str(const QString& sec, const QString& key, QString& v) { v = ini.ReadString(sec, key, v); }
  void Rect(const QString& sec, const QString& key, TRect& v) {
    // The rectangle goes through its text form both ways, so a missing key gives back the field's
    // own rectangle.
    v = TextToRect(ini.ReadString(sec, key, RectToText(v)));
  }
};

struct TWriter {
  TIniFile& ini;
  // The reference is non-const only to share Exchange's calls with the reader; the writer never
  // changes it.
  void Int(const QString& sec, const QString& key, int& v) { ini.WriteInteger(sec, key, v); }
  void Bool(const QString& sec, const QString& key, bool& v) { ini.WriteBool(sec, key, v); }
  void Str(const QString& sec, const QString& key, QString& v) { ini.WriteString(sec, key, v); }
  void Rect(const QString& sec, const QString& key, TRect& v) { ini.WriteString(sec, key, RectToText(v)); }
};

}  // namespace

TBatchSettings LoadBatchSettings(const QString& fileName) {
  TBatchSettings s;
  // Holds the first-start values used as fallbacks below.
  const TBatchSettings d;
  TIniFile ini(fileName);
  TReader reader{ini};
  Exchange(reader, s);
  s.SavePlace = InRange(s.SavePlace, TSavePlace::Beside, TSavePlace::Target, d.SavePlace);
  // The Windows default drive means nothing here; without a chosen target the start
  // asks for one.
  if (s.PathTarget.trimmed() == QLatin1String("c:\\") || s.PathTarget.trimmed() == QLatin1String("C:\\"))
    s.PathTarget.clear();
  s.QuestionDuplicate = InRange(s.QuestionDuplicate, TDupRule::Ask, TDupRule::Overwrite, d.QuestionDuplicate);
  s.JpegQuality = InRange(s.JpegQuality, 1, 100, d.JpegQuality);
  s.FileFormat = InRange(s.FileFormat, TSaveFormat::Jpeg, TSaveFormat::Gif, d.FileFormat);
  // Only 0 and 1 pass; OptionsFromSettings then limits the index further to the format's choices.
  s.FileBit = InRange(s.FileBit, 0, 1, d.FileBit);
  s.ResizeWork = InRange(s.ResizeWork, TResizeMode::Percent, TResizeMode::OneSide, TResizeMode::Percent);
  s.RatioValue = InRange(s.RatioValue, 1, 300, d.RatioValue);
  s.SizeSpecOption = InRange(s.SizeSpecOption, TResizeSide::Long, TResizeSide::Short, d.SizeSpecOption);
  s.ResizeQuality = InRange(s.ResizeQuality, TQuality::High, TQuality::Middle, d.ResizeQuality);
  // For these groups the fallback is the first choice rather than the default from d.
  s.RotateWork = InRange(s.RotateWork, 0, 1, 0);
  s.RotateOption = InRange(s.RotateOption, TRotateOp::FlipVertical, TRotateOp::Turn180, d.RotateOption);
  s.RotateComboSpecOption =
      InRange(s.RotateComboSpecOption, TRotateAxis::Long, TRotateAxis::Short, d.RotateComboSpecOption);
  s.RotateSpecOption = InRange(s.RotateSpecOption, 0, 1, d.RotateSpecOption);
  s.RotateQuality = InRange(s.RotateQuality, TQuality::High, TQuality::Middle, d.RotateQuality);
  s.RenameWork = InRange(s.RenameWork, TRenameMode::AddText, TRenameMode::Replace, TRenameMode::AddText);
  s.SignatureWork = InRange(s.SignatureWork, 0, 1, 0);
  s.SignaturePos = InRange(s.SignaturePos, 0, 8, d.SignaturePos);
  // Colours and blend are clamped to the nearer bound rather than replaced. For example, -5 gives
  // 0, 0x1000000 gives 0xFFFFFF, and a blend of 10 gives 50.
  s.SignatureFontColor = std::clamp(s.SignatureFontColor, 0, 0xFFFFFF);
  s.SignatureShadowColor = std::clamp(s.SignatureShadowColor, 0, 0xFFFFFF);
  s.SignatureBlendValue = std::clamp(s.SignatureBlendValue, 50, 255);
  // Replaced, not clamped: an alpha of 0 or 300 becomes 255.
  for (int i = 0; i < 4; ++i) s.LogoAlpha[i] = InRange(s.LogoAlpha[i], 1, 255, 255);
  // If either side is not positive, both sides reset to 0 x 0, the unknown size.
  if (s.LogoSample.X <= 0 || s.LogoSample.Y <= 0) s.LogoSample = TPoint{};
  s.BorderWork = InRange(s.BorderWork, TBackgroundKind::Border, TBackgroundKind::Frame, TBackgroundKind::Border);
  s.FilterWork = InRange(s.FilterWork, TBatchFilter::AutoLevels, TBatchFilter::Sepia, TBatchFilter::AutoLevels);
  return s;
}

bool SaveBatchSettings(const TBatchSettings& s, const QString& fileName) {
  TIniFile ini(fileName);
  // Exchange takes a non-const record, so the caller's const one is copied.
  TBatchSettings copy = s;
  TWriter writer{ini};
  Exchange(writer, copy);
  // The result is UpdateFile's, and the header marks it nodiscard.
  return ini.UpdateFile();
}

// The name is appended directly, with no separator added.
QString BatchSettingsFileName() { return GetSystemFolder() + QStringLiteral("zantbatcheditor.dat"); }

}  // namespace zant::batch
