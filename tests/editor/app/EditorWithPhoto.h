// The editor as the effect windows' tests start it: a 200 x 150 canvas with one 40 x 30
// photo layer, selected, whose pixels differ from column to column and row to row, so a
// change anywhere in the picture shows.
#pragma once

#include <gtest/gtest.h>

#include "PictureFile.h"
#include "ZantTestSupport.h"
#include "editor/app/frmEditor.h"

namespace zant::editor::test_support {

// Adds the photo to form's canvas (sized first); a failure is reported to the test.
inline void PutGradientPhoto(TEditorForm& form) {
  form.resize(640, 480);
  form.ResizeCanvas(200, 150, Color32(1, 2, 3));
  TBitmap32 photo(40, 30);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) photo.SetPixel(x, y, Color32(x * 6, y * 8, 100));
  const QString file = zant::test::NewFolder("photo") + "/photo.png";
  ASSERT_TRUE(SavePicture(photo, file));
  ASSERT_TRUE(form.AddPhotoLayer(file));
  ASSERT_TRUE(form.SelectedImageLayer());
}

}  // namespace zant::editor::test_support
