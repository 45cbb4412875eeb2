/*
 * Converts between the batch window's option values, the jobs handed to the worker and the
 * settings file's flat record. MakeJob copies the save options into a TBatchJob and then only the
 * fields of the chosen kind, building the destination-name options through DestNameOptions.
 * OptionsFromSettings and SettingsFromOptions map the record both ways. The sub-folder request
 * text becomes an empty name and back, a stored bit-depth index becomes the format's bit depth and
 * back, and an empty size field travels as -1. Background file lists are not filled from the
 * settings.
 */
#include "uBatchOptions.h"

#include <QFileInfo>

namespace zant::batch {

QString FormatText(TSaveFormat Format) {
  switch (Format) {
    case TSaveFormat::Jpeg: return QStringLiteral("JPG");
    case TSaveFormat::Bmp: return QStringLiteral("BMP");
    case TSaveFormat::Tiff: return QStringLiteral("TIF");
    case TSaveFormat::Pcx: return QStringLiteral("PCX");
    case TSaveFormat::Gif: return QStringLiteral("GIF");
  }
  // Reached only by a value that matches no case; it then reads as JPG.
  return QStringLiteral("JPG");
}

// The first entry is the default choice. Jpeg offers only 24, Gif only 8, and the rest offer 24
// then 8, so an index of 1 means 8 bits only for formats with two choices.
QList<int> BitDepthChoices(TSaveFormat Format) {
  if (Format == TSaveFormat::Jpeg) return {24};
  if (Format == TSaveFormat::Gif) return {8};
  return {24, 8};
}

TDestNameOptions DestNameOptions(const TSaveValue& Save, const QString& FormatExt) {
  TDestNameOptions o;
  o.SubChecked = Save.Place == TSavePlace::SubFolder;
  o.SubFolder = Save.SubFolder;
  o.TargetChecked = Save.Place == TSavePlace::Target;
  o.TargetFolder = Save.TargetFolder;
  // A prefix that is typed but switched off stays in the options, yet the names get no prefix.
  o.Prefix = Save.PrefixOn ? Save.Prefix : QString();
  o.FormatExt = FormatExt;
  return o;
}

TBatchJob MakeJob(TBatchJobKind Kind, const TBatchFileList& Files, const TBatchOptions& o) {
  TBatchJob job;
  job.Kind = Kind;
  job.Files = Files;
  job.SavePlace = o.Save.Place;
  // Only the format job passes an extension; every other kind passes an empty one.
  job.Dest = DestNameOptions(o.Save, Kind == TBatchJobKind::Format ? FormatText(o.Format.Format) : QString());
  job.DupRule = o.Save.DupRule;
  // A rename works on the source file itself, so DeleteSource is forced false for Rename whatever
  // the option says.
  job.DeleteSource = Kind != TBatchJobKind::Rename && o.Save.DeleteSource;
  job.JpegQuality = o.Save.JpegQuality;
  switch (Kind) {
    case TBatchJobKind::Format:
      job.Format = o.Format.Format;
      job.BitDepth = o.Format.BitDepth;
      break;
    case TBatchJobKind::Resize: job.Resize = o.Resize; break;
    case TBatchJobKind::Rotate:
      job.RotateAxis = o.Rotate.ByAxis ? o.Rotate.Axis : TRotateAxis::Plain;
      // By an axis, AxisRight picks Right90 or Left90. Plain uses the stored op with the Plain
      // axis. For example, ByAxis with AxisRight false gives Axis and Left90, while ByAxis false
      // gives Plain and PlainOp whatever Axis holds.
      job.RotateOp = !o.Rotate.ByAxis ? o.Rotate.PlainOp : (o.Rotate.AxisRight ? TRotateOp::Right90 : TRotateOp::Left90);
      job.RotateQuality = o.Rotate.Quality;
      break;
    case TBatchJobKind::Signature:
      job.ExifMode = o.Signature.ExifMode;
      job.SignStyle = o.Signature.Style;
      job.Caption = o.Signature.Caption;
      job.ExifFields = o.Signature.Fields;
      break;
    case TBatchJobKind::Logo:
      // All four slots are copied, and unused ones keep their Use flag false.
      for (int i = 0; i < 4; ++i) {
        job.UseLogo[i] = o.Logo.Use[i];
        job.LogoFile[i] = o.Logo.File[i];
        job.LogoRect[i] = o.Logo.Rect[i];
        job.LogoAlpha[i] = o.Logo.Alpha[i];
      }
      job.LogoSample = o.Logo.Sample;
      break;
    case TBatchJobKind::Background: {
      const TBackgroundValue& b = o.Background;
      const bool border = b.Kind == TBackgroundKind::Border;
      job.BackgroundKind = b.Kind;
      job.RandomBorder = b.Random;
      // Only the active kind's picker is passed on: a Border job gets the border files and any
      // other kind the frame files.
      job.RandomFiles = border ? b.BorderFiles : b.FrameFiles;
      job.BackgroundFile = border ? b.BorderFile : b.FrameFile;
      break;
    }
    case TBatchJobKind::Filter: job.Filter = o.Filter; break;
    case TBatchJobKind::Rename:
      // Kept in the order front, back, find, replace.
      job.RenameTexts = {o.Rename.Front, o.Rename.Back, o.Rename.Find, o.Rename.Replace};
      // The names come from the rule as it stands, whatever changed the list's names
      // since the rule was last edited (photos added, another save place).
      job.Files.ApplyRenameRule(o.Rename.Mode, o.Rename.Front, o.Rename.Back, o.Rename.Find, o.Rename.Replace,
                                DestNameOptions(o.Save, QString()).Prefix);
      break;
  }
  return job;
}

namespace {

// A size field's number, -1 for text that is none.
int FieldNumber(const QString& text) {
  // For example, " 800 " gives 800, while "" or "abc" fails toInt and gives -1.
  bool ok = false;
  const int n = text.trimmed().toInt(&ok);
  return ok ? n : -1;
}

// The reverse of FieldNumber: any negative number, the -1 marker included, becomes empty text.
QString FieldText(int n) { return n < 0 ? QString() : QString::number(n); }

}  // namespace

TBatchOptions OptionsFromSettings(const TBatchSettings& s) {
  TBatchOptions o;
  TSaveValue& save = o.Save;
  save.Place = s.SavePlace;
  // The request text is not a folder name, so it becomes empty; SettingsFromOptions turns empty
  // back into it.
  save.SubFolder = s.PathSub == kSubFolderPrompt ? QString() : s.PathSub;
  save.TargetFolder = s.PathTarget;
  save.PrefixOn = s.CheckAddString;
  save.Prefix = s.AddString;
  save.DeleteSource = s.CheckDeleteFile;
  save.DupRule = s.QuestionDuplicate;
  save.JpegQuality = s.JpegQuality;
  o.Format.Format = s.FileFormat;
  const QList<int> bits = BitDepthChoices(s.FileFormat);
  // An index outside the format's choices falls back to choice 0. For example, FileBit 1 with Jpeg
  // ({24}) gives 24, and with Bmp ({24, 8}) gives 8.
  o.Format.BitDepth = bits.value(s.FileBit >= 0 && s.FileBit < bits.size() ? s.FileBit : 0);
  o.Resize = TResizeOptions{s.ResizeWork,
                            double(s.RatioValue),
                            FieldNumber(s.SizePixelWidth),
                            FieldNumber(s.SizePixelHeight),
                            s.SizeSpecOption,
                            FieldNumber(s.SizeSpecValue),
                            s.ResizeQuality,
                            s.SizePixelCheck};
  // RotateWork and RotateSpecOption are integers in the file; only the value 1 turns ByAxis or
  // AxisRight on.
  o.Rotate = TRotateValue{s.RotateWork == 1, s.RotateOption, s.RotateComboSpecOption, s.RotateSpecOption == 1,
                          s.RotateQuality};
  o.Rename = TRenameValue{s.RenameWork, s.FrontString, s.BackString, s.ChangeSourceString, s.ChangeDstString};
  TSignatureValue& sign = o.Signature;
  // The caption is not part of the settings, so it starts empty.
  sign.ExifMode = s.SignatureWork == 1;
  sign.Fields = TSignatureFields{s.OptionMake, s.OptionModel, s.OptionShutter, s.OptionAperture, s.OptionIso,
                                 s.OptionDateTime};
  sign.Style = TSignatureStyle{s.SignatureFontName, TColor(s.SignatureFontColor), TColor(s.SignatureShadowColor),
                               s.SignatureFontShadow, uint8_t(s.SignatureBlendValue), s.SignaturePos};
  for (int i = 0; i < 4; ++i) {
    o.Logo.Use[i] = s.UseLogo[i];
    // A logo file that no longer exists becomes an empty name, so the next save writes it empty.
    o.Logo.File[i] = QFileInfo::exists(s.LogoFileName[i]) ? s.LogoFileName[i] : QString();
    o.Logo.Rect[i] = s.LogoRect[i];
    o.Logo.Alpha[i] = s.LogoAlpha[i];
  }
  o.Logo.Sample = s.LogoSample;
  // Only the picker indices come from the file; the file names and lists stay empty.
  o.Background.Kind = s.BorderWork;
  o.Background.Random = s.RandomBorder;
  o.Background.BorderIndex = s.SelectBorderIndex;
  o.Background.FrameIndex = s.SelectFrameIndex;
  o.Filter = s.FilterWork;
  return o;
}

TBatchSettings SettingsFromOptions(const TBatchOptions& o) {
  TBatchSettings s;
  const TSaveValue& save = o.Save;
  s.SavePlace = save.Place;
  // An untouched name is kept in the file as the request, as the file has always had it.
  s.PathSub = save.SubFolder.isEmpty() ? kSubFolderPrompt : save.SubFolder;
  s.PathTarget = save.TargetFolder;
  s.CheckAddString = save.PrefixOn;
  s.AddString = save.Prefix;
  s.CheckDeleteFile = save.DeleteSource;
  s.QuestionDuplicate = save.DupRule;
  s.JpegQuality = save.JpegQuality;
  s.FileFormat = o.Format.Format;
  // indexOf gives -1 when the format does not offer BitDepth, and max turns that into 0. For
  // example, Gif with 24 stores 0.
  s.FileBit = std::max(0, int(BitDepthChoices(o.Format.Format).indexOf(o.Format.BitDepth)));
  const TResizeOptions& r = o.Resize;
  s.ResizeWork = r.Mode;
  // The conversion truncates, so 150.7 is stored as 150.
  s.RatioValue = int(r.Percent);
  s.SizePixelWidth = FieldText(r.Width);
  s.SizePixelHeight = FieldText(r.Height);
  s.SizePixelCheck = r.KeepProportions;
  s.SizeSpecOption = r.SideChoice;
  s.SizeSpecValue = FieldText(r.SideLength);
  s.ResizeQuality = r.Quality;
  s.RotateWork = o.Rotate.ByAxis ? 1 : 0;
  s.RotateOption = o.Rotate.PlainOp;
  s.RotateComboSpecOption = o.Rotate.Axis;
  s.RotateSpecOption = o.Rotate.AxisRight ? 1 : 0;
  s.RotateQuality = o.Rotate.Quality;
  s.RenameWork = o.Rename.Mode;
  s.FrontString = o.Rename.Front;
  s.BackString = o.Rename.Back;
  s.ChangeSourceString = o.Rename.Find;
  s.ChangeDstString = o.Rename.Replace;
  const TSignatureValue& sign = o.Signature;
  s.SignatureWork = sign.ExifMode ? 1 : 0;
  s.OptionMake = sign.Fields.Make;
  s.OptionModel = sign.Fields.Model;
  s.OptionShutter = sign.Fields.Shutter;
  s.OptionAperture = sign.Fields.Aperture;
  s.OptionIso = sign.Fields.Iso;
  s.OptionDateTime = sign.Fields.DateTime;
  s.SignaturePos = sign.Style.Place;
  s.SignatureFontName = sign.Style.FontName;
  // Colours and the blend value are stored as plain ints; the load limits colours to 0..0xFFFFFF
  // and blend to 50..255.
  s.SignatureFontColor = int(sign.Style.FontColor);
  s.SignatureFontShadow = sign.Style.Shadow;
  s.SignatureShadowColor = int(sign.Style.ShadowColor);
  s.SignatureBlendValue = sign.Style.Alpha;
  for (int i = 0; i < 4; ++i) {
    s.UseLogo[i] = o.Logo.Use[i];
    s.LogoFileName[i] = o.Logo.File[i];
    s.LogoRect[i] = o.Logo.Rect[i];
    s.LogoAlpha[i] = o.Logo.Alpha[i];
  }
  s.LogoSample = o.Logo.Sample;
  s.BorderWork = o.Background.Kind;
  s.RandomBorder = o.Background.Random;
  s.SelectBorderIndex = o.Background.BorderIndex;
  s.SelectFrameIndex = o.Background.FrameIndex;
  s.FilterWork = o.Filter;
  return s;
}

}  // namespace zant::batch
