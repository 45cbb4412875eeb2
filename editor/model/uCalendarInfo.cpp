/*
 * Builds the default styles of the three calendar parts and converts a part between the renderer's
 * form and the stored form.
 */
#include "uCalendarInfo.h"

namespace zant {
namespace {
// Only the font, size and outline colour are set. Every other field keeps the struct default, so
// EraseOutline stays true and no border is drawn.
TCalendarPartInfo Part(const char* fontName, uint8_t fontSize, TColor outlineColor) {
  TCalendarPartInfo p;
  p.FontName = QString::fromUtf8(fontName);
  p.FontSize = fontSize;
  p.OutlineColor = outlineColor;
  return p;
}
}  // namespace

TCalendarPartInfo TCalendarDefaultInfo::DefaultMonthPart() { return Part("Courier New", 30, clGray); }
TCalendarPartInfo TCalendarDefaultInfo::DefaultWeekPart() { return Part("Default", 15, clSilver); }
TCalendarPartInfo TCalendarDefaultInfo::DefaultDayPart() { return Part("Comic Sans MS", 20, clGray); }

TCalendarInfo ToCalendarInfo(const TCalendarPartInfo& part) {
  return TCalendarInfo{part.EraseBk,  part.BkAlpha,  part.BgColor,      part.FontAlpha,   part.FontColor,
                       part.FontName, part.FontSize, !part.EraseOutline, part.OutlineColor};
}

// Fields map one to one except the border switch, which is negated both ways (DrawOutline true
// gives EraseOutline false), so a round trip returns the same part.
TCalendarPartInfo ToCalendarPartInfo(const TCalendarInfo& info) {
  return TCalendarPartInfo{info.EraseBk,  info.BkAlpha,  info.BgColor,      info.FontAlpha,   info.FontColor,
                           info.FontName, info.FontSize, !info.DrawOutline, info.OutlineColor};
}

}  // namespace zant
