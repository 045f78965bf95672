#include "assets/Pictures.h"

#include <QFile>
#include <QtEndian>

namespace jessamar::pictures {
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

} // namespace

QIcon mainIcon()
{
    // A window's icon needs the 32-pixel drawing and the 64 for doubled screens. Qt decodes
    // every file added here at once, and the window system is sent every size as one
    // property before the window maps: the 128 and 256 cost start-up a fifth of its work
    // and stay with the launcher, which takes them from the installed icon theme.
    QIcon icon(QStringLiteral(":/assets/Varlane.ico"));
    icon.addFile(QStringLiteral(":/assets/hicolor/64x64/apps/org.jessamar.Jessamar.png"), QSize(64, 64));
    return icon;
}

QIcon aboutIcon()
{
    return QIcon(QStringLiteral(":/assets/frmAbout.ico"));
}

QIcon previewIcon()
{
    return QIcon(QStringLiteral(":/assets/frmExample.ico"));
}

QPixmap aboutPicture()
{
    return pixmap(QStringLiteral(":/assets/about.bmp"), "BMP");
}

QPixmap previewPicture()
{
    return pixmap(QStringLiteral(":/assets/preview.jpg"), "JPEG");
}

QCursor handCursor()
{
    const QByteArray cur = resource(QStringLiteral(":/assets/hand.cur"));
    QPixmap pm;
    pm.loadFromData(cur, "CUR");
    const QPoint hot = cursorHotSpot(cur);
    return QCursor(pm, hot.x(), hot.y());
}

QPoint cursorHotSpot(const QByteArray& curFile)
{
    // ICONDIR (reserved, type 2 for a cursor, count) and the first entry, whose planes
    // and bit count fields hold the hot spot's column and row in a cursor file.
    if (curFile.size() < 22)
        return {};
    const auto* d = reinterpret_cast<const uchar*>(curFile.constData());
    if (qFromLittleEndian<quint16>(d) != 0 || qFromLittleEndian<quint16>(d + 2) != 2 || qFromLittleEndian<quint16>(d + 4) == 0)
        return {};
    return { qFromLittleEndian<quint16>(d + 10), qFromLittleEndian<quint16>(d + 12) };
}

} // namespace jessamar::pictures
