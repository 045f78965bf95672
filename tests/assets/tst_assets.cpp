// The embedded pictures, read back byte by byte: a file of the wrong kind, size, depth
// or drawing fails here before a window shows it.

#include "assets/Pictures.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTest>
#include <QtEndian>

using namespace jessamar;

namespace {

// A picture that is missing or cannot be opened gives an empty array, so the tests that read by
// offset compare the size before they look at a byte.
QByteArray embedded(const char* name)
{
    QFile f(QStringLiteral(":/assets/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Reads the little-endian fields of the ICO, CUR and BMP headers. The offset is not checked here,
// so the caller must know that the data reaches past it.
quint16 u16(const QByteArray& d, int at)
{
    return qFromLittleEndian<quint16>(d.constData() + at);
}

quint32 u32(const QByteArray& d, int at)
{
    return qFromLittleEndian<quint32>(d.constData() + at);
}

qint32 i32(const QByteArray& d, int at)
{
    return qFromLittleEndian<qint32>(d.constData() + at);
}

// The AND mask of a 32 x 32 icon or cursor image that starts at `image`, with `colours`
// palette entries and `bits` a pixel: true where the pixel is transparent.
QList<bool> andMask(const QByteArray& d, int image, int colours, int bits)
{
    // The mask lies behind the 40-byte header, the palette of 4 bytes a colour and the colour
    // pixels. For an icon in 256 colours at 22 that is 22 + 40 + 1024 + 1024 = 2110, and the
    // mask's 128 bytes end the file at 2238.
    const int mask = image + 40 + colours * 4 + 32 * 32 * bits / 8;
    QList<bool> out(32 * 32);
    for (int row = 0; row < 32; ++row) {
        const int y = 31 - row; // bottom-up
        // A row is 32 bits in 4 bytes, so it needs no padding. The leftmost pixel is the highest
        // bit of its byte: x = 9 is bit 6 of the row's second byte.
        for (int x = 0; x < 32; ++x)
            out[y * 32 + x] = (uchar(d[mask + row * 4 + x / 8]) >> (7 - x % 8)) & 1;
    }
    return out;
}

// Counts the fully transparent pixels only; one with partial alpha counts as drawn.
int transparentIn(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += qAlpha(image.pixel(x, y)) == 0;
    return n;
}

// A BMP's palette index at (x, y) counted from the top, for a bottom-up 8-bit file.
struct Bmp {
    QByteArray d;
    int width() const { return i32(d, 18); }
    int height() const { return i32(d, 22); }
    // BMP rows are padded to a multiple of 4 bytes: 481 pixels take 484.
    int stride() const { return (width() + 3) & ~3; }
    // The pixel data starts where the field at 10 says, with the bottom row first. In a picture
    // 330 high, y = 0 is the last row stored, 329 strides in.
    uchar index(int x, int y) const { return uchar(d[int(u32(d, 10)) + (height() - 1 - y) * stride() + x]); }
    QRgb colour(int x, int y) const
    {
        // The palette follows the 14-byte file header and the 40-byte info header. Its entries are
        // 4 bytes in the order blue, green, red and an unused one, hence the reversed offsets.
        const int at = 54 + 4 * index(x, y);
        return qRgb(uchar(d[at + 2]), uchar(d[at + 1]), uchar(d[at]));
    }
};

// Limits rather than one exact value, so that the shades of red in different pictures all pass
// while the pale ground and the greys do not.
bool isRed(QRgb c)
{
    return qRed(c) > 180 && qGreen(c) < 60 && qBlue(c) < 80;
}

} // namespace

class TestAssets : public QObject {
    Q_OBJECT

private slots:
    void icon_data();
    void icon();
    void iconsDiffer();
    void handCursor();
    void cursorHotSpotOfOtherData_data();
    void cursorHotSpotOfOtherData();
    void aboutPicture();
    void previewPicture();
    void hicolorIcons_data();
    void hicolorIcons();
    void smallIcon();
    void installerPicture();
    void accessors();
    void sharpPictures_data();
    void sharpPictures();
};

void TestAssets::icon_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("transparent"); // -1: not fixed
    QTest::newRow("main") << "Varlane.ico" << -1;
    QTest::newRow("about") << "frmAbout.ico" << 790;
    QTest::newRow("preview") << "frmExample.ico" << 783;
}

void TestAssets::icon()
{
    QFETCH(QString, name);
    QFETCH(int, transparent);
    const QByteArray d = embedded(name.toLatin1());
    // 6 bytes of directory, 16 of its entry, 40 of image header, 1024 of palette, 1024 of pixels
    // and 128 of mask. The later reads at fixed offsets rely on this size.
    QCOMPARE(d.size(), 2238);
    // Directory: one icon image, 32 x 32, 256 colours, 8 bits.
    QCOMPARE(u16(d, 0), 0);
    // Type 1 is an icon, where the hand has 2; the next field is the number of images.
    QCOMPARE(u16(d, 2), 1);
    QCOMPARE(u16(d, 4), 1);
    QCOMPARE(uchar(d[6]), 32);
    QCOMPARE(uchar(d[7]), 32);
    // The colour count is a single byte, in which 256 does not fit and is written as 0.
    QCOMPARE(uchar(d[8]), 0);
    QCOMPARE(u16(d, 12), 8);
    // The image's length and its offset: 2238 - 22 = 2216 bytes, right behind the directory and
    // its single entry.
    QCOMPARE(u32(d, 14), 2216u);
    QCOMPARE(u32(d, 18), 22u);
    // The image: XOR and AND halves, 8 bits a pixel, uncompressed.
    QCOMPARE(u32(d, 22), 40u);
    QCOMPARE(i32(d, 26), 32);
    // An icon's header gives the height of both halves together, so 32 rows read as 64.
    QCOMPARE(i32(d, 30), 64);
    QCOMPARE(u16(d, 36), 8);
    QCOMPARE(u32(d, 38), 0u);

    const QList<bool> mask = andMask(d, 22, 256, 8);
    const int masked = int(std::count(mask.begin(), mask.end(), true));
    // Where the count is not fixed, the range still catches a mask that is all clear or all set,
    // which would count 0 or 1024.
    if (transparent >= 0)
        QCOMPARE(masked, transparent);
    else
        QVERIFY2(masked > 200 && masked < 900, qPrintable(QString::number(masked)));
    // Transparent pixels are black in the XOR image, so the screen shows through.
    const int pixels = 22 + 40 + 1024;
    // The mask list runs from the top and the file's pixels from the bottom. Entry 33 is row 1,
    // column 1, and its palette index is read from stored row 30.
    for (int i = 0; i < 1024; ++i)
        if (mask[i]) {
            const int at = 22 + 40 + 4 * uchar(d[pixels + (31 - i / 32) * 32 + i % 32]);
            QCOMPARE(qRgb(uchar(d[at + 2]), uchar(d[at + 1]), uchar(d[at])), qRgb(0, 0, 0));
        }

    QImage image;
    QVERIFY(image.loadFromData(d, "ICO"));
    QCOMPARE(image.size(), QSize(32, 32));
    // Qt's decoder has to find as many transparent pixels as the mask read by hand, which ties the
    // file's bytes to what a window will show.
    QCOMPARE(transparentIn(image), masked);
}

void TestAssets::iconsDiffer()
{
    // All three are brought to one format, so that a difference can only come from the pixels.
    QList<QImage> icons;
    for (const char* name : {"Varlane.ico", "frmAbout.ico", "frmExample.ico"})
        icons.append(QImage::fromData(embedded(name), "ICO").convertToFormat(QImage::Format_ARGB32));
    QVERIFY(icons[0] != icons[1]);
    QVERIFY(icons[0] != icons[2]);
    QVERIFY(icons[1] != icons[2]);

    // The main hawk has red eyes; the silhouette is black and grey only.
    auto hasRed = [](const QImage& image) {
        // Transparent pixels are passed over, as a colour stored under them is never seen.
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                if (qAlpha(image.pixel(x, y)) && isRed(image.pixel(x, y)))
                    return true;
        return false;
    };
    QVERIFY(hasRed(icons[0]));
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const QRgb c = icons[2].pixel(x, y);
            if (qAlpha(c))
                QVERIFY2(qRed(c) == qGreen(c) && qGreen(c) == qBlue(c), "the silhouette has a colour");
        }
}

void TestAssets::handCursor()
{
    const QByteArray d = embedded("hand.cur");
    // 22 bytes of directory, 40 of header, 64 of palette for 16 colours, 512 of pixels at two a
    // byte, and 128 of mask.
    QCOMPARE(d.size(), 766);
    QCOMPARE(u16(d, 2), 2); // cursor
    QCOMPARE(u16(d, 4), 1);
    QCOMPARE(uchar(d[6]), 32);
    QCOMPARE(uchar(d[7]), 32);
    QCOMPARE(uchar(d[8]), 16);
    // In a cursor's directory entry these two fields hold the hot spot's x and y, where an icon
    // keeps its planes and its bits a pixel.
    QCOMPARE(u16(d, 10), 6);
    QCOMPARE(u16(d, 12), 1);
    QCOMPARE(u32(d, 14), 744u);
    QCOMPARE(i32(d, 30), 64);
    QCOMPARE(u16(d, 36), 4);
    QCOMPARE(assets::cursorHotSpot(d), QPoint(6, 1));

    const QList<bool> mask = andMask(d, 22, 16, 4);
    QCOMPARE(int(std::count(mask.begin(), mask.end(), true)), 791);

    // The hot spot is the first white pixel of the fingertip, under its outline.
    const QImage image = QImage::fromData(d, "CUR").convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(image.size(), QSize(32, 32));
    QCOMPARE(transparentIn(image), 791);
    // Gives the column of the leftmost white pixel in a row, or -1 if it has none. Row 0 has only
    // outline and row 1 starts white at 6, which is the hot spot (6, 1).
    auto firstWhite = [&](int y) {
        for (int x = 0; x < 32; ++x)
            if (image.pixel(x, y) == qRgb(255, 255, 255))
                return x;
        return -1;
    };
    QCOMPARE(firstWhite(0), -1);
    QCOMPARE(firstWhite(1), 6);
    // The pixels directly above and to the left of the hot spot belong to the black outline.
    QCOMPARE(image.pixel(6, 0), qRgb(0, 0, 0));
    QCOMPARE(image.pixel(5, 1), qRgb(0, 0, 0));

    // The cursor made for the program must carry the same hot spot as the file's bytes.
    const QCursor cursor = assets::handCursor();
    QCOMPARE(cursor.hotSpot(), QPoint(6, 1));
    QCOMPARE(cursor.pixmap().size(), QSize(32, 32));
}

void TestAssets::cursorHotSpotOfOtherData_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::newRow("empty") << QByteArray();
    // 13 bytes end in the middle of the hot spot's y, which takes bytes 12 and 13.
    QTest::newRow("cut short") << embedded("hand.cur").left(13);
    // An icon has its bit count, 8, where a cursor has y, so the type must be looked at first.
    QTest::newRow("icon file") << embedded("frmAbout.ico");
    // The type says cursor but the image count is 0. Reading the entry regardless would give 1285
    // (0x0505) for both coordinates.
    QTest::newRow("no images") << QByteArray::fromHex("000002000000") + QByteArray(16, '\x05');
}

