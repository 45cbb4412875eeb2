// The main window's paths into the real selection view, end to end.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QPointer>
#include <QPushButton>
#include <cstring>

#include "Dialogs.h"
#include "PictureFile.h"
#include "ZantTestSupport.h"
#include "frmBasket.h"
#include "editor/app/frmEditor.h"
#include "frmMainUI.h"
#include "frmSelect.h"
#include "uCanvasDocument.h"
#include "uPhotoLayer.h"
#include "MainWindowParts.h"
#include "NamedControl.h"

using namespace zant;
using namespace zant::editor;
using test_parts::Part;
using zant::test::Named;

namespace {

// Compares sizes first and then the raw pixels as 4 bytes each, packed row after row; a 60 x 45
// picture compares 10800 bytes.
bool Same(const TBitmap32& a, const TBitmap32& b) {
  return a.Width() == b.Width() && a.Height() == b.Height() &&
         std::memcmp(a.Bits(), b.Bits(), size_t(a.Width()) * size_t(a.Height()) * 4) == 0;
}

// Each test gets a fresh main window holding a 200 x 150 canvas with one photo layer on it; before
// keeps that layer's untouched pixels, so a test can tell whether an effect reached the layer.
class MainSelection : public ::testing::Test {
 protected:
  void SetUp() override {
    form = new TMainUIForm;
    form->show();
    // Lets the window handle its start-up messages before its parts are used.
    QCoreApplication::processEvents();
    Part<TEditorForm>()->ResizeCanvas(200, 150, Color32(10, 20, 30));
    TBitmap32 photo(60, 45);
    // A gradient makes neighbouring pixels differ, so an inverted or misplaced area shows; pixel
    // (10, 3) is Color32(40, 15, 90), and the largest values, 236 and 220, stay within a byte.
    for (int y = 0; y < 45; ++y)
      for (int x = 0; x < 60; ++x) photo.SetPixel(x, y, Color32(x * 4, y * 5, 90));
    const QString file = test::NewFolder("photo") + "/photo.png";
    ASSERT_TRUE(SavePicture(photo, file));
    ASSERT_TRUE(Part<TEditorForm>()->AddPhotoLayer(file));
    before.Assign(Photo()->FOriginal);
  }
  void TearDown() override {
    // The QPointer is null once the window is destroyed, so delete only runs on a live window.
    if (form) {
      Part<TBasketForm>()->ClearItems();
      delete form.data();
    }
  }
  TImageLayer* Photo() { return Part<TEditorForm>()->SelectedImageLayer(); }

  TScopedDialogs dialogs;
  QPointer<TMainUIForm> form;
  TBitmap32 before;
};

// The view shows the layer's pixels, and the effect changes only the view; the layer changes only
// once unticking is answered Yes.
TEST_F(MainSelection, AreaEffectGoesThroughViewAndUntickAsksToKeepIt) {
  Named<QCheckBox>(form, "rbtnSelectLayer")->click();
  ASSERT_EQ(Part<TSelectForm>()->SelectMode(), TEditMode::Area);
  EXPECT_TRUE(Part<TSelectForm>()->isVisibleTo(form));
  EXPECT_TRUE(Same(Part<TSelectForm>()->Picture(), before));
  Part<TEditorForm>()->ApplyQuickEffect(TPhotoEffect::Invert);  // inverts the area only
  const TRect area = Part<TSelectForm>()->SelectionRect();
  EXPECT_EQ(Part<TSelectForm>()->Picture().Pixel(area.Left + 2, area.Top + 2),
            (~before.Pixel(area.Left + 2, area.Top + 2) & 0xFFFFFFu) | 0xFF000000u);
  EXPECT_EQ(Part<TSelectForm>()->Picture().Pixel(0, 0), before.Pixel(0, 0));
  EXPECT_TRUE(Same(Photo()->FOriginal, before));
  dialogs.script.messageAnswers.push_back(idYes);
  Named<QCheckBox>(form, "rbtnSelectLayer")->click();  // unticked: keep what was applied?
  EXPECT_EQ(Part<TEditorForm>()->CanvasEditMode(), TEditMode::Layers);
  EXPECT_FALSE(Part<TSelectForm>()->isVisibleTo(form));
  EXPECT_FALSE(Same(Photo()->FOriginal, before));
}

// Leaving the selection mode resets the view to Layers, empties its picture and leaves the photo
// unchanged.
TEST_F(MainSelection, RedEyeCommandAndBasketPickReset) {
  form->ExecuteAction("actRemoveRedeye");
  EXPECT_EQ(Part<TSelectForm>()->SelectMode(), TEditMode::RedEye);
  EXPECT_FALSE(Part<TSelectForm>()->Picture().Empty());
  Part<TEditorForm>()->LeaveSelectionMode();  // what a basket pick does first
  EXPECT_EQ(Part<TSelectForm>()->SelectMode(), TEditMode::Layers);
  EXPECT_TRUE(Part<TSelectForm>()->Picture().Empty());
  EXPECT_TRUE(Same(Photo()->FOriginal, before));
}

}  // namespace
