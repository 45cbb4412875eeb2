// The batch window's options as values: what the save options and each job page show
// and give back, the job those values make, and the settings file's mapping onto them.
// The window's pages edit these; the worker only ever sees the job made from them.
#pragma once

#include <QString>
#include <QStringList>

#include "uBatchJob.h"
#include "uBatchSettings.h"

namespace zant::batch {

// The save options beside the list.
struct TSaveValue {
  TSavePlace Place = TSavePlace::Beside;
  QString SubFolder;  // as typed; empty until the user types a name
  QString TargetFolder;
  bool PrefixOn = false;
  QString Prefix = QStringLiteral("변환_");  // kept while the prefix box is off
  bool DeleteSource = false;
  TDupRule DupRule = TDupRule::Ask;
  int JpegQuality = 100;
};

struct TFormatValue {
  TSaveFormat Format = TSaveFormat::Jpeg;
  int BitDepth = 24;
};

// Both ways of turning are kept, whichever is on.
struct TRotateValue {
  bool ByAxis = false;
  TRotateOp PlainOp = TRotateOp::FlipVertical;
  TRotateAxis Axis = TRotateAxis::Long;
  bool AxisRight = false;  // by an axis: 90 degrees to the right rather than the left
  TQuality Quality = TQuality::Middle;
};

struct TRenameValue {
  TRenameMode Mode = TRenameMode::AddText;
  QString Front, Back, Find, Replace;
};

struct TSignatureValue {
  bool ExifMode = false;
  TSignatureFields Fields;
  QString Caption;
  TSignatureStyle Style{QStringLiteral("굴림"), 833248, 0, true, 255, 8};
};

struct TLogoValue {
  bool Use[4] = {false, false, false, false};
  QString File[4];
  TRect Rect[4];  // in pixels of the sample
  int Alpha[4] = {255, 255, 255, 255};
  TPoint Sample;  // the sample's size; 0 x 0 unknown
};

struct TBackgroundValue {
  TBackgroundKind Kind = TBackgroundKind::Border;
  bool Random = false;
  int BorderIndex = 0;  // the pickers' chosen items, as the settings file keeps them
  int FrameIndex = 0;
  // Given back by the page: each picker's chosen file and all its files.
  QString BorderFile, FrameFile;
  QStringList BorderFiles, FrameFiles;
};

struct TBatchOptions {
  TSaveValue Save;
  TFormatValue Format;
  TResizeOptions Resize;  // a width, height or side the field does not hold is -1
  TRotateValue Rotate;
  TRenameValue Rename;
  TSignatureValue Signature;
  TLogoValue Logo;
  TBackgroundValue Background;
  TBatchFilter Filter = TBatchFilter::AutoLevels;
};

// The format's extension as the format page lists it: "JPG", "BMP", "TIF", "PCX", "GIF".
QString FormatText(TSaveFormat Format);
// The bit depths the format page offers for a format, in the order of its choices.
QList<int> BitDepthChoices(TSaveFormat Format);
// What the list's destination names read from the save options; FormatExt is the
// format's extension on the format page, empty on the others.
TDestNameOptions DestNameOptions(const TSaveValue& Save, const QString& FormatExt);
// The job of Kind over Files as the options describe it (renaming never deletes: the
// renamed file is the source; its new names are the rename rule's, whatever names Files
// carried).
TBatchJob MakeJob(TBatchJobKind Kind, const TBatchFileList& Files, const TBatchOptions& o);

// The settings file's values as options: an untouched sub-folder name is the request
// the file keeps, a stored bit depth is the format's choice of that number, a logo file
// that is gone is no file. Background files are the pickers' to give.
TBatchOptions OptionsFromSettings(const TBatchSettings& s);
TBatchSettings SettingsFromOptions(const TBatchOptions& o);

}  // namespace zant::batch
