// One run of the batch editor as a value: the job, the photos with the names they are
// written as, and every option the job reads. The window builds it from its pages and
// checks it here; the worker receives a copy and nothing else, so the window's controls
// can change while a run goes on without reaching it.
#pragma once

#include <QString>
#include <QStringList>

#include "Bitmap32.h"
#include "Types.h"
#include "uBatchFileList.h"
#include "uBatchJobs.h"

namespace zant::batch {

// The jobs by the worker's numbers (the completion texts are indexed by them).
enum class TBatchJobKind : int {
  Rename = 0,
  Format = 1,
  Resize = 2,
  Rotate = 3,
  Signature = 4,
  Logo = 5,
  Background = 6,
  Filter = 7,
};

// The job of a page 0..7 in the order of the job buttons: format, resize, rotate, rename,
// signature, logo, background, filter.
TBatchJobKind JobOfPage(int page);
// The page 0..7 of a job: the other way round.
int PageOfJob(TBatchJobKind kind);

// What to do when the file to write exists; the numbers are the duplicate choice's
// items and the settings file's QUESTIONDUPLICATE.
enum class TDupRule : int { Ask = 0, Skip = 1, Overwrite = 2 };

// What the background job lays on the photos; the numbers are the background radios'
// and the settings file's BORDER SELECTWORK.
enum class TBackgroundKind : int { Border = 0, Frame = 1 };

// The format job's target; the numbers are the format choice's items and the settings
// file's FILEFORMAT.
enum class TSaveFormat : int { Jpeg = 0, Bmp = 1, Tiff = 2, Pcx = 3, Gif = 4 };

struct TBatchJob {
  TBatchJobKind Kind = TBatchJobKind::Format;
  // The photos in list order; CheckJob gives them their destination folders.
  TBatchFileList Files;
  // Where results go. Renaming ignores it.
  TSavePlace SavePlace = TSavePlace::Beside;
  TDestNameOptions Dest;

  // ---- every job but renaming
  bool DeleteSource = false;
  TDupRule DupRule = TDupRule::Ask;
  int JpegQuality = 100;
  // ---- format
  TSaveFormat Format = TSaveFormat::Jpeg;
  int BitDepth = 24;
  // ---- resize (a width, height or side that was not a whole number is -1)
  TResizeOptions Resize;
  // ---- rotate
  TRotateOp RotateOp = TRotateOp::FlipVertical;
  TQuality RotateQuality = TQuality::Middle;
  TRotateAxis RotateAxis = TRotateAxis::Plain;
  // ---- signature
  bool ExifMode = false;
  TSignatureStyle SignStyle;
  QString Caption;
  TSignatureFields ExifFields;
  // ---- logo
  bool UseLogo[4] = {false, false, false, false};
  QString LogoFile[4];
  TRect LogoRect[4];  // in pixels of the sample photo; empty: centred at the logo's own size
  int LogoAlpha[4] = {255, 255, 255, 255};
  // The size of the sample photo the rectangles were placed on; each photo gets its logos
  // where they sit on the sample relative to it (PlaceLogo). 0 x 0: each photo is its own
  // sample.
  TPoint LogoSample;
  // ---- background
  TBackgroundKind BackgroundKind = TBackgroundKind::Border;  // a border picture or a frame file
  bool RandomBorder = false; // a pick from RandomFiles for every photo
  QString BackgroundFile;    // the chosen border picture or frame file
  QStringList RandomFiles;   // the chosen picker's files
  TBitmap32 Background;      // the border picture, loaded by CheckJob
  // ---- filter
  TBatchFilter Filter = TBatchFilter::AutoLevels;
  // ---- rename: the rule's four texts as typed (the names are in Files already)
  QStringList RenameTexts;
};

// Which field a refused job sends the user back to.
enum class TJobField { None, SubFolder, TargetFolder, PixelWidth, PixelHeight, SideLength };

struct TJobCheck {
  bool Ok = true;
  QString Message;     // what the window shows when the job is refused
  bool Error = false;  // shown as an error rather than as information
  TJobField Focus = TJobField::None;
  // The sub-folder a passed check made (it was not there before), else empty.
  QString MadeFolder;
};

// Checks the job before its worker starts and completes it where the check reads what
// the job needs: the destination names are built for the save place, the border picture
// is loaded into Background, and last, once everything else passed, the sub-folder below
// the first photo is made. In order: the list, the save place, two photos written to one
// file, the job's own options, the sub-folder. Renaming checks only its texts. A refused
// job says why in the user's words and leaves no folder behind; its destination names
// are then those it came with unless the save place was sound.
TJobCheck CheckJob(TBatchJob& job);
// A job the user stops after its check passed: the sub-folder the check made goes again
// while nothing has been written into it.
void WithdrawCheck(const TJobCheck& check);

}  // namespace zant::batch
