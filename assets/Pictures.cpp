#include "assets/Pictures.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>

namespace jessamar::assets {
namespace {

QByteArray resource(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QPixmap pixmap(const QString& path, const char* format)
{
    QPixmap pm;
    pm.loadFromData(resource(path), format);
    return pm;
}

// The picture at NAME.EXT, or at a device pixel ratio above 1 its double at NAME@2x.EXT.
QPixmap sharpest(const char* name, const char* extension, const char* format, qreal devicePixelRatio)
{
    if (devicePixelRatio <= 1)
        return pixmap(QStringLiteral(":/assets/%1.%2").arg(QLatin1String(name), QLatin1String(extension)), format);
    QPixmap large =
        pixmap(QStringLiteral(":/assets/%1@2x.%2").arg(QLatin1String(name), QLatin1String(extension)), format);
    large.setDevicePixelRatio(2);
    return large;
}

QIcon iconWithDouble(const char* name)
{
    QIcon icon(QStringLiteral(":/assets/%1.ico").arg(QLatin1String(name)));
    icon.addFile(QStringLiteral(":/assets/%1-64.png").arg(QLatin1String(name)), QSize(64, 64));
    return icon;
}

} // namespace

QIcon mainIcon()
{
    // A window's icon needs the 32-pixel drawing, the 16 drawn for title bars (the 32 scaled
    // down blurs) and the 64 for doubled screens. Qt decodes every file added here at once,
    // and the window system is sent every size as one property before the window maps: the
    // 128 and 256 cost start-up a fifth of its work and stay with the launcher, which takes
    // them from the installed icon theme.
    QIcon icon(QStringLiteral(":/assets/Varlane.ico"));
    icon.addFile(QStringLiteral(":/assets/hicolor/64x64/apps/org.jessamar.Jessamar.png"), QSize(64, 64));
    icon.addFile(QStringLiteral(":/assets/jessamar-16.png"), QSize(16, 16));
    return icon;
}

QIcon aboutIcon()
{
    return iconWithDouble("frmAbout");
}

QIcon previewIcon()
{
    return iconWithDouble("frmExample");
}

QPixmap aboutPicture(qreal devicePixelRatio)
{
    return sharpest("about", "bmp", "BMP", devicePixelRatio);
}

QPixmap previewPicture(qreal devicePixelRatio)
{
    return sharpest("preview", "jpg", "JPEG", devicePixelRatio);
}

QCursor handCursor(qreal devicePixelRatio)
{
    const QByteArray cur = resource(QStringLiteral(":/assets/hand.cur"));
    const QPoint hot = cursorHotSpot(cur);
    QPixmap pm;
    if (devicePixelRatio <= 1) {
        pm.loadFromData(cur, "CUR");
        return QCursor(pm, hot.x(), hot.y());
    }
    // The X server shows a cursor's pixels as they are, so the hand is made as large as
    // 32 pixels are on this screen (48 at 1.5), from the 64-pixel drawing.
    pm = pixmap(QStringLiteral(":/assets/hand@2x.png"), "PNG");
    const int size = qRound(32 * std::min<qreal>(devicePixelRatio, 2));
    if (size != pm.width())
        pm = pm.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const qreal scale = size / 32.0;
    return QCursor(pm, qRound(hot.x() * scale), qRound(hot.y() * scale));
}

QPoint cursorHotSpot(const QByteArray& curFile)
{
    // ICONDIR (reserved, type 2 for a cursor, count) and the first entry, whose planes
    // and bit count fields hold the hot spot's column and row in a cursor file.
    if (curFile.size() < 22)
        return {};
    const auto* d = reinterpret_cast<const uchar*>(curFile.constData());
    if (qFromLittleEndian<quint16>(d) != 0 || qFromLittleEndian<quint16>(d + 2) != 2
        || qFromLittleEndian<quint16>(d + 4) == 0)
        return {};
    return {qFromLittleEndian<quint16>(d + 10), qFromLittleEndian<quint16>(d + 12)};
}

} // namespace jessamar::assets
