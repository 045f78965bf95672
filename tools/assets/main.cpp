// Draws every picture of the program into the assets folder given on the command line.
// Run through scripts/make-assets.sh, on the offscreen platform with Liberation Sans,
// so that every run gives the same bytes.

#include "Drawings.h"
#include "Writers.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>

#include <cstdio>

namespace {

void save(const QDir& dir, const QString& name, const QByteArray& bytes, qsizetype expectedSize = -1)
{
    if (expectedSize >= 0 && bytes.size() != expectedSize)
        throw assets::Failure(
            QStringLiteral("%1: %2 bytes, expected %3").arg(name).arg(bytes.size()).arg(expectedSize).toStdString());
    const QString path = dir.filePath(name);
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        throw assets::Failure("cannot create the folder of " + path.toStdString());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size() || !f.flush())
        throw assets::Failure("cannot write " + path.toStdString() + ": " + f.errorString().toStdString());
    std::printf("%-52s %7lld bytes\n", qPrintable(name), static_cast<long long>(bytes.size()));
}

// The picture in one of the formats Qt writes as the files need them: PNG, and 24-bit BMP.
QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, format))
        throw assets::Failure(std::string("cannot encode a ") + format + " picture");
    return bytes;
}

QByteArray png(const QImage& image)
{
    return encoded(image, "PNG");
}

int transparentCount(const QImage& mono)
{
    int n = 0;
    for (int y = 0; y < mono.height(); ++y)
        for (int x = 0; x < mono.width(); ++x)
            n += mono.pixelIndex(x, y);
    return n;
}

QByteArray saveIcon(const QDir& dir, const QString& name, assets::Drawing draw, int transparent)
{
    const QImage drawing = assets::renderDrawing(draw, 32);
    const assets::IconImage icon = assets::toIconImage(drawing, transparent < 0 ? -1 : 1024 - transparent, 256);
    const QByteArray bytes = assets::icoFile(icon.image, icon.transparent);
    save(dir, name, bytes, 2238);
    std::printf("  %d of 1024 transparent (%d at half cover), %d colours\n", transparentCount(icon.transparent),
                transparentCount(assets::toIconImage(drawing, -1, 256).transparent), assets::usedColours(icon.image));
    return bytes;
}

// The program file's icon, for Explorer, the Start menu and the taskbar at every scale:
// the main hawk at each size Windows asks for, in 32 bits with alpha and at 256 as PNG,
// the 16 drawn pixel by pixel, and the main window's own 256-colour image beside the
// 32-bit one of its size.
QByteArray programIcon(const QByteArray& windowIcon)
{
    QList<assets::IconResource> images{assets::argbIconResource(assets::smallPerchedHawk())};
    for (int size : {20, 24, 32, 40, 48, 64})
        images.append(assets::argbIconResource(assets::renderDrawing(assets::drawPerchedHawk, size)));
    images.insert(4, assets::iconResourceOf(windowIcon));
    images.append(assets::pngIconResource(png(assets::renderDrawing(assets::drawPerchedHawk, 256)), 256));
    return assets::multiIconFile(images);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s ASSETS-DIR\n", argv[0]);
        return 2;
    }
    QApplication::setFont(QFont(QStringLiteral("Liberation Sans"), 8));
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    try {
        const QByteArray mainIcon = saveIcon(dir, QStringLiteral("Varlane.ico"), assets::drawPerchedHawk, -1);
        saveIcon(dir, QStringLiteral("frmAbout.ico"), assets::drawFlyingHawk, 790);
        saveIcon(dir, QStringLiteral("frmExample.ico"), assets::drawHawkSilhouette, 783);
        for (int size : {32, 48, 64, 128, 256})
            save(dir, QStringLiteral("hicolor/%1x%1/apps/org.jessamar.Jessamar.png").arg(size),
                 png(assets::renderDrawing(assets::drawPerchedHawk, size)));
        save(dir, QStringLiteral("jessamar.ico"), programIcon(mainIcon));
        save(dir, QStringLiteral("jessamar-16.png"), png(assets::smallPerchedHawk()));
        QImage installer = assets::installerPicture().convertToFormat(QImage::Format_RGB32);
        installer.setDotsPerMeterX(3780);
        installer.setDotsPerMeterY(3780);
        save(dir, QStringLiteral("installer.bmp"), encoded(installer, "BMP"), 154542);

        const assets::IconImage hand = assets::handCursor();
        save(dir, QStringLiteral("hand.cur"), assets::curFile(hand.image, hand.transparent, assets::handHotSpot), 766);
        std::printf("  %d of 1024 transparent\n", transparentCount(hand.transparent));

        const QImage about = assets::aboutPicture();
        save(dir, QStringLiteral("about.bmp"), assets::bmp8File(about, 3780), 160798);
        std::printf("  %d colours\n", assets::usedColours(about));

        save(dir, QStringLiteral("preview.jpg"), assets::jpegFile(assets::previewPicture(), 96, 96));

        // The same pictures at twice the size, for screens of more than one device pixel a
        // pixel: PNG where the small file's format has no room for them.
        save(dir, QStringLiteral("about@2x.bmp"), assets::bmp8File(assets::aboutPicture(2), 7560));
        save(dir, QStringLiteral("preview@2x.jpg"), assets::jpegFile(assets::previewPicture(2), 96, 192));
        save(dir, QStringLiteral("frmAbout-64.png"), png(assets::renderDrawing(assets::drawFlyingHawk, 64)));
        save(dir, QStringLiteral("frmExample-64.png"), png(assets::renderDrawing(assets::drawHawkSilhouette, 64)));
        const assets::IconImage largeHand = assets::handCursor(2);
        QImage hand2x(largeHand.image.size(), QImage::Format_ARGB32);
        for (int y = 0; y < hand2x.height(); ++y)
            for (int x = 0; x < hand2x.width(); ++x)
                hand2x.setPixel(
                    x, y, largeHand.transparent.pixelIndex(x, y) ? qRgba(0, 0, 0, 0) : largeHand.image.pixel(x, y));
        save(dir, QStringLiteral("hand@2x.png"), png(hand2x));
    } catch (const assets::Failure& e) {
        std::fprintf(stderr, "jessamar-assets: %s\n", e.what());
        return 1;
    }
    return 0;
}
