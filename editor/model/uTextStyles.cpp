/*
 * Turns a text or balloon layer's looks into plain style values and back again. The fields both
 * share go through one template in each direction, and each style then copies its own extra
 * fields.
 */
#include "uTextStyles.h"

#include "uPhotoLayer.h"

namespace zant {

namespace {

// Text boxes and balloons share their words, font, colour, shape and alignment; one
// copy each way serves both styles.
template <class Style>
void LoadShared(const TTextBoxLayer& layer, Style& s) {
  // The words go through GetText and SetText rather than a field, so whatever those methods do to
  // the text applies both ways.
  s.Text = layer.GetText();
  s.FontName = layer.FFontName;
  s.TextColor = layer.FTextColor;
  s.Background = layer.FBackground;
  s.BackgroundShape = layer.FBackgroundShape;
  s.Align = layer.FAlign;
}

template <class Style>
void StoreShared(const Style& s, TTextBoxLayer& layer) {
  layer.SetText(s.Text);
  layer.FFontName = s.FontName;
  layer.FTextColor = s.TextColor;
  layer.FBackground = s.Background;
  layer.FBackgroundShape = s.BackgroundShape;
  layer.FAlign = s.Align;
}

}  // namespace

// LoadFrom starts from a default style and overwrites every one of its fields from the layer, so
// none of the struct's defaults survive.
TTextStyle TTextStyle::LoadFrom(const TTextLayer& layer) {
  TTextStyle s;
  LoadShared(layer, s);
  s.BackColor = layer.FBackColor;
  s.BorderColor = layer.FBorderColor;
  s.Shadow = layer.FShadow;
  s.ShadowColor = layer.FShadowColor;
  return s;
}

void TTextStyle::StoreTo(TTextLayer& layer) const {
  StoreShared(*this, layer);
  layer.FBackColor = BackColor;
  layer.FBorderColor = BorderColor;
  layer.FShadow = Shadow;
  layer.FShadowColor = ShadowColor;
}

// The balloon copies its own brush, pen and tail fields the same way.
TBalloonStyle TBalloonStyle::LoadFrom(const TBalloonLayer& layer) {
  TBalloonStyle s;
  LoadShared(layer, s);
  s.BrushColor = layer.FBrushColor;
  s.PenColor = layer.FPenColor;
  s.TailPos = layer.FTailPos;
  return s;
}

void TBalloonStyle::StoreTo(TBalloonLayer& layer) const {
  StoreShared(*this, layer);
  layer.FBrushColor = BrushColor;
  layer.FPenColor = PenColor;
  layer.FTailPos = TailPos;
}

}  // namespace zant
