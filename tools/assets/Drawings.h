#pragma once

#include "Palette.h"

#include <QImage>
#include <QPoint>

class QPainter;

namespace assets {

// The three window icons are vector drawings on a 32 x 32 grid; renderDrawing paints
// one antialiased at any pixel size, so the hicolor PNGs and the 8-bit icons come from
// the same lines.
using Drawing = void (*)(QPainter&);
void drawPerchedHawk(QPainter& p);   // main window and program
void drawFlyingHawk(QPainter& p);    // About window
void drawHawkSilhouette(QPainter& p); // preview window
QImage renderDrawing(Drawing draw, int size);

// The hand over the About window's labels, 16 colours; the hot spot is the first white
// pixel inside the fingertip.
constexpr QPoint handHotSpot { 6, 1 };
IconImage handCursor();

// The About window's background: the maker's logo on off-white, Format_Indexed8.
QImage aboutPicture();

// A screenshot of the diary program with its File menu open, built from real widgets.
// Needs a QApplication.
QImage previewPicture();

} // namespace assets
