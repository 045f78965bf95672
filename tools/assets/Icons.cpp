#include "Drawings.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace assets {
namespace {

QPen outlinePen(QColor c, qreal width)
{
    return QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

} // namespace

QImage renderDrawing(Drawing draw, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 32.0, size / 32.0);
    draw(p);
    p.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

// A grey-white hawk perched on a bare branch, facing left, with red eyes. A dark
// outline keeps the pale bird readable on a white title bar.
void drawPerchedHawk(QPainter& p)
{
    const QColor outline(58, 58, 68);

    // Tail, behind the branch and the body.
    QPainterPath tail;
    tail.moveTo(15.2, 19.0);
    tail.lineTo(19.8, 18.6);
    tail.lineTo(23.6, 30.2);
    tail.quadTo(21.0, 31.4, 18.6, 30.8);
    tail.closeSubpath();
    p.setPen(outlinePen(outline, 1.0));
    p.setBrush(QColor(196, 198, 206));
    p.drawPath(tail);
    p.setPen(outlinePen(QColor(130, 132, 142), 0.8));
    p.drawLine(QPointF(17.2, 24.0), QPointF(21.4, 23.4));
    p.drawLine(QPointF(18.0, 27.4), QPointF(22.6, 26.8));

    // The bare branch with two twigs.
    QPainterPath branch;
    branch.moveTo(0.6, 27.6);
    branch.quadTo(13.0, 24.4, 31.4, 25.2);
    QPainterPath twigs;
    twigs.moveTo(24.5, 25.0);
    twigs.quadTo(27.0, 23.6, 29.4, 20.2);
    twigs.moveTo(5.4, 26.6);
    twigs.quadTo(3.4, 25.2, 1.6, 22.6);
    p.setBrush(Qt::NoBrush);
    p.setPen(outlinePen(QColor(62, 44, 30), 3.6));
    p.drawPath(branch);
    p.setPen(outlinePen(QColor(62, 44, 30), 2.2));
    p.drawPath(twigs);
    p.setPen(outlinePen(QColor(134, 104, 76), 1.8));
    p.drawPath(branch);
    p.setPen(outlinePen(QColor(134, 104, 76), 0.7));
    p.drawPath(twigs);

    // Head and body in one outline.
    QPainterPath body;
    body.moveTo(9.6, 7.4);
    body.cubicTo(10.0, 3.2, 16.4, 2.4, 17.8, 6.2);
    body.cubicTo(19.8, 9.2, 21.2, 13.2, 20.6, 18.0);
    body.cubicTo(20.2, 21.8, 17.4, 23.8, 14.4, 23.8);
    body.cubicTo(11.2, 23.8, 9.4, 21.0, 9.4, 17.0);
    body.cubicTo(9.4, 13.6, 10.8, 11.8, 11.0, 10.6);
    body.cubicTo(10.2, 10.0, 9.6, 9.0, 9.6, 7.4);
    QLinearGradient white(QPointF(10, 4), QPointF(18, 22));
    white.setColorAt(0.0, QColor(255, 255, 255));
    white.setColorAt(1.0, QColor(214, 216, 224));
    p.setPen(outlinePen(outline, 1.0));
    p.setBrush(white);
    p.drawPath(body);

    // Faint grey flecks on the breast.
    p.setPen(outlinePen(QColor(168, 170, 182), 0.7));
    p.drawLine(QPointF(11.6, 14.2), QPointF(12.0, 15.0));
    p.drawLine(QPointF(11.2, 18.0), QPointF(11.6, 18.8));
    p.drawLine(QPointF(13.4, 20.2), QPointF(13.8, 21.0));

    // The folded wing, grey, its tip over the tail.
    QPainterPath wing;
    wing.moveTo(15.4, 9.6);
    wing.cubicTo(19.2, 9.8, 21.6, 14.0, 21.2, 19.0);
    wing.lineTo(22.4, 25.6);
    wing.cubicTo(19.0, 23.4, 15.6, 20.4, 14.6, 16.2);
    wing.cubicTo(14.0, 13.2, 14.2, 10.8, 15.4, 9.6);
    QLinearGradient grey(QPointF(15, 10), QPointF(22, 25));
    grey.setColorAt(0.0, QColor(178, 180, 190));
    grey.setColorAt(1.0, QColor(128, 130, 142));
    p.setPen(outlinePen(outline, 0.9));
    p.setBrush(grey);
    p.drawPath(wing);
    p.setPen(outlinePen(QColor(236, 238, 244), 0.6));
    p.drawLine(QPointF(16.4, 13.8), QPointF(19.6, 15.2));
    p.drawLine(QPointF(17.0, 17.6), QPointF(20.4, 19.6));

    // Feet gripping the branch.
    p.setPen(outlinePen(QColor(150, 100, 10), 0.5));
    p.setBrush(QColor(250, 204, 40));
    p.drawEllipse(QRectF(11.6, 23.2, 2.6, 2.0));
    p.drawEllipse(QRectF(14.8, 23.0, 2.6, 2.0));

    // Hooked beak with a yellow cere.
    QPainterPath beak;
    beak.moveTo(10.2, 6.8);
    beak.lineTo(8.0, 7.4);
    beak.quadTo(6.8, 8.4, 7.6, 10.0);
    beak.lineTo(8.4, 9.0);
    beak.lineTo(10.2, 9.2);
    beak.closeSubpath();
    p.setPen(outlinePen(QColor(40, 40, 48), 0.5));
    p.setBrush(QColor(84, 86, 98));
    p.drawPath(beak);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 204, 40));
    p.drawEllipse(QRectF(9.2, 6.6, 1.4, 1.0));

    // The red eye under a dark brow.
    p.setBrush(QColor(226, 20, 20));
    p.drawEllipse(QRectF(11.2, 5.8, 2.2, 2.2));
    p.setPen(outlinePen(outline, 0.6));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(10.8, 5.4), QPointF(14.0, 5.2));
}

