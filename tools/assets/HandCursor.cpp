#include "Drawings.h"

#include <QPainter>

namespace assets {
namespace {

// The 16 colours of the classic 4-bit palette; the hand uses black and white.
const QList<QRgb> sixteenColours{
    qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
    qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
    qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
    qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255),
};
constexpr int black = 0;
constexpr int white = 15;

} // namespace

// The hand is drawn as white shapes without antialiasing, so that every edge is a
// whole pixel; the black outline is then every pixel that touches the white across an
// edge. The one-pixel gaps between the curled fingers become outline too.
IconImage handCursor(int scale)
{
    const int size = 32 * scale;
    QImage fill(size, size, QImage::Format_RGB32);
    fill.fill(Qt::black);
    QPainter p(&fill);
    p.scale(scale, scale);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRect(6, 1, 2, 14); // index finger, pointing up
    p.drawRect(9, 9, 2, 6); // middle, ring and little finger, curled
    p.drawRect(12, 10, 2, 5);
    p.drawRect(15, 10, 2, 6);
    p.drawRect(6, 15, 11, 6); // palm
    p.drawRect(7, 21, 9, 2); // wrist
    p.drawRect(3, 14, 3, 2); // thumb, reaching out to the left
    p.drawRect(4, 16, 2, 2);
    p.fillRect(16, 20, 1, 1, Qt::black); // round the heel of the hand
    p.end();

    auto isWhite = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < size && y < size && fill.pixel(x, y) == qRgb(255, 255, 255);
    };
    // The outline is as many pixels thick as the drawing is scaled.
    auto nearWhite = [&](int x, int y) {
        for (int d = 1; d <= scale; ++d) {
            if (isWhite(x - d, y) || isWhite(x + d, y) || isWhite(x, y - d) || isWhite(x, y + d))
                return true;
        }
        return false;
    };
    IconImage out;
    out.image = QImage(size, size, QImage::Format_Indexed8);
    out.image.setColorTable(sixteenColours);
    out.transparent = QImage(size, size, QImage::Format_Mono);
    out.transparent.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const bool inside = isWhite(x, y);
            const bool edge = !inside && nearWhite(x, y);
            out.image.setPixel(x, y, inside ? white : black);
            out.transparent.setPixel(x, y, inside || edge ? 0 : 1);
        }
    return out;
}

} // namespace assets
