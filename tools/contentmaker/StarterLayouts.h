// The starter story layouts: page backgrounds with transparent photo windows, their
// photo and text areas and first texts, written with the story program's own layout
// writer so the layout list and the page editor read them as any other layout.
#pragma once

#include <QString>

namespace zant::content {

// Writes every starter layout into folder (which must exist). False, with *error
// naming the layout, when one cannot be written.
bool WriteStarterLayouts(const QString& folder, QString* error);

// How many layouts WriteStarterLayouts writes.
int StarterLayoutCount();

}  // namespace zant::content