// A brown hawk seen from below in flight, wings and tail spread.
void drawFlyingHawk(QPainter& p)
{
    const QColor dark(58, 34, 16);
    const QColor brown(122, 74, 36);
    const QColor buff(214, 176, 122);

    // Tail fanned out, rufous with a dark band near its tip.
    QPainterPath tail;
    tail.moveTo(14.6, 17.0);
    tail.lineTo(12.0, 24.4);
    tail.quadTo(16.0, 27.4, 20.0, 24.4);
    tail.lineTo(17.4, 17.0);
    tail.closeSubpath();
    p.setPen(outlinePen(dark, 0.7));
    p.setBrush(QColor(178, 92, 46));
    p.drawPath(tail);
    p.setPen(outlinePen(dark, 0.7));
    p.drawLine(QPointF(12.6, 23.8), QPointF(19.4, 23.8));

    // Wings: the wrist held forward, the primaries spread at the tips like fingers.
    for (int side : {-1, 1}) {
        auto pt = [side](qreal x, qreal y) { return QPointF(16 + side * x, y); };
        QPainterPath wing;
        wing.moveTo(pt(1.6, 10.6));
        wing.cubicTo(pt(4.0, 9.2), pt(7.0, 7.0), pt(9.6, 7.2));
        wing.cubicTo(pt(12.0, 7.4), pt(14.2, 8.2), pt(15.6, 9.0));
        wing.lineTo(pt(13.8, 9.6));
        wing.lineTo(pt(15.4, 10.6));
        wing.lineTo(pt(13.4, 10.8));
        wing.lineTo(pt(14.4, 12.2));
        wing.lineTo(pt(12.2, 11.8));
        wing.lineTo(pt(12.2, 12.8));
        wing.cubicTo(pt(9.4, 13.4), pt(6.4, 15.0), pt(4.2, 14.8));
        wing.cubicTo(pt(3.0, 14.6), pt(2.0, 14.4), pt(1.4, 14.2));
        wing.closeSubpath();
        QLinearGradient fill(pt(2, 0), pt(15, 0));
        fill.setColorAt(0.0, buff);
        fill.setColorAt(0.6, QColor(176, 124, 70));
        fill.setColorAt(1.0, dark);
        p.setPen(outlinePen(dark, 0.7));
        p.setBrush(fill);
        p.drawPath(wing);
        // The dark bar along the leading edge of the underwing.
        p.setPen(outlinePen(brown, 0.9));
        p.drawLine(pt(3.0, 10.2), pt(8.6, 8.4));
    }

    // Body, pale with a streaked brown belly band, and the head.
    QPainterPath body;
    body.moveTo(16.0, 6.6);
    body.cubicTo(18.2, 6.6, 18.6, 10.6, 18.2, 13.6);
    body.cubicTo(17.8, 16.2, 17.4, 18.4, 16.0, 18.4);
    body.cubicTo(14.6, 18.4, 14.2, 16.2, 13.8, 13.6);
    body.cubicTo(13.4, 10.6, 13.8, 6.6, 16.0, 6.6);
    p.setPen(outlinePen(dark, 0.7));
    p.setBrush(buff);
    p.drawPath(body);
    p.setPen(outlinePen(brown, 1.2));
    p.drawLine(QPointF(14.6, 14.2), QPointF(17.4, 14.2));

    p.setPen(outlinePen(dark, 0.6));
    p.setBrush(brown);
    p.drawEllipse(QRectF(14.2, 3.8, 3.6, 4.0));
    // The beak points ahead, a dark hook on a yellow cere.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(236, 190, 60));
    p.drawEllipse(QRectF(15.2, 3.4, 1.6, 1.2));
    p.setBrush(QColor(40, 36, 40));
    p.drawPolygon(QPolygonF({{15.4, 3.8}, {16.6, 3.8}, {16.0, 2.4}}));
}