void TestAssets::cursorHotSpotOfOtherData()
{
    QFETCH(QByteArray, data);
    QCOMPARE(assets::cursorHotSpot(data), QPoint(0, 0));
}

void TestAssets::aboutPicture()
{
    const Bmp bmp{embedded("about.bmp")};
    const QByteArray& d = bmp.d;
    // 14 + 40 + 1024 bytes before the pixels, then 330 rows of 484 bytes.
    QCOMPARE(d.size(), 160798);
    QCOMPARE(d.left(2), QByteArray("BM"));
    QCOMPARE(u32(d, 2), 160798u);
    QCOMPARE(u32(d, 10), 14u + 40 + 256 * 4);
    QCOMPARE(u32(d, 14), 40u);
    QCOMPARE(bmp.width(), 481);
    QCOMPARE(bmp.height(), 330); // positive: bottom-up
    QCOMPARE(u16(d, 28), 8);
    QCOMPARE(u32(d, 30), 0u); // uncompressed
    // Pixels a metre, across and down: 3780 is 96 an inch.
    QCOMPARE(i32(d, 38), 3780);
    QCOMPARE(i32(d, 42), 3780);

    // Collects palette indexes, not colours, so two entries of the same colour would count as two.
    QSet<int> used;
    for (int y = 0; y < 330; ++y)
        for (int x = 0; x < 481; ++x)
            used.insert(bmp.index(x, y));
    QCOMPARE(used.size(), 25);

    // The logo fills rows 8 to 248; above and below it lies plain ground, where the
    // window's labels and button stand.
    const QRgb ground = qRgb(255, 251, 240);
    auto rowIsGround = [&](int y) {
        for (int x = 0; x < 481; ++x)
            if (bmp.colour(x, y) != ground)
                return false;
        return true;
    };
    for (int y = 0; y < 8; ++y)
        QVERIFY2(rowIsGround(y), qPrintable(QStringLiteral("row %1").arg(y)));
    // The first and last rows of the logo must hold something else than ground; with the loops
    // around them this fixes its height exactly.
    QVERIFY(!rowIsGround(8));
    QVERIFY(!rowIsGround(248));
    for (int y = 249; y < 330; ++y)
        QVERIFY2(rowIsGround(y), qPrintable(QStringLiteral("row %1").arg(y)));

    // The red band and the red bar, to the pixel, at their ends clear of the diamond
    // and the letters.
    struct Stripe {
        // All four bounds are inclusive: the band is 19 rows high, 159 to 177.
        int top, bottom, left, right;
    };
    for (Stripe s : {Stripe{159, 177, 54, 350}, Stripe{230, 233, 56, 352}}) {
        // Down the whole height, the end columns are red and their outer neighbours are not, so a
        // shift of one pixel sideways fails.
        for (int y = s.top; y <= s.bottom; ++y) {
            QVERIFY(isRed(bmp.colour(s.left, y)));
            QVERIFY(isRed(bmp.colour(s.right, y)));
            QVERIFY(!isRed(bmp.colour(s.left - 1, y)));
            QVERIFY(!isRed(bmp.colour(s.right + 1, y)));
        }
        // The same for the upper and lower edges, at columns near the ends only: 54, 74 and 348
        // for the band.
        for (int x : {s.left, s.left + 20, s.right - 2}) {
            QVERIFY(isRed(bmp.colour(x, s.top)));
            QVERIFY(!isRed(bmp.colour(x, s.top - 1)));
            QVERIFY(!isRed(bmp.colour(x, s.bottom + 1)));
        }
    }

    const QImage image = QImage::fromData(d, "BMP");
    QCOMPARE(image.size(), QSize(481, 330));
    // Row 300 lies below the logo, so Qt has to decode this pixel as ground too.
    QCOMPARE(image.pixel(10, 300), ground);
}

