// The layout and frame the story window's tests start from: a 500 x 400 page with two
// photo areas and one text area, a frame, and the folders the program looks in for them.
#pragma once

#include <QString>
#include <gtest/gtest.h>

#include "Bitmap32.h"
#include "Folders.h"
#include "FileUtil.h"
#include "uLayoutWriter.h"
#include "uPhotoWorksToZFrame.h"

namespace zant::story::test_layouts {

inline QString StoryFolder() { return CommonFilesFolder() + "_ZANTTOOLS_/_STORY_/"; }
inline QString FramesFolder() { return CommonFilesFolder() + "_ZANTTOOLS_/_FRAMES_/"; }

// "family": the two areas at (100, 100)-(300, 250) and (320, 100)-(420, 200), black in
// its picture, and a text area below them.
inline TLayoutRecord FamilyLayout() {
  TBitmap32 picture(500, 400);
  picture.Clear(Color32(200, 180, 160));
  picture.FillRect(100, 100, 300, 250, 0);
  picture.FillRect(320, 100, 420, 200, 0);
  TLayoutRecord r;
  EXPECT_TRUE(SetLayoutPictures(r, picture));
  r.PhotoAreas = {{100, 100, 300, 250}, {320, 100, 420, 200}};
  r.TextAreas = {{50, 300, 450, 380}};
  return r;
}

// "gold": a dark frame of 60 x 60 with corners and sides of 20, written among the frames.
inline void WriteGoldFrame() {
  ASSERT_TRUE(ForceFolder(FramesFolder()));
  TPhotoWorksToZFrame f;
  f.FLoaded = true;
  f.FFrameBitmap.SetSize(60, 60);
  f.FFrameBitmap.Clear(Color32(10, 20, 30));
  f.FUpLeft = f.FUpMid = f.FUpRight = f.FCtLeft = f.FCtRight = f.FBtLeft = f.FBtMid = f.FBtRight = {20, 20};
  f.FPicDrawPt = {20, 20};
  f.FExtraSpace = {40, 40};
  f.MakeThumbnail();
  ASSERT_TRUE(WriteFileAtomically(FramesFolder() + "gold.ztframe", f.SaveToZTFrameData()));
}

}  // namespace zant::story::test_layouts
