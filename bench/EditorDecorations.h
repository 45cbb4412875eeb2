// What the editor's switching benchmarks put on a photo besides the photo itself: the
// four other kinds of layer a user places and a pen stroke, so a switch stores and
// rebuilds all of them.
#pragma once

#include <QString>

#include "editor/app/frmEditor.h"
#include "uCanvasDocument.h"
#include "uPhotoLayer.h"
#include "uPictureFiles.h"
#include "Bitmap32.h"

namespace zant::bench {

// An icon and a calendar (both of picture), a text box, a balloon and a stroke of the
// pen on the photo shown.
inline void AddDecorations(editor::TEditorForm& form, const QString& picture) {
  TCanvasDocument& doc = form.Document();
  auto* icon = doc.NewIconLayer();
  icon->FIconFile = picture;
  if (!LoadPictureFile(picture, icon->FOriginal)) return;  // the caller wrote it just before
  icon->ApplyEdits();
  icon->SetLocation({100, 100, 400, 400});
  auto* text = doc.NewTextLayer();
  text->SetLocation({500, 500, 1500, 900});
  auto* balloon = doc.NewBalloonLayer();
  balloon->SetLocation({2000, 500, 3000, 1100});
  auto* calendar = doc.NewCalendarLayer();
  calendar->FCalendarFile = picture;
  calendar->LoadCalendarImage();
  calendar->SetLocation({2500, 2000, 2800, 2300});
  doc.MakePainter().FillRect(300, 1200, 1800, 1214, Color32(250, 250, 250));
  form.RestackLayers();
}

}  // namespace zant::bench
