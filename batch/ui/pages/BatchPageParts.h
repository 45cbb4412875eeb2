// Small pieces the batch window and its job pages build with.
#pragma once

#include <QString>

#include "Types.h"

class QButtonGroup;
class QFrame;
class QWidget;

namespace zant::batch::pages {

// A borderless panel named name.
QFrame* Panel(QWidget* parent, const char* name);
// Paints a colour swatch in c.
void SetShapeColor(QFrame* shape, TColor c);
// Turns on the group's button of that id; nothing when there is none.
void CheckIndex(QButtonGroup* g, int id);

}  // namespace zant::batch::pages
