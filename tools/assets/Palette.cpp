/*
 * Reduces true-colour drawings to palette images. An icon drawing first has its opaque pixels
 * chosen, then gets a palette built from those pixels alone (their own colours if they fit, else a
 * median cut), and ends as an index image with a one-bit mask. A picture whose palette the caller
 * supplies goes straight to the same nearest-colour match. No state is kept between calls.
 */
#include "Palette.h"

#include "Writers.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <set>
#include <string>
#include <vector>

namespace assets {
namespace {

// Median cut: split the box with the widest channel range at its median until there
// are `count` boxes; each box's colour is the mean of its members.
QList<QRgb> medianCut(std::vector<QRgb> colours, int count)
{
    struct Box {
        std::vector<QRgb> members;
        int range(int& channel) const
        {
            // Starting below zero lets even a range of 0 set the channel; on equal ranges red wins
            // over green, and green over blue.
            int best = -1;
            for (int c = 0; c < 3; ++c) {
                int lo = 255, hi = 0;
                for (QRgb m : members) {
                    const int v = c == 0 ? qRed(m) : c == 1 ? qGreen(m) : qBlue(m);
                    lo = std::min(lo, v);
                    hi = std::max(hi, v);
                }
                if (hi - lo > best) {
                    best = hi - lo;
                    channel = c;
                }
            }
            return best;
        }
    };
    std::vector<Box> boxes{Box{std::move(colours)}};
    while (int(boxes.size()) < count) {
        int pick = -1, pickRange = 0, pickChannel = 0;
        for (int i = 0; i < int(boxes.size()); ++i) {
            int channel = 0;
            // A box of one pixel or one colour counts as range 0 and is never picked, so the loop
            // can end with fewer than `count` boxes.
            const int r = boxes[i].members.size() > 1 ? boxes[i].range(channel) : 0;
            if (r > pickRange) {
                pick = i;
                pickRange = r;
                pickChannel = channel;
            }
        }
        if (pick < 0)
            break;
        auto& m = boxes[pick].members;
        auto key = [pickChannel](QRgb c) {
            return pickChannel == 0 ? qRed(c) : pickChannel == 1 ? qGreen(c) : qBlue(c);
        };
        // Ties fall back to the whole colour value, so the split does not depend on how std::sort
        // orders equal keys.
        std::sort(m.begin(), m.end(), [&](QRgb a, QRgb b) { return key(a) != key(b) ? key(a) < key(b) : a < b; });
        // Five members split into two and three, so neither half is empty. Both halves are
        // finished before push_back, which may move the boxes and leave `m` dangling.
        std::vector<QRgb> upper(m.begin() + m.size() / 2, m.end());
        m.resize(m.size() / 2);
        boxes.push_back(Box{std::move(upper)});
    }
    QList<QRgb> palette;
    for (const Box& b : boxes) {
        long r = 0, g = 0, bl = 0;
        for (QRgb m : b.members) {
            r += qRed(m);
            g += qGreen(m);
            bl += qBlue(m);
        }
        const long n = long(b.members.size());
        // Adding n / 2 rounds to nearest: a sum of 5 over 2 members gives 3, not 2.
        palette.append(qRgb(int((r + n / 2) / n), int((g + n / 2) / n), int((bl + n / 2) / n)));
    }
    return palette;
}

// Searches from entry `from` on; the lowest index wins a tie, and alpha is ignored.
int nearest(const QList<QRgb>& palette, QRgb c, int from = 0)
{
    int best = from;
    long bestDistance = -1;
    for (int i = from; i < palette.size(); ++i) {
        const long dr = qRed(c) - qRed(palette[i]);
        const long dg = qGreen(c) - qGreen(palette[i]);
        const long db = qBlue(c) - qBlue(palette[i]);
        // Weighted towards green, as the eye is.
        const long d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
        if (bestDistance < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

} // namespace

// A negative `opaqueCount` keeps the pixels of alpha 128 or more; otherwise exactly that many of
// the most opaque are kept, so it must not exceed the pixel count.
IconImage toIconImage(const QImage& drawing, int opaqueCount, int paletteSize)
{
    const QImage argb = drawing.convertToFormat(QImage::Format_ARGB32);
    const int w = argb.width(), h = argb.height();
    std::vector<int> order(size_t(w * h));
    std::iota(order.begin(), order.end(), 0);
    auto alpha = [&](int i) { return qAlpha(argb.pixel(i % w, i / w)); };
    // Stable, so pixels of equal alpha stay in reading order and the upper ones are kept first.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return alpha(a) > alpha(b); });
    if (opaqueCount < 0)
        opaqueCount = int(std::count_if(order.begin(), order.end(), [&](int i) { return alpha(i) >= 128; }));
    // The last pixel to be kept has the lowest alpha of them, so checking it alone covers the
    // rest.
    if (opaqueCount > 0 && alpha(order[size_t(opaqueCount - 1)]) == 0)
        throw Failure("the drawing covers only "
                      + std::to_string(std::count_if(order.begin(), order.end(), [&](int i) { return alpha(i) > 0; }))
                      + " pixels, fewer than the icon must show");
    std::vector<bool> keep(order.size(), false);
    for (int k = 0; k < opaqueCount; ++k)
        keep[size_t(order[size_t(k)])] = true;

    std::vector<QRgb> colours;
    for (int i = 0; i < w * h; ++i)
        if (keep[size_t(i)])
            colours.push_back(argb.pixel(i % w, i / w) | 0xff000000u);
    std::set<QRgb> distinct(colours.begin(), colours.end());
    QList<QRgb> palette{qRgb(0, 0, 0)};
    // Strictly less, because entry 0 is already taken: with 16 entries, 15 colours are kept
    // exactly, while 16 are cut to 15.
    if (int(distinct.size()) < paletteSize)
        palette.append(QList<QRgb>(distinct.begin(), distinct.end()));
    else
        palette.append(medianCut(colours, paletteSize - 1));
    while (palette.size() < paletteSize)
        palette.append(qRgb(0, 0, 0));

    IconImage out;
    out.image = QImage(w, h, QImage::Format_Indexed8);
    out.image.setColorTable(palette);
    out.transparent = QImage(w, h, QImage::Format_Mono);
    out.transparent.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool opaque = keep[size_t(y * w + x)];
            out.transparent.setPixel(x, y, opaque ? 0 : 1);
            // Kept pixels never map to entry 0, which the mask owns.
            out.image.setPixel(x, y, opaque ? uint(nearest(palette, argb.pixel(x, y), 1)) : 0u);
        }
    return out;
}

// Indices are stored in one byte, so the palette may hold at most 256 entries.
QImage toPalette(const QImage& image, const QList<QRgb>& palette)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    QImage out(rgb.size(), QImage::Format_Indexed8);
    out.setColorTable(palette);
    for (int y = 0; y < rgb.height(); ++y) {
        // Rows are fetched singly because Qt pads them to four bytes: 481 indices occupy 484.
        const QRgb* in = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        uchar* line = out.scanLine(y);
        for (int x = 0; x < rgb.width(); ++x)
            line[x] = uchar(nearest(palette, in[x]));
    }
    return out;
}

// Counts distinct indices, so two entries of the same colour count twice.
int usedColours(const QImage& indexed)
{
    std::set<int> used;
    for (int y = 0; y < indexed.height(); ++y)
        for (int x = 0; x < indexed.width(); ++x)
            used.insert(indexed.pixelIndex(x, y));
    return int(used.size());
}

} // namespace assets
