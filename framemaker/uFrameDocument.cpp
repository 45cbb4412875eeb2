/*
 * Holds the frame being edited, a skin bitmap with its settings, and moves it between files and
 * frame objects. Each opener clears the document, loads a skin (through TakeSkin, or from a frame
 * file's own bitmap), then fills the settings from DefaultSettings, from a loaded frame through
 * TakeFrame, or with a title alone, passing them through SetSettings, which clamps them.
 * ComputeGuides turns settings into the rectangles the window draws. Saving goes the other way:
 * ToFrame copies skin and settings into a frame object that writes the file.
 */
#include "uFrameDocument.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <exception>
#include <new>

#include "Errors.h"
#include "FileUtil.h"
#include "uPhotoScapeToZFrame.h"
#include "framemaker/uSkinPicture.h"
#include "Bitmap32.h"

namespace zant::framemaker {

namespace {

// Listed in TPiece order, so reordering the enum means reordering these names.
const char* const kPieceNames[kPieceCount] = {"상단좌측", "상단중앙", "상단우측", "중앙좌측",
                                              "중앙우측", "하단좌측", "하단중앙", "하단우측"};

// Keeps a value within 0 .. kMaxFrameValue: -3 becomes 0 and 6000 becomes 5000.
int32_t ClampValue(int32_t v) { return std::clamp(v, 0, kMaxFrameValue); }
TPoint ClampPoint(const TPoint& p) { return TPoint{ClampValue(p.X), ClampValue(p.Y)}; }

QString Missing(const QString& path) { return path + QStringLiteral(" 파일이 없습니다."); }

QString Unreadable(const QString& path, const QString& reason) {
  // A reason that names the file already (a read the disk refused) is said as it is, so
  // the name is not shown twice.
  if (reason.contains(QDir::toNativeSeparators(path))) return QStringLiteral("파일을 열 수 없습니다.\n") + reason;
  QString text = QStringLiteral("파일을 열 수 없습니다.\n") + path;
  if (!reason.isEmpty()) text += QStringLiteral("\n(") + reason + ')';
  return text;
}

void SetError(QString* error, const QString& text) {
  if (error) *error = text;
}

}  // namespace

QString PieceName(int piece) {
  return piece >= 0 && piece < kPieceCount ? QString::fromUtf8(kPieceNames[piece]) : QString();
}

// X is each piece's width and Y its height: top pieces hang from row 0, bottom ones rise from H,
// right ones end at W, and the middles follow their left corner. The picture area is End smaller
// than the skin on each axis, shifted by Start: a 100 x 80 skin with Start (2, 2) and End (4, 4)
// gives (2, 2)-(98, 78).
TFrameGuides ComputeGuides(int32_t W, int32_t H, const TFrameSettings& s) {
  const TPoint TL = s.Pieces[pcTopLeft], TC = s.Pieces[pcTop], TR = s.Pieces[pcTopRight], CL = s.Pieces[pcLeft],
               CR = s.Pieces[pcRight], BL = s.Pieces[pcBottomLeft], BC = s.Pieces[pcBottom],
               BR = s.Pieces[pcBottomRight];
  TFrameGuides g;
  g.Pieces[pcTopLeft] = Rect(0, 0, TL.X, TL.Y);
  g.Pieces[pcTop] = Rect(TL.X, 0, TL.X + TC.X, TC.Y);
  g.Pieces[pcTopRight] = Rect(W - TR.X, 0, W, TR.Y);
  g.Pieces[pcLeft] = Rect(0, TL.Y, CL.X, TL.Y + CL.Y);
  // The right edge is cut where the top-right corner begins, as the frame cuts it.
  g.Pieces[pcRight] = Rect(W - TR.X, TR.Y, W - TR.X + CR.X, TR.Y + CR.Y);
  g.Pieces[pcBottomLeft] = Rect(0, H - BL.Y, BL.X, H);
  g.Pieces[pcBottom] = Rect(BL.X, H - BC.Y, BL.X + BC.X, H);
  g.Pieces[pcBottomRight] = Rect(W - BR.X, H - BR.Y, W, H);
  g.PictureArea = Rect(s.Start.X, s.Start.Y, W + s.Start.X - s.End.X, H + s.Start.Y - s.End.Y);
  return g;
}

int PieceAt(const std::array<TRect, kPieceCount>& pieces, const TPoint& p) {
  for (int i = 0; i < kPieceCount; ++i)
    if (PtInRect(pieces[size_t(i)], p)) return i;
  return -1;
}

std::vector<int> PiecesOutsideSkin(int32_t width, int32_t height, const TFrameSettings& settings) {
  std::vector<int> outside;
  const TFrameGuides g = ComputeGuides(width, height, settings);
  for (int i = 0; i < kPieceCount; ++i) {
    const TRect& r = g.Pieces[size_t(i)];
    if (r.IsEmpty()) continue;  // a piece of no size cuts nothing
    // Only the skin's bounds count: with 50-wide corners on a 101-wide skin, a top middle 60 wide
    // reaches x 110 and is listed.
    if (r.Left < 0 || r.Top < 0 || r.Right > width || r.Bottom > height) outside.push_back(i);
  }
  return outside;
}

TFrameSettings DefaultSettings(int32_t width, int32_t height) {
  // Integer halves: a 101 x 75 picture gets 50 x 37 corners, leaving exactly one column and one
  // row between them for the one-pixel edges.
  const int32_t hw = width / 2, hh = height / 2;
  TFrameSettings s;
  s.Pieces[pcTopLeft] = {hw, hh};
  s.Pieces[pcTop] = {1, hh};
  s.Pieces[pcTopRight] = {hw, hh};
  s.Pieces[pcLeft] = {hw, 1};
  s.Pieces[pcRight] = {hw, 1};
  s.Pieces[pcBottomLeft] = {hw, hh};
  s.Pieces[pcBottom] = {1, hh};
  s.Pieces[pcBottomRight] = {hw, hh};
  s.Start = {2, 2};
  s.End = {4, 4};
  s.StretchMode = 0;
  return s;
}

// Clamps the document's own copy, so the caller's settings stay as given; the title is taken
// unchanged.
void TFrameDocument::SetSettings(const TFrameSettings& settings) {
  FSettings = settings;
  for (TPoint& p : FSettings.Pieces) p = ClampPoint(p);
  FSettings.Start = ClampPoint(FSettings.Start);
  FSettings.End = ClampPoint(FSettings.End);
  FSettings.StretchMode = std::clamp(FSettings.StretchMode, 0, 1);
}

// Also drops the damaged flag, so a warning about an earlier skin does not carry over to the next
// open.
void TFrameDocument::Clear() {
  FSkin.Delete();
  FSettings = TFrameSettings{};
  FSkinDamaged = false;
}

// Loads into a local bitmap and moves it into FSkin only on success, so a failed load leaves the
// skin untouched. A file that does not exist is reported as missing, one that exists but fails as
// unreadable; a loader exception becomes the unreadable message with its reason.
bool TFrameDocument::TakeSkin(const QString& pictureFile, QString* error) {
  TBitmap32 skin;
  bool damaged = false;
  try {
    // A damaged picture opens as far as it decodes, as in every program; the window warns.
    if (!LoadPictureToBitmap32(pictureFile, skin, &damaged)) {
      SetError(error, QFileInfo(pictureFile).isFile() ? Unreadable(pictureFile, QString()) : Missing(pictureFile));
      return false;
    }
  } catch (const std::exception& e) {
    SetError(error, Unreadable(pictureFile, UserErrorText(e)));
    return false;
  }
  FSkin = std::move(skin);
  FSkinDamaged = damaged;
  return true;
}

// Goes through SetSettings, so stored values out of range are clamped like the window's own.
void TFrameDocument::TakeFrame(const TPhotoWorksToZFrame& f) {
  TFrameSettings s;
  s.Title = f.FTitle;
  s.Pieces = {f.FUpLeft, f.FUpMid, f.FUpRight, f.FCtLeft, f.FCtRight, f.FBtLeft, f.FBtMid, f.FBtRight};
  s.Start = f.FPicDrawPt;
  s.End = f.FExtraSpace;
  // Any stored mode but 0 repeats the edges; the window offers just the two.
  s.StretchMode = f.FStretchMode != 0 ? 1 : 0;
  SetSettings(s);
}

bool TFrameDocument::OpenPicture(const QString& fileName, QString* error) {
  Clear();
  if (!TakeSkin(fileName, error)) return false;
  SetSettings(DefaultSettings(FSkin.Width(), FSkin.Height()));
  return true;
}

bool TFrameDocument::OpenPhotoWorks(const QString& fileName, QString* error) {
  Clear();
  TPhotoWorksToZFrame frame;
  if (!frame.LoadIniFile(fileName)) {
    SetError(error, Missing(QFileInfo(fileName).isFile() ? frame.FBmpPath : fileName));
    return false;
  }
  if (!TakeSkin(frame.FBmpPath, error)) return false;
  TakeFrame(frame);
  return true;
}

bool TFrameDocument::OpenPhotoScape(const QString& fileName, QString* error) {
  Clear();
  TPhotoScapeToZFrame frame;
  QString refused;
  try {
    if (!frame.LoadPsiFile(fileName, &refused)) {
      // A non-empty refused holds the path turned away for leaving the frame's folder; an empty
      // one means the description or its picture was not found.
      if (!refused.isEmpty())
        SetError(error, QStringLiteral("액자 이미지의 경로가 액자 파일이 있는 폴더를 벗어나므로 열지 않습니다.\n") + refused);
      else
        SetError(error, Missing(QFileInfo(fileName).isFile() ? frame.FBmpPath : fileName));
      return false;
    }
  } catch (const std::exception& e) {
    SetError(error, Unreadable(fileName, UserErrorText(e)));
    return false;
  }
  if (!TakeSkin(frame.FBmpPath, error)) return false;
  TFrameSettings s;
  s.Title = frame.FTitle;  // the sizes are the user's to set
  SetSettings(s);
  return true;
}

bool TFrameDocument::OpenZTFrame(const QString& fileName, QString* error) {
  Clear();
  TPhotoWorksToZFrame frame;
  try {
    if (!frame.LoadFromZTFrame(fileName)) {
      SetError(error, Unreadable(fileName, QStringLiteral("액자 파일을 읽을 수 없습니다.")));
      return false;
    }
  } catch (const std::exception& e) {
    SetError(error, Unreadable(fileName, UserErrorText(e)));
    return false;
  }
  // A skinless frame would give a document that counts as empty, so it is refused with its own
  // message.
  if (frame.FFrameBitmap.Empty()) {
    SetError(error, Unreadable(fileName, QStringLiteral("액자 이미지가 없습니다.")));
    return false;
  }
  FSkin = frame.FFrameBitmap;
  FSkin.ResetAlpha(255);
  TakeFrame(frame);
  return true;
}

TPhotoWorksToZFrame TFrameDocument::ToFrame() const {
  TPhotoWorksToZFrame f;
  f.FLoaded = true;
  f.FTitle = FSettings.Title;
  f.FFrameBitmap = FSkin;
  const auto& p = FSettings.Pieces;
  f.FUpLeft = p[pcTopLeft];
  f.FUpMid = p[pcTop];
  f.FUpRight = p[pcTopRight];
  f.FCtLeft = p[pcLeft];
  f.FCtRight = p[pcRight];
  f.FBtLeft = p[pcBottomLeft];
  f.FBtMid = p[pcBottom];
  f.FBtRight = p[pcBottomRight];
  f.FPicDrawPt = FSettings.Start;
  f.FExtraSpace = FSettings.End;
  f.FStretchMode = FSettings.StretchMode;
  return f;
}

bool TFrameDocument::SaveFrameFile(const QString& fileName, QString* error) const {
  if (Empty()) {
    SetError(error, QStringLiteral("편집화면에 액자가 없습니다."));
    return false;
  }
  try {
    TPhotoWorksToZFrame frame = ToFrame();  // a copy of the skin
    return frame.SaveToZTFrameFile(fileName, error);
  } catch (const std::bad_alloc&) {
    SetError(error, WriteErrorText(ENOMEM, fileName));
  }
  return false;
}

}  // namespace zant::framemaker