void TestAssets::previewPicture()
{
    const QByteArray d = embedded("preview.jpg");
    QVERIFY2(d.size() > 150000 && d.size() < 260000, qPrintable(QString::number(d.size())));
    QCOMPARE(d.left(2), QByteArray::fromHex("ffd8"));

    // Walk the markers up to the start of the scan.
    auto be16 = [&](int at) { return qFromBigEndian<quint16>(d.constData() + at); };
    bool jfif = false, sof0 = false;
    // Starts behind the two-byte start marker, which has no length field.
    int at = 2;
    while (at + 4 <= d.size() && uchar(d[at]) == 0xff) {
        const uchar marker = uchar(d[at + 1]);
        const int length = be16(at + 2);
        const int body = at + 4;
        // The fifth byte compared is the zero that ends the name.
        if (marker == 0xe0 && d.mid(body, 5) == QByteArray("JFIF", 5)) {
            jfif = true;
            QCOMPARE(uchar(d[body + 5]), 1); // version 1.00
            QCOMPARE(uchar(d[body + 6]), 0);
            QCOMPARE(uchar(d[body + 7]), 1); // dots an inch
            QCOMPARE(be16(body + 8), 96);
            QCOMPARE(be16(body + 10), 96);
        } else if (marker == 0xc0) {
            // The baseline frame header holds the sample depth, then height before width, then the
            // number of components.
            sof0 = true;
            QCOMPARE(uchar(d[body]), 8);
            QCOMPARE(be16(body + 1), 628);
            QCOMPARE(be16(body + 3), 675);
            QCOMPARE(uchar(d[body + 5]), 3);
            // A component takes 3 bytes with its sampling factors in the second, so these are at
            // body + 7, 10 and 13. 0x11 is one by one.
            for (int c = 0; c < 3; ++c)
                QCOMPARE(uchar(d[body + 6 + 3 * c + 1]), 0x11); // no subsampling
        } else {
            // Markers 0xc0 to 0xcf start frames, save for 0xc4 and 0xcc, which hold coding tables.
            QVERIFY2(marker < 0xc1 || marker > 0xcf || marker == 0xc4 || marker == 0xcc, "a frame other than baseline");
        }
        // Compressed data follows the scan header, and it has no segment lengths to step by.
        if (marker == 0xda)
            break;
        // The length counts its own two bytes but not the two of the marker.
        at += 2 + length;
    }
    // The walk also ends at the first byte that is not a marker, so both headers must have been
    // met.
    QVERIFY(jfif);
    QVERIFY(sof0);
}

