// The soft round brush of the warping window: how strongly a point at a given distance
// from the brush centre is pushed, and the layer that marks the brush on the view.
#pragma once

#include "Layers.h"

namespace zant {

// Brush strength settings; setters clamp to their ranges.
class TGenericBrush {
 public:
  float Pressure() const { return FPressure; }
  float Pinch() const { return FPinch; }
  float Feather() const { return FFeather; }
  void SetPressure(float value);  // 0..1
  void SetPinch(float value);     // -1..1
  void SetFeather(float value);   // 0..1
  // 0..1 at offset (x, y) from the centre in units of the radius, in single precision.
  float Weight(float x, float y) const;

 private:
  float FPressure = 1.0f;
  float FPinch = 0.0f;
  float FFeather = 0.0f;
};

float FeatherWeight(float feather, float r);
float PinchWeight(float pinch, float r);

// Marks the brush on a view (view coordinates); paints nothing itself, but asks for the
// square it covers to be repainted when it moves or changes size.
class TBrushLayer : public TPositionedLayer {
 public:
  explicit TBrushLayer(TLayerCollection* owner);
  int X() const { return FX; }
  int Y() const { return FY; }
  int Radius() const { return FRadius; }
  void SetCenter(int x, int y);
  void SetRadius(int radius);
  bool HitTest(int, int) const override { return false; }

 private:
  int FX = 0, FY = 0, FRadius = 0;
};

}  // namespace zant
