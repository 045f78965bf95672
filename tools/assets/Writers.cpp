/*
 * Builds icon, cursor, BMP and JPEG files in memory, byte by byte except for JPEG, which libjpeg
 * compresses. The icon and cursor writers check their input first and then append directory,
 * header, palette, colour pixels and mask in that order, with sizes worked out beforehand because
 * the headers come before the data. Images for a multi-size icon are made one at a time as
 * IconResource values, and multiIconFile joins them behind a common directory. Bad input and
 * libjpeg errors are reported by throwing Failure.
 */
#include "Writers.h"

#include <QtEndian>

#include <csetjmp>
#include <cstdlib>
#include <string>

#include <jpeglib.h>

namespace assets {
namespace {

// Appends the low byte first, as these Windows formats require, whatever the byte order of the
// machine: 0x0102 becomes 02 01.
void put16(QByteArray& out, quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

void put32(QByteArray& out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

// Palette entries are stored as blue, green, red and a reserved zero, so any alpha in the colour
// is dropped.
void putColour(QByteArray& out, QRgb c)
{
    out.append(char(qBlue(c)));
    out.append(char(qGreen(c)));
    out.append(char(qRed(c)));
    out.append(char(0));
}

// Has to run before anything is written: the functions below use fixed loops of 32 and read raw
// index bytes. Both bit orders of a monochrome mask are accepted because putMask reads it through
// pixelIndex.
void checkIconInput(const QImage& image, const QImage& transparent)
{
    if (image.size() != QSize(32, 32) || transparent.size() != QSize(32, 32))
        throw Failure("icon images must be 32 x 32");
    if (image.format() != QImage::Format_Indexed8)
        throw Failure("icon image must be indexed");
    if (transparent.format() != QImage::Format_Mono && transparent.format() != QImage::Format_MonoLSB)
        throw Failure("icon mask must be monochrome");
}

// BITMAPINFOHEADER of an icon image: the height counts the XOR and the AND image.
void putIconInfoHeader(QByteArray& out, int bitsPerPixel, int imageBytes)
{
    put32(out, 40);
    put32(out, 32);
    put32(out, 64);
    put16(out, 1);
    put16(out, quint16(bitsPerPixel));
    put32(out, 0);
    put32(out, quint32(imageBytes));
    put32(out, 0);
    put32(out, 0);
    // Zero colours used means the full palette for the bit depth, 256 entries at 8 bits and 16 at
    // 4, so callers must write exactly that many.
    put32(out, 0);
    put32(out, 0);
}

// The file header and its one directory entry, for a 32 x 32 image whose resource follows
// at once. An icon's entry holds planes and bits a pixel where a cursor's holds its hot spot.
void putDirectory(QByteArray& out, quint16 type, int colourCount, quint16 first, quint16 second, int resBytes)
{
    put16(out, 0);
    put16(out, type);
    put16(out, 1);
    out.append(char(32));
    out.append(char(32));
    out.append(char(colourCount)); // 0 for 256 colours
    out.append(char(0));
    put16(out, first);
    put16(out, second);
    put32(out, quint32(resBytes));
    // The image starts right after the 6-byte header and the one 16-byte entry, at offset 22.
    put32(out, 6 + 16);
}

// The AND mask, bottom-up, one bit a pixel, most significant bit first.
void putMask(QByteArray& out, const QImage& transparent)
{
    for (int y = 31; y >= 0; --y) {
        quint32 row = 0;
        for (int x = 0; x < 32; ++x)
            if (transparent.pixelIndex(x, y) == 1)
                row |= 0x80000000u >> x;
        char b[4];
        // Big-endian here, unlike the other fields, so that the leftmost pixel ends up in the
        // first byte. The 32 bits fill 4 bytes, which is already the row alignment needed.
        qToBigEndian(row, b);
        out.append(b, 4);
    }
}

} // namespace

QByteArray icoFile(const QImage& image, const QImage& transparent)
{
    checkIconInput(image, transparent);
    if (image.colorCount() != 256)
        throw Failure("icon palette must have 256 entries");
    const int xorBytes = 32 * 32;
    const int andBytes = 32 * 4;
    // 40 + 1024 + 1024 + 128 = 2216 bytes, which makes a file of 2238.
    const int resBytes = 40 + 256 * 4 + xorBytes + andBytes;

    QByteArray out;
    putDirectory(out, 1, 0, 1, 8, resBytes); // an icon: one plane, 8 bits a pixel

    putIconInfoHeader(out, 8, xorBytes + andBytes);
    for (QRgb c : image.colorTable())
        putColour(out, c);
    for (int y = 31; y >= 0; --y)
        out.append(reinterpret_cast<const char*>(image.constScanLine(y)), 32);
    putMask(out, transparent);
    return out;
}

IconResource iconResourceOf(const QByteArray& ico)
{
    // 22 bytes are the header and one entry; the image count is at offset 4.
    if (ico.size() < 22 || qFromLittleEndian<quint16>(ico.constData() + 4) != 1)
        throw Failure("not a one-image icon file");
    // A width byte of 0 stands for 256.
    const int size = uchar(ico[6]) ? uchar(ico[6]) : 256;
    const quint32 bytes = qFromLittleEndian<quint32>(ico.constData() + 14);
    const quint32 offset = qFromLittleEndian<quint32>(ico.constData() + 18);
    if (offset + bytes != quint32(ico.size()))
        throw Failure("icon image does not end the file");
    return {size, qFromLittleEndian<quint16>(ico.constData() + 12), ico.mid(offset)};
}

IconResource argbIconResource(const QImage& source)
{
    // Unpremultiplied, so the colour bytes are written as straight values beside their alpha.
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const int w = image.width(), h = image.height();
    if (w != h || w < 1 || w > 255)
        throw Failure("a bitmap icon image must be square and below 256 pixels");
    // Mask rows are padded to 4 bytes: a width of 48 gives 79 / 32 = 2, times 4, so 8 bytes.
    const int maskStride = (w + 31) / 32 * 4;
    const int xorBytes = w * h * 4, andBytes = maskStride * h;
    QByteArray out;
    put32(out, 40);
    put32(out, quint32(w));
    put32(out, quint32(2 * h)); // the XOR and the AND image
    put16(out, 1);
    put16(out, 32);
    put32(out, 0);
    put32(out, quint32(xorBytes + andBytes));
    for (int i = 0; i < 4; ++i)
        put32(out, 0);
    for (int y = h - 1; y >= 0; --y) // bottom-up, BGRA
        for (int x = 0; x < w; ++x) {
            const QRgb c = image.pixel(x, y);
            out.append(char(qBlue(c)));
            out.append(char(qGreen(c)));
            out.append(char(qRed(c)));
            out.append(char(qAlpha(c)));
        }
    for (int y = h - 1; y >= 0; --y) {
        QByteArray row(maskStride, '\0');
        // Only alpha 0 sets a mask bit; partly transparent pixels rely on their alpha. Pixel 10,
        // for example, sets 0x20 in byte 1.
        for (int x = 0; x < w; ++x)
            if (qAlpha(image.pixel(x, y)) == 0)
                row[x / 8] = char(uchar(row[x / 8]) | (0x80 >> (x % 8)));
        out.append(row);
    }
    return {w, 32, out};
}

// Checks only the PNG signature and the range of `size`. The caller must pass the picture's real
// side length, because it is copied into the directory entry unread.
IconResource pngIconResource(const QByteArray& png, int size)
{
    if (!png.startsWith("\x89PNG\r\n\x1a\n") || size < 1 || size > 256)
        throw Failure("not a PNG icon image");
    return {size, 32, png};
}

QByteArray multiIconFile(const QList<IconResource>& images)
{
    QByteArray out;
    put16(out, 0);
    put16(out, 1); // an icon
    put16(out, quint16(images.size()));
    // The first image follows the whole directory, so with three images it starts at 6 + 48 = 54.
    // Each entry then moves the offset on by its image's length, which is why the bytes below must
    // be appended in the same order.
    quint32 offset = quint32(6 + 16 * images.size());
    for (const IconResource& image : images) {
        out.append(char(image.size == 256 ? 0 : image.size)); // 0 stands for 256
        out.append(char(image.size == 256 ? 0 : image.size));
        out.append(char(0)); // no palette, or one of 256 colours
        out.append(char(0));
        put16(out, 1);
        put16(out, quint16(image.bitsPerPixel));
        put32(out, quint32(image.bytes.size()));
        put32(out, offset);
        offset += quint32(image.bytes.size());
    }
    for (const IconResource& image : images)
        out.append(image.bytes);
    return out;
}

QByteArray curFile(const QImage& image, const QImage& transparent, QPoint hotSpot)
{
    checkIconInput(image, transparent);
    if (image.colorCount() > 16)
        throw Failure("cursor palette must have at most 16 entries");
    if (!QRect(0, 0, 32, 32).contains(hotSpot))
        throw Failure("cursor hot spot outside the image");
    const int xorBytes = 32 * 32 / 2;
    const int andBytes = 32 * 4;
    const int resBytes = 40 + 16 * 4 + xorBytes + andBytes;

    QByteArray out;
    putDirectory(out, 2, 16, quint16(hotSpot.x()), quint16(hotSpot.y()), resBytes); // a cursor

    putIconInfoHeader(out, 4, xorBytes + andBytes);
    // Always 16 entries, matching the header's 4 bits a pixel; a shorter palette is filled up with
    // black.
    for (int i = 0; i < 16; ++i)
        putColour(out, i < image.colorCount() ? image.color(i) : qRgb(0, 0, 0));
    for (int y = 31; y >= 0; --y) {
        const uchar* line = image.constScanLine(y);
        for (int x = 0; x < 32; x += 2)
            out.append(char((line[x] << 4) | line[x + 1]));
    }
    putMask(out, transparent);
    return out;
}

QByteArray bmp8File(const QImage& image, int pixelsPerMetre)
{
    if (image.format() != QImage::Format_Indexed8 || image.colorCount() > 256)
        throw Failure("BMP image must be indexed with at most 256 colours");
    const int w = image.width();
    const int h = image.height();
    // Rows are padded to a multiple of 4 bytes: a width of 33 gives 36.
    const int stride = (w + 3) & ~3;
    const int pixelOffset = 14 + 40 + 256 * 4;
    const int fileSize = pixelOffset + stride * h;

    QByteArray out;
    out.append("BM", 2);
    put32(out, quint32(fileSize));
    put32(out, 0);
    put32(out, quint32(pixelOffset));

    put32(out, 40);
    put32(out, quint32(w));
    put32(out, quint32(h)); // positive: bottom-up
    put16(out, 1);
    put16(out, 8);
    put32(out, 0); // BI_RGB
    put32(out, quint32(stride * h));
    put32(out, quint32(pixelsPerMetre));
    put32(out, quint32(pixelsPerMetre));
    put32(out, 256);
    put32(out, 0);
    for (int i = 0; i < 256; ++i)
        putColour(out, i < image.colorCount() ? image.color(i) : qRgb(0, 0, 0));
    const QByteArray padding(stride - w, '\0');
    for (int y = h - 1; y >= 0; --y) {
        // Copies only the `w` pixel bytes and adds zero padding itself, so no filler bytes from
        // the image's memory get into the file.
        out.append(reinterpret_cast<const char*>(image.constScanLine(y)), w);
        out.append(padding);
    }
    // Compares the bytes written with the size already stored in the header.
    if (out.size() != fileSize)
        throw Failure("BMP size mismatch");
    return out;
}

namespace {

// `mgr` must stay the first member: libjpeg keeps a pointer to it, and jpegErrorExit casts that
// pointer back to the whole struct.
struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// Replaces libjpeg's default handler, which would end the process. It must not return, so it saves
// the message and jumps back into jpegFile.
void jpegErrorExit(j_common_ptr cinfo)
{
    auto* err = reinterpret_cast<JpegError*>(cinfo->err);
    cinfo->err->format_message(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

} // namespace

QByteArray jpegFile(const QImage& source, int quality, int dpi)
{
    const QImage image = source.convertToFormat(QImage::Format_RGB888);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_compress_struct cinfo{};
    JpegError err{};
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpegErrorExit;
    // Returns 0 when first called and 1 after an error. A jump skips destructors, so no object
    // that needs one may be created between here and the end of compression.
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        std::free(buffer);
        throw Failure(std::string("libjpeg: ") + err.message);
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(image.width());
    cinfo.image_height = JDIMENSION(image.height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // Needs the colour space and component count set above, and overwrites the other settings, so
    // quality, density and sampling have to follow it.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    cinfo.JFIF_major_version = 1;
    cinfo.JFIF_minor_version = 0;
    cinfo.density_unit = 1;
    cinfo.X_density = UINT16(dpi);
    cinfo.Y_density = UINT16(dpi);
    // Equal factors for every component keep the colour channels at full resolution; the defaults
    // would halve them.
    for (int i = 0; i < cinfo.num_components; ++i) {
        cinfo.comp_info[i].h_samp_factor = 1;
        cinfo.comp_info[i].v_samp_factor = 1;
    }
    jpeg_start_compress(&cinfo, TRUE);
    // jpeg_write_scanlines advances next_scanline, which ends the loop.
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(image.constScanLine(int(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // Copied only after finishing, when `buffer` and `size` are final. The buffer was allocated by
    // libjpeg with malloc, hence the free.
    QByteArray out(reinterpret_cast<const char*>(buffer), qsizetype(size));
    std::free(buffer);
    return out;
}

} // namespace assets
