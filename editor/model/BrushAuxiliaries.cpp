/*
 * Computes how strongly a point is pushed as the product of a feather falloff, a pinch profile and
 * the pressure, at distance r from the centre in units of the radius. The layer asks for repaints
 * of both its old and its new extent, and only when the centre or radius actually changes.
 */
#include "BrushAuxiliaries.h"

#include <algorithm>
#include <cmath>

namespace zant {

void TGenericBrush::SetPressure(float value) { FPressure = std::clamp(value, 0.0f, 1.0f); }
void TGenericBrush::SetPinch(float value) { FPinch = std::clamp(value, -1.0f, 1.0f); }
void TGenericBrush::SetFeather(float value) { FFeather = std::clamp(value, 0.0f, 1.0f); }

float FeatherWeight(float feather, float r) {
  if (feather <= 0) return 1.0f;
  return std::clamp((1.0f - r) / feather, 0.0f, 1.0f);
}

float PinchWeight(float pinch, float r) {
  if (!(r > -1.0f && r < 1.0f)) return 0.0f;
  if (pinch == 1.0f) return 1.0f;
  if (pinch == -1.0f) return std::lround(r * 65536.0f) == 0 ? 1.0f : 0.0f;
  // The exponent p comes from pinch: 0.5 gives p = 2, so r = 0.6 weighs sqrt(1 - 0.36) = 0.8, and
  // pinch 0 gives 1 - r.
  const float p = pinch > 0 ? 1.0f / (1.0f - pinch) : pinch + 1.0f;
  return std::pow(std::fabs(1.0f - std::fabs(std::pow(r, p))), 1.0f / p);
}

float TGenericBrush::Weight(float x, float y) const {
  const float r = std::hypot(x, y);
  return std::clamp(FeatherWeight(FFeather, r) * PinchWeight(FPinch, r) * FPressure, 0.0f, 1.0f);
}

TBrushLayer::TBrushLayer(TLayerCollection* owner) : TPositionedLayer(owner) { SetMouseEvents(false); }

void TBrushLayer::SetCenter(int x, int y) {
  if (x == FX && y == FY) return;
  Changed();  // the square it left
  FX = x;
  FY = y;
  Changed();
}

void TBrushLayer::SetRadius(int radius) {
  if (radius == FRadius) return;
  Changed();
  FRadius = radius;
  Changed();
}

}  // namespace zant
