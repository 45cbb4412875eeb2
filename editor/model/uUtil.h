// The editor's everyday helpers: fitting rectangles into views and canvases, the suite's
// folders, the automatic file-name rule, small text and path helpers, a folder listing,
// the program's version text, and loading or saving a picture by its file extension.
// Stateless; other programs of the suite call the same routines.
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <QTime>
#include <vector>

#include "Bitmap32.h"
#include "Types.h"

namespace zant {

// ---- rectangles (reversed edges count by their absolute width and height)
int32_t RectWidth(const TRect& R);
int32_t RectHeight(const TRect& R);
// Scales R down (never up) to fit W x H, keeping Left/Top and the aspect ratio.
void ShrinkRectToFit(TRect& R, int32_t W, int32_t H);
// Scales R up or down until it touches W or H, keeping Left/Top and the aspect ratio.
void ScaleRectToFit(TRect& R, int32_t W, int32_t H);
// Moves R (size kept) to the centre of Outer; a larger R gets a negative offset.
void CenterRectIn(TRect& R, const TRect& Outer);
// Vertices of a regular polygon (Corners points) or star (2 * Corners points, inner
// radius half the outer) inscribed in R, first vertex at 54 degrees.
std::vector<TPoint> MakeStarPoints(bool Star, int Corners, const TRect& R);

// ---- folders, each ending with "/" (ForceFolder comes from the platform's Folders.h)
QString GetSystemFolder();       // settings files
QString GetCommonFilesFolder();  // shared content ("_ZANTTOOLS_/...")
QString GetTempFolder();         // working copies
QString GetMyDocumentsFolder();
QString GetWorkFolder();         // where work files go: the documents folder

// ---- names, text and files
// "ZantSave_" + hhmmss + zzz + Ext from the local time of day (or the given time).
QString MakeAutoSaveName(const QString& Ext);
QString MakeAutoSaveName(const QString& Ext, const QTime& Time);
// "ZantSave_" + Prefix + "_" + hhmmsszzz + Ext.
QString MakeAutoSaveNameWithPrefix(const QString& Prefix, const QString& Ext);
QString MakeAutoSaveNameWithPrefix(const QString& Prefix, const QString& Ext, const QTime& Time);
QString MakeAutoSaveJpgName();
// A working copy of the suite: directly in GetTempFolder() (exact spelling) and with
// "ZantSave_" in its name.
bool IsAutoSaveTempFile(const QString& FileName);
// Copies Src over Dst (replaced atomically); true on success.
bool CopyFileOverwrite(const QString& Src, const QString& Dst);
// Appends Folder + name of every entry of Folder matching Mask (letter case ignored;
// sub-folders and hidden entries too, no descent), sorted by name.
void ListFiles(bool Clear, QStringList& List, const QString& Folder, const QString& Mask);
// Every Old in S replaced by New, left to right; inserted text is not searched again.
QString ReplaceAll(const QString& S, const QString& Old, const QString& New);
// Folder + "/" + Name with every "//" of the result made "/".
QString JoinPath(const QString& Folder, const QString& Name);
// "major.minor.release.build" of the running program's own file; "" for any other file.
QString GetFileVersionText(const QString& FileName);
// The colour (system colours resolved) as "RRGGBB", upper case.
QString ColorToHtmlHex(TColor Color);

// ---- pictures
// Empties Bitmap, then loads FileName: ".jpg" (letter case ignored) through LoadJPEG,
// whose errors reach the caller; anything else, ".jpeg" included, through the picture
// file readers, failing quietly. Pictures arrive opaque with alpha 0 (callers that blend
// set 255); see-through parts of PNG and TGA pictures are composited over white. True
// when Bitmap is not empty afterwards.
bool LoadPictureFile(const QString& FileName, TBitmap32& Bitmap);
// Saves Bitmap (alpha dropped) in the format that Ext names exactly: ".jpg" (quality
// 80), ".bmp", ".gif", ".tif", ".pcx", ".png", ".wbmp", ".pdf" (one JPEG page, quality
// 100). The file is replaced atomically; false, with the old file untouched, for an
// empty bitmap, another Ext or a failed write.
bool SaveBitmap32ByExt(const TBitmap32& Bitmap, const QString& FileName, const QString& Ext);
// The same for a QImage.
bool SaveBitmapByExt(const QImage& Bitmap, const QString& FileName, const QString& Ext);
// SaveJPEG at quality 100; false for an empty bitmap. Codec errors reach the caller.
bool SaveJPEGFile(const QString& FileName, const TBitmap32& Bitmap);
// Dst becomes an opaque 24-bit picture of Src (alpha dropped); false for an empty Src.
bool Bitmap32ToBitmap(const TBitmap32& Src, QImage& Dst);

// ---- camera data
// The one-line stamp of a photo's camera data: "Model | DateTimeOriginal | ISO", with
// " | " + the shutter speed when the photo has one. Without an EXIF block (or file) Text
// is left as it was.
void GetExifSummary(const QString& FileName, QString& Text);

}  // namespace zant