// The black silhouette of a hawk perched on a grey branch, low on the left.
void drawHawkSilhouette(QPainter& p)
{
    QPainterPath branch;
    branch.moveTo(0.4, 29.2);
    branch.quadTo(9.0, 26.6, 22.0, 27.0);
    branch.moveTo(15.0, 26.8);
    branch.quadTo(17.6, 25.6, 19.6, 23.2);
    p.setBrush(Qt::NoBrush);
    p.setPen(outlinePen(QColor(128, 128, 128), 2.2));
    p.drawPath(branch);

    // The hawk faces right: round head, hooked beak, full breast, folded wings and the
    // long tail down past the branch.
    QPainterPath hawk;
    hawk.moveTo(9.6, 5.6);
    hawk.cubicTo(11.8, 5.4, 13.2, 6.8, 13.6, 8.2);
    hawk.lineTo(15.0, 8.8);
    hawk.quadTo(15.8, 10.4, 14.8, 11.8);
    hawk.lineTo(14.0, 10.8);
    hawk.lineTo(13.4, 11.2);
    hawk.cubicTo(13.6, 12.0, 13.2, 12.6, 12.8, 13.0);
    hawk.cubicTo(15.2, 14.6, 15.8, 18.6, 14.6, 21.4);
    hawk.cubicTo(13.8, 23.4, 13.0, 24.4, 12.6, 25.6);
    hawk.lineTo(14.0, 26.6);
    hawk.lineTo(10.2, 26.6);
    hawk.lineTo(9.8, 26.0);
    hawk.lineTo(8.2, 31.8);
    hawk.lineTo(4.6, 31.4);
    hawk.lineTo(5.8, 24.8);
    hawk.cubicTo(4.6, 20.4, 4.8, 14.6, 6.2, 11.6);
    hawk.cubicTo(6.0, 8.4, 7.4, 5.8, 9.6, 5.6);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawPath(hawk);
}

} // namespace assets
