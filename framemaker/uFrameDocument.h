// The frame being made in the frame maker: the skin picture, the title, the sizes of the
// eight pieces, where the photo hole starts and how much margin it leaves, and whether
// the edges stretch or repeat. The main window shows it in its spin edits and guides;
// opening fills it from a picture or another frame, saving turns it into a frame file.
// No widgets, so tests drive it alone.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

#include "Bitmap32.h"
#include "Types.h"
#include "uPhotoWorksToZFrame.h"

namespace zant::framemaker {

// The eight pieces in the order the frame draws them and the guides show them.
enum TPiece { pcTopLeft, pcTop, pcTopRight, pcLeft, pcRight, pcBottomLeft, pcBottom, pcBottomRight };
constexpr int kPieceCount = 8;
// The range of every size and position the window lets the user set.
constexpr int32_t kMaxFrameValue = 5000;

// The Korean name of a piece as the window's status bar and warnings say it ("상단좌측").
QString PieceName(int piece);

// What the guides show on a W x H skin, in picture coordinates (right and bottom
// exclusive): the eight pieces where the frame cuts them from the skin, and the photo
// area, which is the hole the frame would leave if rendered at the skin's own size.
struct TFrameGuides {
  std::array<TRect, kPieceCount> Pieces{};
  TRect PictureArea;
};

struct TFrameSettings {
  QString Title;
  std::array<TPoint, kPieceCount> Pieces{};  // X = width, Y = height
  TPoint Start;      // top-left of the photo hole
  TPoint End;        // total horizontal and vertical margin of the hole
  int32_t StretchMode = 0;  // 0 stretches the edges, 1 repeats them
  friend bool operator==(const TFrameSettings&, const TFrameSettings&) = default;
};

// The guide rectangles of settings on a width x height skin.
TFrameGuides ComputeGuides(int32_t width, int32_t height, const TFrameSettings& settings);
// The first piece (in drawing order) whose rectangle holds p, right and bottom edges
// excluded; -1 when none does.
int PieceAt(const std::array<TRect, kPieceCount>& pieces, const TPoint& p);
// The pieces whose rectangle reaches outside a width x height skin: the frame would cut
// them from pixels the skin does not have.
std::vector<int> PiecesOutsideSkin(int32_t width, int32_t height, const TFrameSettings& settings);
// The settings a fresh picture starts with: corners of half its size, one-pixel edges,
// the hole from (2, 2) with a margin of (4, 4), stretched edges, no title.
TFrameSettings DefaultSettings(int32_t width, int32_t height);

class TFrameDocument {
 public:
  bool Empty() const { return FSkin.Empty(); }
  const TBitmap32& Skin() const { return FSkin; }
  const TFrameSettings& Settings() const { return FSettings; }
  // Values outside 0 .. kMaxFrameValue (the stretch mode outside 0 .. 1) are clamped,
  // as the window's controls can show no others.
  void SetSettings(const TFrameSettings& settings);
  TFrameGuides Guides() const { return ComputeGuides(FSkin.Width(), FSkin.Height(), FSettings); }

  // No skin, every value 0, no title.
  void Clear();
  // The skin came from a damaged picture, read as far as it decodes (the rest grey): the
  // window warns of it.
  bool SkinDamaged() const { return FSkinDamaged; }

  // Each opener starts from a cleared document. False with *error set to a sentence
  // for the user when nothing could be opened (the document then stays cleared).
  // A picture of any readable format, with DefaultSettings.
  [[nodiscard]] bool OpenPicture(const QString& fileName, QString* error);
  // A frame of the other programs: PhotoWorks ".ini" with its ".bmp" (every value taken
  // over) or a ".psi" with its picture (the title taken over, every size 0).
  [[nodiscard]] bool OpenPhotoWorks(const QString& fileName, QString* error);
  [[nodiscard]] bool OpenPhotoScape(const QString& fileName, QString* error);
  // One of the suite's own frame files, skin and values as stored.
  [[nodiscard]] bool OpenZTFrame(const QString& fileName, QString* error);

  // The frame object the settings and skin make (loaded, skin held directly).
  TPhotoWorksToZFrame ToFrame() const;
  // Writes the frame file (replaced atomically); false when empty or the write fails,
  // with *error (when given) saying why as every save does.
  [[nodiscard]] bool SaveFrameFile(const QString& fileName, QString* error = nullptr) const;

 private:
  [[nodiscard]] bool TakeSkin(const QString& pictureFile, QString* error);
  void TakeFrame(const TPhotoWorksToZFrame& frame);

  TBitmap32 FSkin;
  TFrameSettings FSettings;
  bool FSkinDamaged = false;
};

}  // namespace zant::framemaker
