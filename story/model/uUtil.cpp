/*
 * Implements the rectangle fits, folder lookups, time-stamped names and token cutting that the
 * header lists. The three scale fits share ScaleRectBy, which leaves Left and Top where they are
 * and moves only Right and Bottom. A caller that wants the result centred therefore follows a fit
 * with CenterRectIn. CutTrimmedToken takes its result from TrimControls.
 */
#include "story/model/uUtil.h"

#include <QFileInfo>
#include <algorithm>

#include "Arith.h"
#include "Folders.h"

namespace zant::story {

namespace {

// The truncating scale both fits share: edges move from Left/Top by w f and h f.
void ScaleRectBy(TRect& R, double f) {
  const int32_t w = R.Width(), h = R.Height();
  // Example: R = (10, 20, 110, 70), so w = 100 and h = 50. Fitting into 50 x 50 gives f = min(0.5,
  // 1.0) = 0.5, so Right = 10 + 50 = 60 and Bottom = 20 + 25 = 45. Filling the same box gives f =
  // 1.0 and leaves R unchanged.
  R.Right = int32_t(Trunc(R.Left + w * f));
  R.Bottom = int32_t(Trunc(R.Top + h * f));
}

// Guards the divisions by Width and Height in the two fits.
bool HasSize(const TRect& R) { return R.Width() != 0 && R.Height() != 0; }

}  // namespace

void CenterRectIn(TRect& R, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  const int32_t w = R.Width(), h = R.Height();
  // Integer division truncates toward zero. An R 10 wide in 0..15 gets Left = 2; an R 15 wide in
  // 0..10 gets (10 - 15) / 2 = -2.
  R.Left = left + (right - left - w) / 2;
  R.Top = top + (bottom - top - h) / 2;
  R.Right = R.Left + w;
  R.Bottom = R.Top + h;
}

void ShrinkRectToFit(TRect& R, int32_t W, int32_t H) {
  // When only one side is too big, f = min(W / w, H / h) is still below 1, so this path never
  // enlarges R.
  if (W >= R.Width() && H >= R.Height()) return;
  ScaleRectToFit(R, W, H);
}

void ScaleRectToFit(TRect& R, int32_t W, int32_t H) {
  if (!HasSize(R)) return;
  ScaleRectBy(R, std::min(double(W) / R.Width(), double(H) / R.Height()));
}

void ScaleRectToFill(TRect& R, int32_t W, int32_t H) {
  if (!HasSize(R)) return;
  ScaleRectBy(R, std::max(double(W) / R.Width(), double(H) / R.Height()));
}

QString GetProgramFilesFolder() { return ProgramFolder(); }

QString GetTransferFolder() { return TempFolder(); }

QString MakeTimeStampName(const QString& ext) { return MakeTimeStampName(ext, QDateTime::currentDateTime()); }

QString MakeTimeStampName(const QString& ext, const QDateTime& time) {
  return QStringLiteral("data_") + time.toString(QStringLiteral("yyyyMMddhhmmsszzz")) + ext;
}

QString MakeFreeTimeStampPath(const QString& folder, const QString& ext, const QStringList& taken) {
  return MakeFreeTimeStampPath(folder, ext, taken, QDateTime::currentDateTime());
}

QString MakeFreeTimeStampPath(const QString& folder, const QString& ext, const QStringList& taken,
                              const QDateTime& time) {
  // The stem is made with an empty extension so that a "_n" suffix can go before ext rather than
  // after it.
  const QString stem = JoinPath(folder, MakeTimeStampName(QString(), time));
  QString path = stem + ext;
  for (int n = 1; taken.contains(path) || QFileInfo::exists(path); ++n) path = stem + QStringLiteral("_%1").arg(n) + ext;
  return path;
}

QString TrimControls(const QString& text) {
  // Everything at or below U+0020 counts here, so tabs, line breaks and NUL go as well as spaces.
  // "\t ab \n" becomes "ab", and a text made only of such characters becomes empty.
  qsizetype first = 0, last = text.size();
  while (first < last && text[first].unicode() <= 0x20) ++first;
  while (last > first && text[last - 1].unicode() <= 0x20) --last;
  return text.mid(first, last - first);
}

QString CutTrimmedToken(QString& text, const QString& separator) {
  // An empty separator is treated as not found, so the whole text becomes the token.
  const qsizetype at = separator.isEmpty() ? -1 : text.indexOf(separator, 0, Qt::CaseSensitive);
  QString token;
  if (at < 0) {
    token = text;
    text.clear();
  } else {
    token = text.left(at);
    // The separator is dropped together with the token: cutting "a , b" at "," returns "a" and
    // leaves " b".
    text.remove(0, at + separator.size());
  }
  return TrimControls(token);
}

}  // namespace zant::story
