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
void drawPerchedHawk(QPainter& p); // main window and program
void drawFlyingHawk(QPainter& p); // About window
void drawHawkSilhouette(QPainter& p); // preview window
QImage renderDrawing(Drawing draw, int size);

// The main hawk for 16 pixels, drawn pixel by pixel, with alpha (0 or 255).
QImage smallPerchedHawk();

// The side picture of the installer's first and last pages: the main hawk on a pale sky,
// 164 x 314, the size those pages show at 96 dpi.
QImage installerPicture();

// Each picture is also drawn at twice its size, from the same lines, for screens of more
// than one device pixel a pixel.

// The hand over the About window's labels, 16 colours, 32 pixels at scale 1; the hot spot
// is the first white pixel inside the fingertip, `scale` times (6, 1).
constexpr QPoint handHotSpot{6, 1};
IconImage handCursor(int scale = 1);

// The About window's background: the maker's logo on off-white, Format_Indexed8, 481 x 330
// at scale 1.
QImage aboutPicture(int scale = 1);

// A screenshot of the diary program with its File menu open, built from real widgets,
// 675 x 628 at scale 1. Needs a QApplication.
QImage previewPicture(int scale = 1);

} // namespace assets
