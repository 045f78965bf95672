#include "Drawings.h"

#include <QLinearGradient>
#include <QPainter>

namespace assets {

// Each letter is one pixel of the hawk at 16 pixels, placed by hand: at that size a scaled
// drawing blurs the outline and loses the eye. The colours are the drawing's own.
QImage smallPerchedHawk()
{
    static const char* const rows[16] = {
        "................", //
        ".....oooo.......", //
        "....owowwo......", //
        "...kywrwwo......", //
        "...kkwwwwwo.....", //
        "....owwwggo.....", //
        "....owwgggo.....", //
        "....owwggdo.....", //
        "....olwggdo.....", //
        "....olwggddo....", //
        "....ollwgddo..B.", //
        "B....oyoydddoB..", //
        ".bbbbbbbbbbdbbbb", //
        "BBBBBBBBBBBBBBBB", //
        ".........dtto...", //
        ".........ooo....", //
    };
    struct Ink {
        char letter;
        QRgb colour;
    };
    static const Ink inks[] = {
        {'o', qRgb(58, 58, 68)}, // outline
        {'w', qRgb(255, 255, 255)}, // head and breast
        {'l', qRgb(214, 216, 224)}, // the breast's shaded side
        {'g', qRgb(178, 180, 190)}, // wing
        {'d', qRgb(128, 130, 142)}, // wing tip
        {'t', qRgb(196, 198, 206)}, // tail
        {'r', qRgb(226, 20, 20)}, // eye
        {'y', qRgb(250, 204, 40)}, // cere and feet
        {'k', qRgb(84, 86, 98)}, // beak
        {'b', qRgb(134, 104, 76)}, // branch, lit side
        {'B', qRgb(62, 44, 30)}, // branch, dark side and twigs
    };
    const auto colour = [](char letter) {
        for (const Ink& ink : inks)
            if (ink.letter == letter)
                return ink.colour;
        return qRgba(0, 0, 0, 0);
    };
    QImage image(16, 16, QImage::Format_ARGB32);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            image.setPixel(x, y, colour(rows[y][x]));
    return image;
}

QImage installerPicture()
{
    QImage image(164, 314, QImage::Format_RGB32);
    QPainter p(&image);
    // A pale sky, warmer towards the ground, as on the About window.
    QLinearGradient sky(QPointF(0, 0), QPointF(0, 314));
    sky.setColorAt(0.0, QColor(206, 222, 238));
    sky.setColorAt(1.0, QColor(255, 251, 240));
    p.fillRect(image.rect(), sky);
    p.setRenderHint(QPainter::Antialiasing);
    // The main hawk, the icon's own lines, across the whole width in the lower half.
    p.translate(0, 136);
    p.scale(164 / 32.0, 164 / 32.0);
    drawPerchedHawk(p);
    p.end();
    return image;
}

} // namespace assets
