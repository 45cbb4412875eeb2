// TCanvasDocument's store to and from the photo's basket record: a record per layer,
// made in full before the item takes any, and the rebuild of the canvas and its layers
// from the record, telling every file that cannot be read.
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <exception>
#include <system_error>
#include <thread>

#include "Errors.h"
#include "FileUtil.h"
#include "LargeMemory.h"
#include "PictureFile.h"
#include "uBasketItem.h"
#include "uCanvasDocument.h"
#include "uCanvasDocumentShared.h"
#include "uContentClass.h"
#include "uGradient.h"
#include "uPhotoLayer.h"
#include "uWorkingCopies.h"
#include "uFiles.h"
#include "uPictureFiles.h"
#include "Bitmap32.h"

namespace zant {

namespace {

const QString kCutoutUnread = QStringLiteral("잘라낸 사진을 읽을 수 없어 보관해 둔 사진을 대신 보입니다");
const QString kMaskUnread = QStringLiteral("외곽 모양의 마스크 그림을 읽을 수 없어 외곽 모양 없이 보입니다");

// Every layer record keeps the layer's place as whole canvas pixels (rounded).
template <class Rec>
TFloatRect RecRect(const Rec& rec) {
  return TFloatRect{double(rec.Left), double(rec.Top), double(rec.Right), double(rec.Bottom)};
}

template <class Rec>
void StoreLocation(const TPositionedLayer& layer, Rec& rec) {
  const TRect r = Rounded(layer.Location());
  rec.Left = r.Left, rec.Top = r.Top, rec.Right = r.Right, rec.Bottom = r.Bottom;
}

// Photo and icon records share the look of the picture: alpha, mirroring and turn.
template <class Layer, class Rec>
void StoreLook(const Layer& layer, Rec& rec) {
  rec.Alpha = layer.FAlpha;
  rec.FlipHorz = layer.FFlipHorz;
  rec.FlipVert = layer.FFlipVert;
  rec.Angle = layer.FAngle;
}

template <class Rec, class Layer>
void LoadLook(const Rec& rec, Layer& layer) {
  layer.FAlpha = rec.Alpha;
  layer.FFlipHorz = rec.FlipHorz;
  layer.FFlipVert = rec.FlipVert;
  layer.SetAngle(rec.Angle);
}

// The file a problem line names: the program's own working copies and paint files have
// names that mean nothing to the user, so the line names the photo they belong to.
QString ToldFile(const QString& file, const QString& photo) {
  if (photo.isEmpty() || !IsAutoSaveTempFile(file)) return file;
  return photo + (LowerExt(file) == QLatin1String(".bmp") ? QStringLiteral(" (그리기)") : QStringLiteral(" (편집본)"));
}

// Text and balloon records share the text-box fields; one copy each way serves both.
template <class Rec>
void StoreTextBox(const TTextBoxLayer& layer, Rec& rec) {
  rec.Text = layer.GetText();
  rec.FontName = layer.FFontName;
  rec.TextColor = layer.FTextColor;
  rec.Italic = layer.FItalic;
  rec.Align = layer.FAlign;
  rec.Background = layer.FBackground;
  rec.BackgroundShape = uint8_t(layer.FBackgroundShape);
  rec.Escapement = layer.FEscapement;
  StoreLocation(layer, rec);
}

template <class Rec>
void LoadTextBox(const Rec& rec, TTextBoxLayer& layer) {
  layer.SetText(rec.Text);
  layer.FFontName = rec.FontName;
  layer.FTextColor = rec.TextColor;
  layer.FItalic = rec.Italic;
  layer.FAlign = uint8_t(rec.Align);
  layer.FBackground = rec.Background;
  // Kept as stored, even a number no shape has: it goes back into the record unchanged.
  layer.FBackgroundShape = TTextShape(rec.BackgroundShape);
  layer.FEscapement = rec.Escapement;
  layer.SetLocation(RecRect(rec));
}

bool SameSize(const TBitmap32& a, const TBitmap32& b) { return a.Width() == b.Width() && a.Height() == b.Height(); }

// Gives bitmap the size and fills it on the calling thread alone, for a thread that works
// beside another; a bitmap of that size already keeps its memory.
void RefillHere(TBitmap32& bitmap, int width, int height, TColor32 colour) {
  if (bitmap.Width() != width || bitmap.Height() != height) {
    bitmap.Delete();
    bitmap.SetSizeUninitialized(width, height);
  }
  bitmap.FillRect(0, 0, width, height, colour);
}

// ---- storing: one record per layer, by kind

// What a store writes into the item, all made before the item takes any of it.
struct TRecords {
  std::vector<TImageLayerRec> Photos;
  std::vector<TCalendarDefaultInfo> Calendars;
  std::vector<TIconLayerRec> Icons;
  std::vector<TTextLayerRec> Texts;
  std::vector<TBalloonLayerRec> Balloons;
  QString PaintFile;     // the painter's file to store; empty without strokes
  bool Strokes = false;  // the painter holds strokes
};

// A photo's record. Its picture goes to its working copy first; on a switch (handOver)
// the copy is only named and its place checked, since the picture is handed over and
// written later. Throws EZantError when the copy cannot be written there.
TImageLayerRec PhotoRecord(TImageLayer& layer, bool handOver) {
  if (handOver) {
    layer.NameWorkingCopy();
    // What can be seen now is told now: a folder in the copy's place, or no folder
    // to write it in. Whatever else fails while it is written is told then.
    const QFileInfo target(layer.FImageFile);
    if (!layer.FOriginal.Empty() && (target.isDir() || !QFileInfo(target.absolutePath()).isWritable()))
      throw EZantError(QStringLiteral("작업 사본을 그곳에 저장할 수 없습니다.").toStdString());
  } else if (!layer.FOriginal.Empty() && !layer.SaveWorkingCopy()) {
    throw EZantError(QStringLiteral("작업 사본을 저장할 수 없습니다.").toStdString());
  }
  TImageLayerRec rec;
  rec.OriginalFile = layer.FOriginalFile;
  rec.ImageFile = layer.FImageFile;
  rec.MaskFile = layer.FMaskFile;
  rec.CutoutFile = layer.FCutoutFile;
  StoreLocation(layer, rec);
  rec.OutlineStyle = uint8_t(layer.FOutlineStyle);
  rec.OutlineParam = layer.FOutlineParam;
  rec.Damaged = layer.FDamaged;
  StoreLook(layer, rec);
  return rec;
}

// Writes the painter's strokes to paintFile; on a switch (handOver) only checks that
// they can go there, since they are handed over and written later. Throws EZantError
// when they cannot be written.
void WritePaintFile(const TBitmap32& strokes, const QString& paintFile, bool handOver) {
  if (handOver) {
    const QFileInfo target(paintFile);
    if (target.isDir() || !QFileInfo(target.absolutePath()).isWritable())
      throw EZantError(QStringLiteral("그리기 내용을 그곳에 저장할 수 없습니다.").toStdString());
    return;
  }
  // A hand-over still waiting must not replace these strokes when its write comes.
  WorkingCopies().Discard(paintFile);
  QString why;
  if (!SaveBitmap32ByExt(strokes, paintFile, ".bmp", 0, &why))
    throw EZantError((QStringLiteral("그리기 내용을 저장할 수 없습니다. ") + why).toStdString());
}

// A wiped painter drops its file (one of this program's own), so the old strokes do not
// come back; paintFile is emptied.
void DropPaintFile(QString& paintFile) {
  if (paintFile.isEmpty()) return;
  WorkingCopies().Discard(paintFile);
  if (IsAutoSaveTempFile(paintFile)) QFile::remove(paintFile);
  paintFile.clear();
}

// A calendar's record: its settings, its picture's file and its place.
TCalendarDefaultInfo CalendarRecord(const TCalendarLayer& layer) {
  TCalendarDefaultInfo rec;
  CopyCalendarInfo(layer, rec);
  rec.FileName = layer.FCalendarFile;
  StoreLocation(layer, rec);
  return rec;
}

// An icon's record: its content file, look and place.
TIconLayerRec IconRecord(const TIconLayer& layer) {
  TIconLayerRec rec;
  rec.IconFile = layer.FIconFile;
  StoreLook(layer, rec);
  StoreLocation(layer, rec);
  return rec;
}

// A text box's record: the shared text-box fields, shadow and colours.
TTextLayerRec TextRecord(const TTextLayer& layer) {
  TTextLayerRec rec;
  StoreTextBox(layer, rec);
  rec.Shadow = layer.FShadow;
  rec.ShadowColor = layer.FShadowColor;
  rec.BackColor = layer.FBackColor;
  rec.BorderColor = layer.FBorderColor;
  return rec;
}

// A balloon's record: the shared text-box fields, colours and tail.
TBalloonLayerRec BalloonRecord(const TBalloonLayer& layer) {
  TBalloonLayerRec rec;
  StoreTextBox(layer, rec);
  rec.BrushColor = layer.FBrushColor;
  rec.PenColor = layer.FPenColor;
  rec.TailPos = layer.FTailPos;
  return rec;
}

// The item's layer records become records, kind by kind, in list order.
void GiveRecords(TBasketItem& item, const TRecords& records) {
  item.FPaintFile = records.PaintFile;
  item.ClearImageLayers();
  for (const auto& rec : records.Photos) item.AddImageLayer(item.ImageLayerCount(), rec);
  item.ClearCalendarLayers();
  for (const auto& rec : records.Calendars) item.AddCalendarLayer(item.CalendarLayerCount(), rec);
  item.ClearIconLayers();
  for (const auto& rec : records.Icons) item.AddIconLayer(item.IconLayerCount(), rec);
  item.ClearTextLayers();
  for (const auto& rec : records.Texts) item.AddTextLayer(item.TextLayerCount(), rec);
  item.ClearBalloonLayers();
  for (const auto& rec : records.Balloons) item.AddBalloonLayer(item.BalloonLayerCount(), rec);
}

}  // namespace

bool TCanvasDocument::SaveToBasketItem(TBasketItem& item, QString* error) { return StoreRecords(item, error, false); }

bool TCanvasDocument::StoreForSwitch(TBasketItem& item, QString* error) { return StoreRecords(item, error, true); }

// Makes every record first, a routine per kind, and gives them to the item only when all
// are made; on a switch (handOver) the pictures then leave their layers.
bool TCanvasDocument::StoreRecords(TBasketItem& item, QString* error, bool handOver) {
  TRecords records;
  records.PaintFile = item.FPaintFile;
  QString writing;  // the file a failure is about
  try {
    for (TImageLayer* layer : FImageLayers) {
      writing = layer->FOriginalFile;
      records.Photos.push_back(PhotoRecord(*layer, handOver));
    }
    // The paint file is written only when there is something on the painter layer. On
    // a switch the strokes are handed over as a photo's picture is: written in the
    // background and kept in memory for the way back.
    records.Strokes = !FPainterLayer->Bitmap.Empty() && HasStrokes();
    if (records.Strokes) {
      if (records.PaintFile.isEmpty())
        records.PaintFile = GetTempFolder() + MakeAutoSaveNameWithPrefix(QStringLiteral("paint"), ".bmp");
      writing = records.PaintFile;
      WritePaintFile(FPainterLayer->Bitmap, records.PaintFile, handOver);
    } else {
      DropPaintFile(records.PaintFile);
    }
    for (const TCalendarLayer* layer : FCalendarLayers) records.Calendars.push_back(CalendarRecord(*layer));
    for (const TIconLayer* layer : FIconLayers) records.Icons.push_back(IconRecord(*layer));
    for (const TTextLayer* layer : FTextLayers) records.Texts.push_back(TextRecord(*layer));
    for (const TBalloonLayer* layer : FBalloonLayers) records.Balloons.push_back(BalloonRecord(*layer));
  } catch (const std::exception& e) {
    if (error) *error = Problem(writing, UserErrorText(e));
    return false;
  }

  // Every record is made: now the item takes them.
  item.FCanvasWidth = FCanvas.Width();
  item.FCanvasHeight = FCanvas.Height();
  item.FCanvasColor = TColor(FCanvasColor);
  item.FEditorValue = FEditorValue;
  item.FZoom = FZoom;
  item.FFrameFile = HasContent() ? FContentFile : QString();
  // Without a canvas nothing of the photo is left to come back to: the photo opens
  // again from its file, as when it first entered the basket.
  if (!HasCanvas()) item.FNewPhoto = true;
  GiveRecords(item, records);
  // Only now that the records are the item's do the pictures leave their layers.
  if (handOver) {
    for (TImageLayer* layer : FImageLayers) layer->HandOverWorkingCopy();
    if (records.Strokes) {
      // The painter keeps its settings; its picture is made again by a stroke on the next photo.
      TBitmap32 painted;
      painted.SwapPixels(FPainterLayer->Bitmap);
      WorkingCopies().Keep(records.PaintFile, std::move(painted));
    }
  }
  return true;
}

void TCanvasDocument::ReleaseForSwitch() {
  SelectLayer(nullptr);
  // The canvas bitmap is kept for the next photo to reuse; the rebuild gives it the new
  // photo's size and colour, or empties it when the photo has none. The layers' pixel
  // memory is kept for the next pictures of its size (see LargeMemory.h).
  DeleteEveryLayer();
}

namespace {

// ---- rebuilding: the layers of a record, by kind

// Reads a basket record's layers back onto doc, one routine per kind, each appending to
// its kind's list. Whatever can be read is shown; every file that cannot is collected in
// Problems as "name: reason", a working file by the photo it belongs to (photoFile, the
// photo shown, unless a layer names its own). leaveHeld and partial as for
// LoadFromBasketItem.
class TRecordReader {
 public:
  TRecordReader(TCanvasDocument& doc, const QString& photoFile, bool leaveHeld, QStringList* partial)
      : FDoc(doc), FPhotoFile(photoFile), FLeaveHeld(leaveHeld), FPartial(partial) {}
  QStringList Problems;

