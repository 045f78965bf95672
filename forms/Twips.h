#pragma once

#include <QRect>

namespace jessamar::forms {

// Every window and control is laid out in twips (1/1440 inch); this is the one place
// where they become device-independent pixels, at the screen's logical DPI
// (15 twips a pixel at 96 dpi).
int twipsToPixels(int twips);
QRect twipsToPixels(int left, int top, int width, int height);
// And back, for what the system measures in pixels.
int pixelsToTwips(int pixels);

} // namespace jessamar::forms
