#include "Drawings.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

namespace assets {
namespace {

const QColor ground(255, 251, 240);
const QColor ink(0, 0, 0);
const QColor yellow(250, 200, 30);
const QColor green(0, 136, 68);
const QColor red(204, 20, 36);
const QColor orangeRed(255, 86, 16);
const QColor sleeve(34, 46, 108);
const QColor leather(196, 148, 96);
const QColor leatherDark(134, 90, 52);

QRgb mix(const QColor& a, const QColor& b, qreal t)
{
    return qRgb(qRound(a.red() * (1 - t) + b.red() * t), qRound(a.green() * (1 - t) + b.green() * t),
                qRound(a.blue() * (1 - t) + b.blue() * t));
}

// Each colour of the logo and the steps that its antialiased edges take into the
// colours around it: 25 in all.
QList<QRgb> logoPalette()
{
    return {
        ground.rgb(),
        ink.rgb(),
        yellow.rgb(),
        green.rgb(),
        red.rgb(),
        orangeRed.rgb(),
        sleeve.rgb(),
        leather.rgb(),
        leatherDark.rgb(),
        mix(ground, ink, 0.25),
        mix(ground, ink, 0.5),
        mix(ground, ink, 0.75),
        mix(ground, green, 0.5),
        mix(red, green, 0.5),
        mix(ground, red, 0.5),
        mix(ground, orangeRed, 0.5),
        mix(red, orangeRed, 0.5),
        mix(ink, orangeRed, 0.5),
        mix(ink, yellow, 0.5),
        mix(ground, ink, 0.125),
        mix(ground, sleeve, 0.5),
        mix(ink, leather, 0.5),
        mix(ground, leather, 0.5),
        mix(leather, leatherDark, 0.5),
        mix(ink, green, 0.5),
    };
}

QPen line(qreal width, const QColor& c = ink)
{
    return QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Text as a path stretched to fill `box` exactly, so that the letters' extent does not
// hang on the font's side bearings.
void drawFitted(QPainter& p, const QString& text, const QRectF& box, const QColor& colour, qreal letterSpacing = 0)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setBold(true);
    font.setPixelSize(100);
    font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    QPainterPath path;
    path.addText(0, 0, font, text);
    const QRectF r = path.boundingRect();
    QTransform t;
    t.translate(box.left(), box.top());
    t.scale(box.width() / r.width(), box.height() / r.height());
    t.translate(-r.left(), -r.top());
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(t.map(path));
}

void drawHillLine(QPainter& p)
{
    QPainterPath hill;
    hill.moveTo(-2, 146);
    hill.cubicTo(40, 138, 70, 112, 112, 114);
    hill.cubicTo(150, 116, 190, 140, 260, 138);
    hill.cubicTo(330, 136, 380, 118, 430, 122);
    hill.cubicTo(455, 124, 470, 130, 483, 134);
    p.setPen(line(1.6, green));
    p.setBrush(Qt::NoBrush);
    p.drawPath(hill);
}

// The falconer's forearm in its dark sleeve, from the lower right up to the glove's
// cuff; the band below cuts it off.
void drawSleeve(QPainter& p)
{
    QPainterPath arm;
    arm.moveTo(160, 116);
    arm.cubicTo(220, 112, 286, 134, 326, 166);
    arm.lineTo(160, 166);
    arm.closeSubpath();
    p.save();
    p.setClipRect(QRectF(170, 0, 144, 159));
    p.setPen(Qt::NoPen);
    p.setBrush(sleeve);
    p.drawPath(arm);
    // Folds of the cloth.
    p.setPen(line(1.4, ground));
    p.drawLine(QPointF(236, 126), QPointF(244, 146));
    p.drawLine(QPointF(262, 134), QPointF(270, 152));
    p.restore();
}

// The gauntlet: a closed fist, knuckles to the left, with a flared cuff over the sleeve.
void drawGlove(QPainter& p)
{
    QPainterPath cuff;
    cuff.moveTo(168, 112);
    cuff.lineTo(200, 106);
    cuff.lineTo(206, 158);
    cuff.lineTo(170, 156);
    cuff.closeSubpath();
    p.setPen(line(2.0));
    p.setBrush(leather);
    p.drawPath(cuff);
    p.setPen(line(1.0, leatherDark));
    p.drawLine(QPointF(178, 112), QPointF(182, 156));
    p.drawLine(QPointF(188, 110), QPointF(193, 157));

    QPainterPath fist;
    fist.moveTo(170, 114);
    fist.cubicTo(150, 110, 126, 110, 118, 118);
    fist.cubicTo(110, 126, 110, 142, 118, 148);
    fist.cubicTo(130, 156, 154, 156, 172, 152);
    fist.closeSubpath();
    p.setPen(line(2.0));
    p.setBrush(leather);
    p.drawPath(fist);
    // Fingers curled round the jesses, and the thumb over them.
    p.setPen(line(1.2));
    p.drawArc(QRectF(112, 118, 16, 11), 90 * 16, 180 * 16);
    p.drawArc(QRectF(112, 128, 16, 10), 90 * 16, 180 * 16);
    p.drawArc(QRectF(114, 137, 16, 10), 90 * 16, 180 * 16);
    p.drawLine(QPointF(120, 124), QPointF(150, 125));
    p.drawLine(QPointF(120, 133), QPointF(150, 134));
    p.drawLine(QPointF(122, 142), QPointF(150, 143));
    QPainterPath thumb;
    thumb.moveTo(166, 120);
    thumb.cubicTo(152, 118, 138, 120, 132, 124);
    p.drawPath(thumb);
}

// The hawk's tail hangs down over the sleeve, behind the glove.
void drawTail(QPainter& p)
{
    QPainterPath tail;
    tail.moveTo(176, 96);
    tail.lineTo(200, 154);
    tail.quadTo(212, 156, 224, 148);
    tail.lineTo(196, 92);
    p.setPen(line(2.0));
    p.setBrush(ground);
    p.drawPath(tail);
    p.setPen(line(1.2));
    for (int i = 0; i < 3; ++i)
        p.drawLine(QPointF(190 + i * 8, 124 + i * 10), QPointF(206 + i * 6, 118 + i * 10));
}

// The hawk, facing left, in black line on the ground colour, with yellow feet.
void drawHawk(QPainter& p)
{
    // Head, back and breast in one outline.
    QPainterPath body;
    body.moveTo(126, 30); // forehead above the beak
    body.cubicTo(130, 12, 154, 4, 170, 14); // crown
    body.cubicTo(180, 22, 184, 36, 186, 48); // nape
    body.cubicTo(196, 64, 200, 84, 194, 104); // back, behind the wing
    body.cubicTo(184, 112, 166, 114, 152, 112); // under the tail coverts
    body.cubicTo(134, 108, 120, 92, 118, 74); // belly
    body.cubicTo(116, 60, 124, 50, 132, 46); // breast to throat
    p.setPen(line(2.2));
    p.setBrush(ground);
    p.drawPath(body);

    // Folded wing over the body, primaries reaching down past the tail's root.
    QPainterPath wing;
    wing.moveTo(160, 44);
    wing.cubicTo(182, 46, 196, 70, 194, 96);
    wing.lineTo(200, 140);
    wing.cubicTo(184, 124, 166, 110, 156, 92);
    wing.cubicTo(148, 76, 148, 56, 160, 44);
    p.setPen(line(2.0));
    p.drawPath(wing);
    // Feather rows on the wing.
    p.setPen(line(1.1));
    for (int i = 0; i < 4; ++i) {
        const qreal y = 62 + i * 14;
        p.drawArc(QRectF(156 + i * 2, y, 30, 16), 200 * 16, 120 * 16);
    }
    p.drawLine(QPointF(182, 104), QPointF(196, 136));
    p.drawLine(QPointF(176, 106), QPointF(192, 132));

    // Breast streaks.
    p.setPen(line(1.2));
    const QPointF streaks[] = {{130, 62}, {138, 70}, {126, 78}, {136, 86}, {130, 96}, {144, 98}, {144, 80}};
    for (QPointF s : streaks)
        p.drawLine(s, s + QPointF(1.5, 5));

    // Hooked beak with the cere, the eye under its brow, the dark moustache.
    QPainterPath beak;
    beak.moveTo(130, 29);
    beak.cubicTo(122, 27, 114, 33, 115, 42);
    beak.cubicTo(115, 46, 117, 49, 119, 50);
    beak.cubicTo(119, 45, 122, 42, 127, 42);
    beak.lineTo(132, 40);
    p.setPen(line(2.0));
    p.setBrush(ink);
    p.drawPath(beak);
    p.setBrush(yellow);
    p.setPen(line(1.2));
    p.drawEllipse(QRectF(125, 27, 8, 7));
    p.setBrush(ink);
    p.drawEllipse(QRectF(140, 22, 8, 8));
    p.setPen(line(2.0));
    p.drawLine(QPointF(136, 20), QPointF(154, 20));
    p.drawLine(QPointF(138, 36), QPointF(140, 46));

    // Feathered thighs, yellow legs and feet gripping the fist, black talons.
    p.setPen(line(1.8));
    p.setBrush(ground);
    p.drawChord(QRectF(132, 92, 30, 26), 180 * 16, 180 * 16);
    p.setBrush(yellow);
    for (qreal x : {138.0, 154.0}) {
        QPainterPath foot;
        foot.moveTo(x, 104);
        foot.lineTo(x + 6, 104);
        foot.lineTo(x + 7, 110);
        foot.cubicTo(x + 12, 111, x + 14, 114, x + 13, 118);
        foot.lineTo(x - 9, 118);
        foot.cubicTo(x - 10, 114, x - 6, 111, x - 1, 110);
        foot.closeSubpath();
        p.setPen(line(1.4));
        p.drawPath(foot);
        p.setPen(line(2.0));
        p.drawLine(QPointF(x - 9, 117), QPointF(x - 11, 122));
        p.drawLine(QPointF(x + 13, 117), QPointF(x + 14, 122));
    }

    // Jesses from the legs, through the fist, their ends hanging below it.
    p.setPen(line(1.8, leatherDark));
    p.drawLine(QPointF(141, 118), QPointF(140, 124));
    p.drawLine(QPointF(157, 118), QPointF(155, 124));
    p.drawLine(QPointF(132, 151), QPointF(128, 157));
    p.drawLine(QPointF(140, 152), QPointF(138, 157));
}

void drawEmblem(QPainter& p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(red);
    p.drawRect(QRect(54, 159, 297, 19));
    p.drawRect(QRect(56, 230, 297, 4));

    QPainterPath diamond;
    diamond.moveTo(198, 144);
    diamond.lineTo(228, 196);
    diamond.lineTo(198, 249.4);
    diamond.lineTo(168, 196);
    diamond.closeSubpath();
    p.setBrush(orangeRed);
    p.drawPath(diamond);

    drawFitted(p, QStringLiteral("TALON"), QRectF(58, 186, 100, 36), green);
    drawFitted(p, QStringLiteral("CREEK"), QRectF(240, 186, 108, 36), green);
    drawFitted(p, QStringLiteral("SOFTWARE"), QRectF(240, 162, 106, 13), green, 8);
}

} // namespace

QImage aboutPicture(int scale)
{
    QImage image(481 * scale, 330 * scale, QImage::Format_RGB32);
    image.fill(ground);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    drawHillLine(p);
    drawSleeve(p);
    drawTail(p);
    drawGlove(p);
    drawHawk(p);
    drawEmblem(p);
    p.end();
    return toPalette(image, logoPalette());
}

} // namespace assets
