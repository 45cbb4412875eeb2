#include "uTextStyles.h"

#include "uPhotoLayer.h"

namespace zant {

TTextStyle TTextStyle::LoadFrom(const TTextLayer& layer) {
  TTextStyle s;
  s.Text = layer.GetText();
  s.FontName = layer.FFontName;
  s.TextColor = layer.FTextColor;
  s.BackColor = layer.FBackColor;
  s.BorderColor = layer.FBorderColor;
  s.Shadow = layer.FShadow;
  s.ShadowColor = layer.FShadowColor;
  s.Background = layer.FBackground;
  s.BackgroundShape = layer.FBackgroundShape;
  s.Align = layer.FAlign;
  return s;
}

void TTextStyle::StoreTo(TTextLayer& layer) const {
  layer.SetText(Text);
  layer.FFontName = FontName;
  layer.FTextColor = TextColor;
  layer.FBackColor = BackColor;
  layer.FBorderColor = BorderColor;
  layer.FShadow = Shadow;
  layer.FShadowColor = ShadowColor;
  layer.FBackground = Background;
  layer.FBackgroundShape = BackgroundShape;
  layer.FAlign = Align;
}

TBalloonStyle TBalloonStyle::LoadFrom(const TBalloonLayer& layer) {
  TBalloonStyle s;
  s.Text = layer.GetText();
  s.FontName = layer.FFontName;
  s.TextColor = layer.FTextColor;
  s.BrushColor = layer.FBrushColor;
  s.PenColor = layer.FPenColor;
  s.Background = layer.FBackground;
  s.BackgroundShape = layer.FBackgroundShape;
  s.Align = layer.FAlign;
  s.TailPos = layer.FTailPos;
  return s;
}

void TBalloonStyle::StoreTo(TBalloonLayer& layer) const {
  layer.SetText(Text);
  layer.FFontName = FontName;
  layer.FTextColor = TextColor;
  layer.FBrushColor = BrushColor;
  layer.FPenColor = PenColor;
  layer.FBackground = Background;
  layer.FBackgroundShape = BackgroundShape;
  layer.FAlign = Align;
  layer.FTailPos = TailPos;
}

}  // namespace zant
