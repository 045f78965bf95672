#pragma once

#include <QImage>
#include <QList>

namespace assets {

// Turns an antialiased ARGB drawing into an icon image: the `opaqueCount` pixels of
// highest coverage stay (ties broken top-left first), every other pixel becomes
// transparent. A negative count keeps every pixel at least half covered. The result
// is Format_Indexed8 with `paletteSize` entries, entry 0 black for the transparent
// pixels; the colours of the kept pixels are reduced to fit by median cut.
struct IconImage {
    QImage image; // Format_Indexed8
    QImage transparent; // Format_Mono, 1 = transparent
};
IconImage toIconImage(const QImage& drawing, int opaqueCount, int paletteSize);

// Maps every pixel to the nearest colour of `palette` (no dithering, which would
// speckle flat areas).
QImage toPalette(const QImage& image, const QList<QRgb>& palette);

// How many distinct colour indices an indexed image uses.
int usedColours(const QImage& indexed);

} // namespace assets