void TestAssets::hicolorIcons_data()
{
    QTest::addColumn<int>("size");
    for (int size : {32, 48, 64, 128, 256})
        QTest::addRow("%d", size) << size;
}

void TestAssets::hicolorIcons()
{
    QFETCH(int, size);
    // Read from the source assets on disk, not from the embedded ones.
    const QString path = QStringLiteral(JESSAMAR_ASSETS_DIR "/hicolor/%1x%1/apps/org.jessamar.Jessamar.png").arg(size);
    QImage image(path, "PNG");
    QCOMPARE(image.size(), QSize(size, size));
    QVERIFY(image.hasAlphaChannel());
    QCOMPARE(qAlpha(image.pixel(size - 1, 0)), 0);

    // The same hawk as the window's icon: at 32 pixels its cover matches the icon's mask
    // but for the antialiased edge.
    const QImage small = image.scaled(32, 32, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage icon = QImage::fromData(embedded("Varlane.ico"), "ICO").convertToFormat(QImage::Format_ARGB32);
    // Counts the pixels that one picture covers and the other does not, with half alpha as the
    // limit for the smoothed one. Fewer than 40 of the 1024 may differ.
    int differ = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            differ += (qAlpha(small.pixel(x, y)) >= 128) != (qAlpha(icon.pixel(x, y)) > 0);
    QVERIFY2(differ < 40, qPrintable(QString::number(differ)));
}

// At 16 pixels the hawk is drawn for the pixel grid: no half-covered edge, the red eye
// kept, the same outline as the drawing at that size; the program file and the window
// both show this image there.
void TestAssets::smallIcon()
{
    const QImage image =
        QImage(QStringLiteral(JESSAMAR_ASSETS_DIR "/jessamar-16.png"), "PNG").convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(image.size(), QSize(16, 16));
    const QImage drawing = QImage(QStringLiteral(JESSAMAR_ASSETS_DIR "/hicolor/32x32/apps/org.jessamar.Jessamar.png"))
                               .scaled(16, 16, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                               .convertToFormat(QImage::Format_ARGB32);
    int differ = 0, red = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const QRgb c = image.pixel(x, y);
            QVERIFY2(qAlpha(c) == 0 || qAlpha(c) == 255,
                     qPrintable(QStringLiteral("(%1, %2) is half covered").arg(x).arg(y)));
            red += qAlpha(c) && isRed(c);
            differ += (qAlpha(drawing.pixel(x, y)) >= 128) != (qAlpha(c) > 0);
        }
    QVERIFY(red > 0);
    // Placed by hand, the outline runs up to a pixel off the scaled drawing's (31 pixels of
    // the 256 here); another picture differs in far more.
    QVERIFY2(differ <= 40, qPrintable(QStringLiteral("%1 pixels differ from the drawing's cover").arg(differ)));

    QImageReader program(QStringLiteral(JESSAMAR_ASSETS_DIR "/jessamar.ico"), "ICO");
    bool found = false;
    for (int i = 0; i < program.imageCount() && !found; ++i) {
        program.jumpToImage(i);
        const QImage entry = program.read();
        if (entry.size() == QSize(16, 16)) {
            found = true;
            QCOMPARE(entry.convertToFormat(QImage::Format_ARGB32), image);
        }
    }
    QVERIFY2(found, "the program file's icon has no 16-pixel image");
    QCOMPARE(assets::mainIcon().pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32), image);
}

