#pragma once

#include "forms/Layout.h"
#include "forms/WindowRow.h"

namespace jessamar::forms::tables {

// The words a window's layout table is written in, for the window that spells its table
// out: `using namespace forms::tables;` beside the table.
using forms::BorderStyle;
using forms::ControlKind;
using forms::ControlRow;
using forms::StartPosition;
using forms::WindowRow;
using enum forms::ControlFlag;

} // namespace jessamar::forms::tables
