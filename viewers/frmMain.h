// The page-turning album viewer's window: two photos side by side form an open book, and
// a page turns in perspective every few seconds or on the menu's command. Start-up, the
// album, the music and the timer come from TAlbumForm.
#pragma once

#include "Bitmap32.h"
#include "ProjectiveTransform.h"
#include "uAlbumForm.h"

class QRadioButton;
class QTimer;

namespace zant {
class TBitmapLayer;
class TImgView32;
}  // namespace zant

namespace zant::viewers {

// The book's size and place for a view of the given size.
struct TBookGeometry {
  int W = 0;     // book width
  int H = 0;     // page height
  int Half = 0;  // W div 2: the width of a page
  int Lift = 0;  // Round(W * 0.18 / 2): how far a turning page may rise above the book
  int Left = 0;
  int Top = 0;
  friend bool operator==(const TBookGeometry&, const TBookGeometry&) = default;
};
TBookGeometry BookGeometry(int viewWidth, int viewHeight);

// One step t (degrees / 2 of the turn, 0..90 in steps of 3) of a turn: how far the
// page's outer edge lies from the spine (c) and how far it has risen (s).
struct TTurnStep {
  int c = 0;
  int s = 0;
};
TTurnStep TurnStep(int t, int half);

class TMainForm : public TAlbumForm {
  Q_OBJECT
 public:
  explicit TMainForm(const QString& programPath, QWidget* parent = nullptr);
  ~TMainForm() override;

  // The book's size and place in the view.
  TBookGeometry Book() const { return {FBookWidth, FPageHeight, FHalf, FLift, FBookLeft, FBookTop}; }
  // The page a photo file makes, fitted or filled as the menu bar chooses; white where the
  // file is missing or cannot be read. False when the photo found no memory to be read
  // or drawn: its page is white too. No memory for the page itself throws std::bad_alloc,
  // the bitmap left empty.
  bool LoadPage(const QString& file, TBitmap32& bitmap);
  // The pages of the spread last loaded.
  const TBitmap32& LeftPage() const { return FLeftPage; }
  const TBitmap32& RightPage() const { return FRightPage; }
  // What a layer of the book shows now (empty before the book is set up).
  enum class TBookLayer { LeftPage, RightPage, LeftTurn, RightTurn };
  const TBitmap32& LayerPicture(TBookLayer layer) const;
  bool Turning() const { return FTurning; }

 protected:
  void SetupViewer() override;
  void LoadingEnded() override;
  void AlbumLoaded() override;
  void AdvanceStep() override;
  void QuitRequested() override;
  bool CanCloseNow() override { return !FTurning; }

 private:
  void SetupBook();
  // The pages of the spread that opens at photo index into left and right, as LoadPage
  // makes them; false when a photo found no memory (its page white). Throws
  // std::bad_alloc when the pages themselves find none.
  bool MakeSpread(int index, TBitmap32& left, TBitmap32& right);
  void TransformPage(TBitmapLayer* destination, const TBitmap32& source);
  void ApplyCorners(const TFloatRect& sourceRect);
  void SetTurnCornersFlat();
  void SetTurnCornersSpineRight();
  void SetTurnCornersSpineLeft();
  // A turn to the next or the previous spread; byHand: the user asked for it (a shortage
  // is then told each time, not only once).
  void TurnForward(bool byHand);
  void TurnBack(bool byHand);
  void UpdatePlayInfo();
  void imgNextClick();
  void imgPreviousClick();
  void imgPlayClick();
  void imgStopClick();
  // A turn's animation: StartTurn sets it going, TurnFrame draws each frame on the turn
  // timer, EndTurn stops it (at the last frame, or at the next one once quitting).
  void StartTurn(bool forward);
  void TurnFrame();
  void EndTurn();

  QWidget* pnlClientBack;
  TImgView32* imgView;
  QLabel* lblInfo;
  QRadioButton* rbtnImageFull;
  QRadioButton* rbtnPaperFull;

  bool FQuit = false;
  int FBookWidth = 0;
  int FPageHeight = 0;
  int FHalf = 0;
  int FLift = 0;
  int FBookLeft = 0;
  int FBookTop = 0;
  int FX0 = 0, FY0 = 0, FX1 = 0, FY1 = 0, FX2 = 0, FY2 = 0, FX3 = 0, FY3 = 0;
  TBitmap32 FLeftPage;
  TBitmap32 FRightPage;
  TBitmap32 FTurnFromLeft;
  TBitmap32 FTurnFromRight;
  TBitmapLayer* FLeftPageLayer = nullptr;
  TBitmapLayer* FRightPageLayer = nullptr;
  TBitmapLayer* FLeftTurnLayer = nullptr;
  TBitmapLayer* FRightTurnLayer = nullptr;
  TProjectiveTransformation FTransformation;
  bool FTurning = false;
  QTimer* FTurnTimer = nullptr;
  bool FTurnForward = true;     // the turn running goes to the next spread
  bool FTurnSecondHalf = false;  // the new page is unfolding from the spine
  int FTurnT = 0;               // the angle step of the next frame
  bool FTimedTurn = false;      // the slide timer started the turn and runs again after it
};

}  // namespace zant::viewers
