#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPoint>

#include <stdexcept>

namespace assets {

// Every writer throws this with a plain message; main reports it and exits non-zero,
// so a broken drawing never reaches assets/.
struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// An icon file with one 32 x 32 image, 8 bits a pixel, 256-entry palette and AND mask.
// `image` is Format_Indexed8 with exactly 256 colours; `transparent` is a
// Format_Mono image of the same size where bit 1 marks a transparent pixel. The
// colour index of transparent pixels should be one whose colour is black, so that
// the XOR image leaves the screen as it is.
QByteArray icoFile(const QImage& image, const QImage& transparent);

// One image of a multi-size icon file: its directory entry's fields and its bytes.
struct IconResource {
    int size; // pixels a side, 1 to 256
    int bitsPerPixel;
    QByteArray bytes;
};
// The image of a one-image file made by icoFile.
IconResource iconResourceOf(const QByteArray& icoFileBytes);
// An ARGB image of at most 255 pixels a side at 32 bits a pixel, straight alpha, with the
// AND mask marking the fully transparent pixels.
IconResource argbIconResource(const QImage& image);
// A PNG file as the image of its size, as Windows reads icons of 256 pixels.
IconResource pngIconResource(const QByteArray& png, int size);
// An icon file of several images, in the order given.
QByteArray multiIconFile(const QList<IconResource>& images);

// A cursor file with one 32 x 32 image, 4 bits a pixel (16 colours) and AND mask, with
// its hot spot in the directory entry. `image` is Format_Indexed8 with at most 16
// colours (the palette is padded with black).
QByteArray curFile(const QImage& image, const QImage& transparent, QPoint hotSpot);

// An uncompressed bottom-up 8-bit BMP with a 256-entry colour table (padded with
// black past the image's own colours) at the given resolution.
QByteArray bmp8File(const QImage& image, int pixelsPerMetre);

// A baseline JFIF 1.00 JPEG with no chroma subsampling at the given dots per inch.
QByteArray jpegFile(const QImage& image, int quality, int dpi);

} // namespace assets