  // Reads a photo layer's picture; a file that gives none, a damaged one and a lasso
  // cut-out that cannot be read are noted.
  void ReadPhoto(TImageLayer& layer, const QString& file);
  // The photo records on top of the photos there are.
  void Photos(const TBasketItem& item);
  // The border or frame; a file of another extension is not shown.
  void Content(const TBasketItem& item);
  // The painter's strokes, with their key colour transparent.
  void Strokes(const TBasketItem& item);
  void Calendars(const TBasketItem& item);
  void Icons(const TBasketItem& item);
  void Texts(const TBasketItem& item);
  void Balloons(const TBasketItem& item);

 private:
  void Note(const QString& file, const QString& reason, const QString& photo = {});
  // The name the user knows file by (see ToldFile).
  QString Told(const QString& file, const QString& photo) const {
    return ToldFile(file, photo.isEmpty() ? FPhotoFile : photo);
  }
  TCanvasDocument& FDoc;
  QString FPhotoFile;
  bool FLeaveHeld;
  QStringList* FPartial;
};

void TRecordReader::Note(const QString& file, const QString& reason, const QString& photo) {
  const QString line = Problem(Told(file, photo), reason);
  if (!Problems.contains(line)) Problems << line;
}

void TRecordReader::ReadPhoto(TImageLayer& layer, const QString& file) {
  TLoadFailure failure = TLoadFailure::None;
  bool damaged = false, cutoutUnread = false;
  try {
    layer.LoadFromFile(file, &damaged, FLeaveHeld, &cutoutUnread, &failure);
  } catch (const std::exception& e) {
    // No picture at all: the layer stays empty and is reported below by the kind of
    // failure, a shortage as a shortage, so nobody takes a good photo for a broken one.
    failure = LoadFailureOf(e);
  }
  // The lasso's shape is lost while its file cannot be read: the user is told, and the
  // layer keeps naming it so the record does not forget it.
  if (cutoutUnread) Note(layer.FCutoutFile, kCutoutUnread, layer.FOriginalFile);
  if (layer.FOriginal.Empty()) {
    Note(file, UnreadReason(file, failure), layer.FOriginalFile);
  } else if (damaged && FPartial) {
    const QString name = QFileInfo(Told(file, layer.FOriginalFile)).fileName();
    if (!FPartial->contains(name)) *FPartial << name;
  } else if (damaged) {
    Note(file, kDamaged, layer.FOriginalFile);
  }
}

void TRecordReader::Photos(const TBasketItem& item) {
  for (int i = 0; i < item.ImageLayerCount(); ++i) {
    TImageLayerRec rec;
    item.GetImageLayer(i, rec);
    TImageLayer* layer = FDoc.NewImageLayer();
    layer->FCutoutFile = rec.CutoutFile;
    layer->FOriginalFile = rec.OriginalFile;
    layer->FDamaged = rec.Damaged;  // its working copy reads whole
    ReadPhoto(*layer, rec.ImageFile);
    // A working copy that cannot be read keeps its name in the record, so the next store
    // does not point the record at nothing.
    if (layer->FOriginal.Empty()) layer->FImageFile = rec.ImageFile;
    layer->FMaskFile = rec.MaskFile;
    layer->SetLocation(RecRect(rec));
    layer->FOutlineStyle = TOutlineStyle(rec.OutlineStyle);
    layer->FOutlineParam = rec.OutlineParam;
    LoadLook(rec, *layer);
    layer->ApplyEdits();
    if (!layer->FUnreadMaskFile.isEmpty())
      Note(layer->FUnreadMaskFile, kMaskUnread + QStringLiteral(" (%1)").arg(layer->FUnreadMaskReason),
           layer->FOriginalFile);
  }
}

void TRecordReader::Content(const TBasketItem& item) {
  if (item.FFrameFile.isEmpty() || !FDoc.HasCanvas()) return;
  QString why;
  const QString ext = QFileInfo(item.FFrameFile).suffix().toLower();
  const bool ok =
      ext == QLatin1String("ztframe") ? FDoc.LoadFrame(item.FFrameFile, &why) : FDoc.LoadBorder(item.FFrameFile, &why);
  if (!ok) Problems << why;
}

void TRecordReader::Strokes(const TBasketItem& item) {
  if (item.FPaintFile.isEmpty() || !FDoc.HasCanvas()) return;
  // Strokes still in memory are not read from their file (a copy of them for a
  // document read beside the editor's, which hands nothing over).
  TBitmap32 strokes;
  const bool held = FLeaveHeld ? WorkingCopies().CopyOf(item.FPaintFile, strokes)
                               : WorkingCopies().Take(item.FPaintFile, strokes);
  TBitmap32& painter = FDoc.PainterLayer()->Bitmap;
  TLoadFailure failure = TLoadFailure::None;
  if (!held && !QFileInfo(item.FPaintFile).isFile()) {
    Note(item.FPaintFile, kNoFile);
  } else if ((!held && !LoadPictureFile(item.FPaintFile, strokes, nullptr, nullptr, &failure)) ||
             !SameSize(strokes, FDoc.Canvas())) {
    Note(item.FPaintFile, UnreadReason(item.FPaintFile, failure));
  } else {
    strokes.ResetAlpha(255);
    painter.SwapPixels(strokes);
  }
  painter.OuterColor = kPainterKeyColor;
  painter.DrawMode = TDrawMode::dmTransparent;
}

void TRecordReader::Calendars(const TBasketItem& item) {
  for (int i = 0; i < item.CalendarLayerCount(); ++i) {
    TCalendarDefaultInfo rec;
    item.GetCalendarLayer(i, rec);
    TCalendarLayer* layer = FDoc.NewCalendarLayer();
    layer->FInfo = rec;
    layer->FCalendarFile = rec.FileName;
    // A shortage is told as one; any other failure keeps the general words.
    const TLoadFailure failure = layer->LoadCalendarImage();
    if (layer->Bitmap.Empty())
      Note(rec.FileName, UnreadReason(rec.FileName, failure == TLoadFailure::NoMemory ? failure : TLoadFailure::None));
    layer->SetLocation(RecRect(rec));
  }
}

void TRecordReader::Icons(const TBasketItem& item) {
  for (int i = 0; i < item.IconLayerCount(); ++i) {
    TIconLayerRec rec;
    item.GetIconLayer(i, rec);
    TIconLayer* layer = FDoc.NewIconLayer();
    TLoadFailure failure = TLoadFailure::None;
    try {
      CQelImage picture;
      picture.LoadFromFile(rec.IconFile);
      picture.ToBitmap32(layer->FOriginal);
      failure = picture.Failure();
    } catch (const std::exception& e) {
      // Reported below by its kind, as every unreadable file of the record is.
      failure = LoadFailureOf(e);
    }
    if (layer->FOriginal.Empty()) Note(rec.IconFile, UnreadReason(rec.IconFile, failure));
    layer->FIconFile = rec.IconFile;
    LoadLook(rec, *layer);
    layer->SetLocation(RecRect(rec));
    layer->ApplyEdits();
  }
}

void TRecordReader::Texts(const TBasketItem& item) {
  for (int i = 0; i < item.TextLayerCount(); ++i) {
    TTextLayerRec rec;
    item.GetTextLayer(i, rec);
    TTextLayer* layer = FDoc.NewTextLayer();
    layer->FShadow = rec.Shadow;
    layer->FShadowColor = rec.ShadowColor;
    layer->FBackColor = rec.BackColor;
    layer->FBorderColor = rec.BorderColor;
    LoadTextBox(rec, *layer);
  }
}

void TRecordReader::Balloons(const TBasketItem& item) {
  for (int i = 0; i < item.BalloonLayerCount(); ++i) {
    TBalloonLayerRec rec;
    item.GetBalloonLayer(i, rec);
    TBalloonLayer* layer = FDoc.NewBalloonLayer();
    layer->FBrushColor = rec.BrushColor;
    layer->FPenColor = rec.PenColor;
    layer->FTailPos = rec.TailPos;
    LoadTextBox(rec, *layer);
  }
}

// The size a new photo will have, told by a JPEG's or PNG's header at once (as the
// photo is shown, upright); false for other files and for a header that tells none.
bool HeaderSize(const QString& fileName, int& width, int& height) {
  const QString ext = LowerExt(fileName);
  if (ext != QLatin1String(".jpg") && ext != QLatin1String(".jpeg") && ext != QLatin1String(".png")) return false;
  int32_t w = 0, h = 0;
  if (!ReadPictureSize(fileName, w, h)) return false;
  width = w, height = h;
  return true;
}

// Fills the canvas with colour at width x height on a thread of its own: split over
// more, the filling would take cores from the decode it is meant to hide behind. ready
// becomes true once it is filled; it stays false when memory or a thread is short, and
// the caller then makes it itself. The canvas is not to be touched until the thread is
// joined.
std::jthread FillAside(TBitmap32* canvas, int width, int height, TColor32 colour, bool& ready) {
  try {
    return std::jthread([canvas, width, height, colour, &ready] {
      try {
        RefillHere(*canvas, width, height, colour);
        ready = true;
      } catch (const std::exception&) {
        // No memory for it now: it is made after the decode, which tells.
      }
    });
  } catch (const std::system_error&) {
    return {};  // no thread to spare: it is made after the decode
  }
}

}  // namespace

bool TCanvasDocument::PlaceNewPhoto(const QString& fileName, TColor32 colour, const TPhotoReader& readPhoto) {
  TImageLayer* layer = NewImageLayer();
  layer->FOriginalFile = fileName;
  // The canvas is made ready at the photo's size on a thread of its own while the photo
  // decodes: the header tells that size, and otherwise the next photo of a camera has
  // the size of the one before. Filling it after the decode would add to the wait, and
  // memory fresh from the system (the first photo, or one of another size) costs about as
  // much as the decode on first touch. Nothing else touches it until the thread is joined.
  int readyWidth = FCanvas.Width(), readyHeight = FCanvas.Height();
  HeaderSize(fileName, readyWidth, readyHeight);
  bool ready = false;
  std::jthread preparing;
  if (readyWidth > 0 && readyHeight > 0) {
    // The photo's shown copy takes a block of its size after the decode; made ready
    // meanwhile when none is at hand.
    PrepareLarge(size_t(readyWidth) * size_t(readyHeight) * sizeof(TColor32));
    preparing = FillAside(&FCanvas, readyWidth, readyHeight, colour, ready);
  }
  readPhoto(*layer, fileName);
  if (preparing.joinable()) preparing.join();
  layer->FAlpha = 255;
  layer->ApplyEdits();
  const int w = layer->GetPictureWidth(), h = layer->GetPictureHeight();
  if (w <= 0 || h <= 0) {
    // A picture decoded but not shown (its shown copy met a shortage, which was told)
    // is of no use: the photo stays new and is read again next time. Kept, it would
    // hold the memory the next try needs, and the next switch would hand it over to
    // the working copies, to stay there.
    layer->FOriginal.Delete();
    return false;
  }
  ResizeCanvas(w, h, colour, ready && w == readyWidth && h == readyHeight);
  layer->SetLocation(FloatRect(TRect{0, 0, w, h}));
  return true;
}

void TCanvasDocument::MakeCanvasReady(const QString& fileName, TBasketItem& item, const TPhotoReader& readPhoto) {
  bool sized = false;
  if (item.FNewPhoto) {
    sized = PlaceNewPhoto(fileName, TColor32(item.FCanvasColor), readPhoto);
  } else if (item.FCanvasWidth > 0 && item.FCanvasHeight > 0) {
    ResizeCanvas(item.FCanvasWidth, item.FCanvasHeight, TColor32(item.FCanvasColor));
    sized = true;
  }
  if (!sized) {
    ClearCanvas();
    ClearPainter();
  }
  // A new photo that could not be read stays new, so it is read again next time.
  if (!item.FNewPhoto || sized) item.FNewPhoto = false;
}

// The canvas first, then each kind of layer in the order the record keeps them.
QStringList TCanvasDocument::LoadFromBasketItem(const QString& fileName, TBasketItem& item, bool leaveHeld,
                                                QStringList* partial) {
  TRecordReader reader(*this, fileName, leaveHeld, partial);
  QElapsedTimer ticks;
  ticks.start();
  SelectLayer(nullptr);
  // The stack takes changes again however the reading ends, a shortage included.
  struct TUpdating {
    TLayerCollection& layers;
    explicit TUpdating(TLayerCollection& l) : layers(l) { layers.BeginUpdate(); }
    ~TUpdating() { layers.EndUpdate(); }
  } updating(FLayers);
  MakeCanvasReady(fileName, item, [&reader](TImageLayer& layer, const QString& file) { reader.ReadPhoto(layer, file); });
  reader.Photos(item);
  FEditorValue = item.FEditorValue;
  SetZoom(item.FZoom);
  TGradientStyle style;
  if (item.FUseGradient && GradientStyleOf(item.FGradientStyle, style))
    PaintGradient(FCanvas, style, item.FGradientEndColor, item.FGradientStartColor);
  reader.Content(item);
  reader.Strokes(item);
  reader.Calendars(item);
  reader.Icons(item);
  reader.Texts(item);
  reader.Balloons(item);

  // The pictures of the photo left behind stay in memory for the way back (see
  // uWorkingCopies.h): of the two blocks the next photo of this size takes (its picture
  // and its shown copy) the switch frees only the second, so the first is made ready
  // now, off the user's path.
  for (const TImageLayer* layer : FImageLayers)
    if (!layer->FOriginal.Empty())
      PrepareLarge(size_t(layer->FOriginal.Width()) * size_t(layer->FOriginal.Height()) * sizeof(TColor32));
  FCurrentFile = fileName;
  FLoadTime = QString::number(ticks.elapsed()) + QStringLiteral("ms");
  RestackLayers();
  FCanvas.Changed();
  emit LayersChanged();
  emit PhotoChanged();
  return reader.Problems;
}

}  // namespace zant
