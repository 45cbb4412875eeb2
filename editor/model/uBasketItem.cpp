/*
 * Stores and reads back the layer records of one basket photo. Each Add appends to its kind's own
 * vector, and each Get copies one record out through a shared bounds-checked helper, so records
 * come back in the order they were added.
 */
#include "uBasketItem.h"

namespace zant {

namespace {

template <typename Rec>
bool CopyOut(const std::vector<Rec>& list, int index, Rec& rec) {
  // The negative test comes before the size_t cast, so -1 is refused rather than wrapping to a
  // huge index. On false, rec keeps what the caller put in it.
  if (index < 0 || size_t(index) >= list.size()) return false;
  rec = list[size_t(index)];
  return true;
}

}  // namespace

// The index is ignored on adding: records always go to the end, in the editor's order.
void TBasketItem::AddImageLayer(int, const TImageLayerRec& Rec) { FImageLayers.push_back(Rec); }
bool TBasketItem::GetImageLayer(int Index, TImageLayerRec& Rec) const { return CopyOut(FImageLayers, Index, Rec); }

void TBasketItem::AddTextLayer(int, const TTextLayerRec& Rec) { FTextLayers.push_back(Rec); }
bool TBasketItem::GetTextLayer(int Index, TTextLayerRec& Rec) const { return CopyOut(FTextLayers, Index, Rec); }

void TBasketItem::AddBalloonLayer(int, const TBalloonLayerRec& Rec) { FBalloonLayers.push_back(Rec); }
bool TBasketItem::GetBalloonLayer(int Index, TBalloonLayerRec& Rec) const {
  return CopyOut(FBalloonLayers, Index, Rec);
}

void TBasketItem::AddIconLayer(int, const TIconLayerRec& Rec) { FIconLayers.push_back(Rec); }
bool TBasketItem::GetIconLayer(int Index, TIconLayerRec& Rec) const { return CopyOut(FIconLayers, Index, Rec); }

// A calendar record is a whole TCalendarDefaultInfo, so its file, place, date and all three part
// styles are kept together.
void TBasketItem::AddCalendarLayer(int, const TCalendarDefaultInfo& Rec) { FCalendarLayers.push_back(Rec); }
bool TBasketItem::GetCalendarLayer(int Index, TCalendarDefaultInfo& Rec) const {
  return CopyOut(FCalendarLayers, Index, Rec);
}

}  // namespace zant
