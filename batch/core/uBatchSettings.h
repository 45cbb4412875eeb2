// Every option of the batch editor's window as it is kept in "zantbatcheditor.dat"
// between runs: read at start, written on close. Values the file cannot mean fall back
// to the defaults a first start shows.
#pragma once

#include <QString>

#include "Types.h"
#include "uBatchJob.h"

namespace zant::batch {

// What the sub-folder name holds until the user types one: a request, shown as the
// edit's placeholder, never a folder name.
inline const QString kSubFolderPrompt = QStringLiteral("폴더이름을 입력하세요.");

struct TBatchSettings {
  // SAVEPATH
  TSavePlace SavePlace = TSavePlace::Beside;
  QString PathSub = kSubFolderPrompt;
  QString PathTarget;  // empty until the user picks one
  // SAVEOPTION
  bool CheckAddString = false;
  QString AddString = QStringLiteral("변환_");
  bool CheckDeleteFile = false;
  TDupRule QuestionDuplicate = TDupRule::Ask;
  int JpegQuality = 100;
  // FORMAT
  TSaveFormat FileFormat = TSaveFormat::Jpeg;
  int FileBit = 0;
  // RESIZE
  TResizeMode ResizeWork = TResizeMode::Percent;
  int RatioValue = 100;
  QString SizePixelWidth = QStringLiteral("800");
  QString SizePixelHeight = QStringLiteral("600");
  bool SizePixelCheck = true;
  TResizeSide SizeSpecOption = TResizeSide::Long;
  QString SizeSpecValue = QStringLiteral("1000");
  TQuality ResizeQuality = TQuality::Middle;
  // ROTATE
  int RotateWork = 0;  // 0 plain, 1 by an axis
  TRotateOp RotateOption = TRotateOp::FlipVertical;
  TRotateAxis RotateComboSpecOption = TRotateAxis::Long;
  int RotateSpecOption = 0;  // 0 left, 1 right
  TQuality RotateQuality = TQuality::Middle;
  // RENAME
  TRenameMode RenameWork = TRenameMode::AddText;
  QString FrontString, BackString, ChangeSourceString, ChangeDstString;
  // SIGNATURE
  int SignatureWork = 0;
  bool OptionMake = false, OptionModel = false, OptionShutter = false, OptionAperture = false, OptionIso = false,
       OptionDateTime = false;
  int SignaturePos = 8;
  QString SignatureFontName = QStringLiteral("굴림");
  int SignatureFontColor = 833248;
  bool SignatureFontShadow = true;
  int SignatureShadowColor = 0;
  int SignatureBlendValue = 255;
  // LOGO
  bool UseLogo[4] = {false, false, false, false};
  QString LogoFileName[4];
  TRect LogoRect[4];
  int LogoAlpha[4] = {255, 255, 255, 255};
  TPoint LogoSample;  // the sample photo's size the rectangles are in pixels of; 0 x 0 unknown
  // BORDER
  TBackgroundKind BorderWork = TBackgroundKind::Border;
  bool RandomBorder = false;
  int SelectBorderIndex = 0;
  int SelectFrameIndex = 0;
  // FILTER
  TBatchFilter FilterWork = TBatchFilter::AutoLevels;

  friend bool operator==(const TBatchSettings&, const TBatchSettings&) = default;
};

// Reads the file (a missing file gives the defaults). Radio choices outside their
// range take the group's first choice (or, for the save place, quality and rotate
// choices, the default); numbers are limited to their controls' ranges; the old
// Windows default target "c:\" reads as no target.
TBatchSettings LoadBatchSettings(const QString& fileName);
// Writes every key; false (old file whole) when it cannot be written.
[[nodiscard]] bool SaveBatchSettings(const TBatchSettings& s, const QString& fileName);
// GetSystemFolder() + "zantbatcheditor.dat".
QString BatchSettingsFileName();

}  // namespace zant::batch
