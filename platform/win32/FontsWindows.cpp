#include "platform/Fonts.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QStringList>

namespace jessamar::platform {
namespace {

// What the windows' texts are written in: printable ASCII and the copyright sign.
QString windowCharacters()
{
    QString characters;
    for (char16_t c = 0x21; c < 0x7f; ++c)
        characters.append(QChar(c));
    characters.append(QChar(0xa9));
    return characters;
}

// Whether the face draws every one of those characters at the windows' size, on the main
// screen: it has the glyph and drawing it leaves ink. A name alone does not say so: where
// Wine draws Liberation Sans at 8.25 points, its "I" and "!" come out as nothing ("1- nch").
bool drawsTheWindowsTexts(const QString& family)
{
    QFont font(family);
    font.setPointSizeF(8.25);
    // The face's own glyphs: another face's drawn in for a missing one would hide it.
    font.setStyleStrategy(QFont::NoFontMerging);
    const QFontMetrics metrics(font);
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal ratio = screen ? screen->devicePixelRatio() : 1.0;
    const int side = 2 * metrics.height();
    QImage cell(QSize(side, side) * ratio, QImage::Format_RGB32);
    cell.setDevicePixelRatio(ratio);
    QPainter painter(&cell);
    painter.setFont(font);
    painter.setPen(Qt::black);
    for (const QChar c : windowCharacters()) {
        if (!metrics.inFont(c))
            return false;
        cell.fill(Qt::white);
        painter.drawText(QPointF(side / 4.0, side / 4.0 + metrics.ascent()), QString(c));
        bool ink = false;
        for (int y = 0; y < cell.height() && !ink; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(cell.constScanLine(y));
            for (int x = 0; x < cell.width() && !ink; ++x)
                ink = qGray(line[x]) < 224;
        }
        if (!ink)
            return false;
    }
    return true;
}

} // namespace

// Windows has both faces the windows name, and draws them. Where one is missing (a Wine
// prefix without them, a stripped-down installation) Qt would take whatever the system
// offers first, often a serif or a fixed-pitch face, whose wider letters push the hint's last
// line out of its box and the hint button's caption past its edges. It gets the first of the
// sans-serif faces of closest metrics, nearest first, that the system has and that draws
// every letter of the windows.
void installFontSubstitutes()
{
    // At 8.25 points DejaVu Sans Condensed is as wide and as high as Tahoma, Nimbus Sans as
    // wide but 4 pixels higher a line, DejaVu Sans a ninth wider.
    static const char* const closest[] = {"Tahoma",   "Microsoft Sans Serif",  "Arial",       "Liberation Sans",
                                          "Segoe UI", "DejaVu Sans Condensed", "Nimbus Sans", "DejaVu Sans"};
    const QStringList present = QFontDatabase::families();
    const auto has = [&present](const QString& family) { return present.contains(family, Qt::CaseInsensitive); };
    for (const char* face : {"MS Sans Serif", "Tahoma"}) {
        const QString family = QString::fromLatin1(face);
        if (has(family))
            continue;
        for (const char* other : closest) {
            const QString standIn = QString::fromLatin1(other);
            if (standIn != family && has(standIn) && drawsTheWindowsTexts(standIn)) {
                QFont::insertSubstitution(family, standIn);
                break;
            }
        }
    }
}

} // namespace jessamar::platform