// The side picture of the installer's first and last pages: the size those pages show, a
// format every Windows loads, and the main hawk on it, red eye and all.
void TestAssets::installerPicture()
{
    QFile file(QStringLiteral(JESSAMAR_ASSETS_DIR "/installer.bmp"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray d = file.readAll();
    QCOMPARE(d.left(2), QByteArray("BM"));
    QCOMPARE(qsizetype(u32(d, 2)), d.size());
    QCOMPARE(i32(d, 18), 164);
    QCOMPARE(i32(d, 22), 314); // positive: bottom-up
    QCOMPARE(u16(d, 28), 24);
    QCOMPARE(u32(d, 30), 0u); // uncompressed
    const QImage image = QImage::fromData(d, "BMP");
    QCOMPARE(image.size(), QSize(164, 314));
    int red = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            red += isRed(image.pixel(x, y));
    QVERIFY2(red > 50, qPrintable(QString::number(red)));
    // Sky above the bird: no stock picture of the tool's own.
    QCOMPARE(image.pixel(80, 4), image.pixel(4, 4));
    QVERIFY(qBlue(image.pixel(80, 4)) > qRed(image.pixel(80, 4)));
}

void TestAssets::accessors()
{
    for (const QIcon& icon : {assets::mainIcon(), assets::aboutIcon(), assets::previewIcon()}) {
        QVERIFY(!icon.isNull());
        QCOMPARE(icon.pixmap(32, 32).size(), QSize(32, 32));
    }
    // Launchers and doubled screens get the larger drawing, not the 32 scaled up.
    QCOMPARE(assets::mainIcon().pixmap(64, 64).toImage(),
             QImage(QStringLiteral(JESSAMAR_ASSETS_DIR "/hicolor/64x64/apps/org.jessamar.Jessamar.png"))
                 .convertToFormat(QImage::Format_ARGB32_Premultiplied));
    for (const auto& [icon, name] :
         {std::pair{assets::aboutIcon(), "frmAbout"}, std::pair{assets::previewIcon(), "frmExample"}}) {
        QImage large(QStringLiteral(JESSAMAR_ASSETS_DIR "/%1-64.png").arg(QLatin1String(name)));
        // Both sides are converted to one format, as an icon's pixmap need not keep the file's.
        QCOMPARE(icon.pixmap(64, 64).toImage().convertToFormat(QImage::Format_ARGB32),
                 large.convertToFormat(QImage::Format_ARGB32));
    }
    QCOMPARE(assets::aboutPicture().size(), QSize(481, 330));
    QCOMPARE(assets::previewPicture().size(), QSize(675, 628));
}

void TestAssets::sharpPictures_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<int>("handSize");
    QTest::addColumn<QPoint>("hotSpot");
    QTest::newRow("1") << 1.0 << 32 << QPoint(6, 1);
    // 32 x 1.5 = 48 device pixels. The hot spot scales along: 6 becomes 9, and 1 becomes 1.5,
    // rounded up to 2.
    QTest::newRow("1.5") << 1.5 << 48 << QPoint(9, 2);
    QTest::newRow("2") << 2.0 << 64 << QPoint(12, 2);
    // Three times 32 would be 96, but the hand stops at 64, so its hot spot stays that of ratio 2.
    QTest::newRow("3") << 3.0 << 64 << QPoint(12, 2);
}

// Above a device pixel ratio of 1 the pictures come from their doubles, at the same
// logical size; the hand is as many device pixels as 32 make there, up to its 64.
void TestAssets::sharpPictures()
{
    QFETCH(qreal, ratio);
    QFETCH(int, handSize);
    QFETCH(QPoint, hotSpot);
    // There is no drawing between or beyond the two: 1.5 and 3 both use the double, whose pixmap
    // then reports a ratio of 2.
    const int scale = ratio > 1 ? 2 : 1;
    for (const QPixmap& picture : {assets::aboutPicture(ratio), assets::previewPicture(ratio)}) {
        QCOMPARE(picture.devicePixelRatio(), qreal(scale));
        QVERIFY(picture.deviceIndependentSize() == QSizeF(481, 330)
                || picture.deviceIndependentSize() == QSizeF(675, 628));
    }
    QImage source(QStringLiteral(JESSAMAR_ASSETS_DIR "/%1").arg(scale == 2 ? "about@2x.bmp" : "about.bmp"));
    source.setDevicePixelRatio(scale);
    QCOMPARE(assets::aboutPicture(ratio).toImage().convertToFormat(QImage::Format_RGB32),
             source.convertToFormat(QImage::Format_RGB32));
    const QCursor hand = assets::handCursor(ratio);
    QCOMPARE(hand.pixmap().size(), QSize(handSize, handSize));
    QCOMPARE(hand.hotSpot(), hotSpot);
}

// The full application is needed here, since pixmaps, icons and cursors cannot be made without
// one.
QTEST_MAIN(TestAssets)
#include "tst_assets.moc"
