#include "patterns/documents/LineWork.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <stdexcept>
#include <string>

namespace jessamar::documents {
namespace {

constexpr double kPi = std::numbers::pi;
// Points that lie on an edge up to floating-point noise count as inside.
constexpr double kEdgeSlack = 1e-7;
// Spacing of the samples that measure a chord against its curve while searching, in
// points. Between samples the distance can rise by at most h²/(8·r), 0.0003 pt on the
// smallest circle, so the search keeps that much below the bound; the chords it keeps
// are measured again finely.
constexpr double kSampleStep = 0.1;
// Twenty times finer than the search step, which makes the possible rise between samples,
// h²/(8·r), 400 times smaller.
constexpr double kFineStep = 0.005;
constexpr double kSearchBound = kChordBound - 0.0003;

PagePoint toPage(GridPoint g)
{
    return {g.x / 100.0, g.y / 100.0};
}

// The exact position in points, not rounded to the grid. At scale 150 a design value of 12970 lies
// 19455 hundredths, or 194.55 points, from the origin.
double placeCoordinate(int scaleHundredths, int designHundredths)
{
    return (kOrigin + scaleHundredths * designHundredths / 100.0) / 100.0;
}

// Brings an angle into (-π, π]. Applied to the difference of two directions it gives the shorter
// way round: from 170° to -170° the difference of -340° becomes 20°.
double wrapAngle(double a)
{
    while (a <= -kPi)
        a += 2 * kPi;
    while (a > kPi)
        a -= 2 * kPi;
    return a;
}

// Projects p on the line through a and b and clamps the foot to the segment; with a and b equal,
// it is the distance to a.
double distanceToSegment(PagePoint p, PagePoint a, PagePoint b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// Tests the left, bottom and right edges; there is no limit at the top, as in insidePrintable. The
// slack is for computed doubles, which insidePrintable's integers don't need.
bool insidePage(PagePoint p)
{
    return p.x >= kPrintLeft / 100.0 - kEdgeSlack && p.y >= kPrintBottom / 100.0 - kEdgeSlack
           && p.x <= kPrintRight / 100.0 + kEdgeSlack;
}

// Largest distance between the chord a-b and the curve over [ta, tb], both ways: curve
// samples to the chord and chord samples to the curve. Stops early once above limit.
double chordDeviation(const PlacedCurve& curve, GridPoint a, GridPoint b, double ta, double tb, double limit,
                      double step = kSampleStep)
{
    const PagePoint pa = toPage(a), pb = toPage(b);
    const double len = std::hypot(pb.x - pa.x, pb.y - pa.y);
    // At least two steps, so that a middle sample exists even on a very short chord. A chord of
    // 12.34 points at the 0.1 step gets 124.
    const int n = std::max(2, static_cast<int>(std::ceil(len / step)));
    auto chordSample = [&](int i) {
        const double s = static_cast<double>(i) / n;
        return curve.distance({pa.x + s * (pb.x - pa.x), pa.y + s * (pb.y - pa.y)});
    };
    // The middle is where a chord usually departs most; look there first.
    double worst = chordSample(n / 2);
    // Above the limit the result is just the first excess met, not the largest; a caller that
    // wants the true maximum passes a limit out of reach, such as 1e9.
    if (worst > limit)
        return worst;
    for (int i = 0; i <= n && worst <= limit; ++i)
        worst = std::max(worst, chordSample(i));
    const double span = curve.length() * std::abs(tb - ta);
    const int m = std::max(2, static_cast<int>(std::ceil(span / step)));
    // The chord's own samples can all lie near the curve while the curve bulges away from the
    // chord, so the curve between ta and tb is sampled too.
    for (int j = 0; j <= m && worst <= limit; ++j)
        worst = std::max(worst, distanceToSegment(curve.at(ta + (tb - ta) * j / m), pa, pb));
    return worst;
}

GridPoint snapCut(PagePoint p)
{
    // The cut lies on the edge nearest to it; the edges are grid values.
    const double toLeft = std::abs(p.x - kPrintLeft / 100.0);
    const double toBottom = std::abs(p.y - kPrintBottom / 100.0);
    const double toRight = std::abs(p.x - kPrintRight / 100.0);
    GridPoint g{nearestGrid(p.x), nearestGrid(p.y)};
    if (toLeft <= toBottom && toLeft <= toRight)
        g.x = kPrintLeft;
    else if (toBottom <= toRight)
        g.y = kPrintBottom;
    else
        g.x = kPrintRight;
    // Whatever p was, the result passes insidePrintable, so clipSubpaths leaves a cut end where it
    // is.
    g.x = std::clamp(g.x, kPrintLeft, kPrintRight);
    g.y = std::max(g.y, kPrintBottom);
    return g;
}

// A chain of chords along one visible stretch of a curve. deviations[s] belongs to the chord from
// points[s] to points[s + 1], so it has one entry fewer than points, and reversing one means
// reversing both.
struct Piece {
    std::vector<GridPoint> points;
    std::vector<double> deviations; // one per segment
};

// Chords one visible piece [ta, tb] of an arc or circle from grid point first to grid
// point last: each chord as long as the bound allows, its far end a grid point near the
// curve inside the printable rectangle.
Piece chordArc(const PlacedCurve& curve, double ta, double tb, GridPoint first, GridPoint last)
{
    Piece piece;
    piece.points.push_back(first);
    const double unitLength = curve.length(); // points per unit of t
    // No chord between two points within the bound of a curve of radius r stays within
    // it if longer than 2·sqrt(0.32·r): the search for the far end starts just beyond.
    const double maxChord = 2 * std::sqrt(0.32 * curve.maxRadius()) + 0.25;
    // The far end is tried every 0.04 point along the curve, expressed in t. At radius 50 maxChord
    // is 2·4 + 0.25 = 8.25 points, which makes up to 206 tries for a chord.
    const double step = 0.04 / unitLength;
    // Table end points and cuts are fixed; the chord next to one may depart as far as
    // the point itself lies off. Put on the grid, one may lie off by more than the bound
    // (never on a reachable page); that chord may then depart a hundredth further.
    auto slack = [&](GridPoint g, double t) {
        const PagePoint exact = curve.at(t), p = toPage(g);
        const double d = std::max(curve.distance(p), std::hypot(p.x - exact.x, p.y - exact.y));
        // Zero leaves kSearchBound in force where the slack enters a maximum. A fixed point a
        // little beyond that bound raises the limit to its own distance, since no chord ending
        // there could do better.
        return d > kChordBound ? d + 0.01 : d > kSearchBound ? d : 0.0;
    };
    const double slackFirst = slack(first, ta);
    const double slackLast = slack(last, tb);
    GridPoint current = first;
    double tc = ta;
    // Measures the chord finely and without a limit, from current and tc as they stand; it must
    // run before those two move on to the new point.
    auto keep = [&](GridPoint q, double t) {
        piece.deviations.push_back(chordDeviation(curve, current, q, tc, t, 1e9, kFineStep));
        piece.points.push_back(q);
    };

    for (int guard = 0; guard < 100000; ++guard) {
        const double currentSlack = current == first ? slackFirst : 0.0;
        // On a full circle first equals last, so at the start this chord would have no length.
        // Later on, closing at last is tried before another far end is searched for.
        if (!(current == last && tc == ta)) {
            const double limit = std::max({kSearchBound, currentSlack, slackLast});
            if (chordDeviation(curve, current, last, tc, tb, limit) <= limit) {
                keep(last, tb);
                return piece;
            }
        }
        bool found = false;
        GridPoint best{};
        double bestLength = 0, bestDeviation = 0, bestT = 0;
        // Goes back from the farthest t and stops at the first one with a usable grid point, so
        // chords come out long and few. The nine grid points around that t are still all compared:
        // the longest chord wins, and between equals the one with the smaller deviation.
        for (double t = std::min(tb, tc + maxChord / unitLength); t > tc + step / 2 && !found; t -= step) {
            const PagePoint p = curve.at(t);
            const int gx = nearestGrid(p.x), gy = nearestGrid(p.y);
            for (int dy = -kGridStep; dy <= kGridStep; dy += kGridStep) {
                for (int dx = -kGridStep; dx <= kGridStep; dx += kGridStep) {
                    const GridPoint q{gx + dx, gy + dy};
                    if (q == current || !insidePrintable(q) || curve.distance(toPage(q)) > kSearchBound)
                        continue;
                    const double limit = std::max(kSearchBound, currentSlack);
                    const double d = chordDeviation(curve, current, q, tc, t, limit);
                    if (d > limit)
                        continue;
                    const double len = std::hypot(q.x - current.x, q.y - current.y);
                    if (!found || len > bestLength || (len == bestLength && d < bestDeviation)) {
                        found = true;
                        best = q;
                        bestLength = len;
                        bestDeviation = d;
                        bestT = t;
                    }
                }
            }
        }
        if (!found)
            throw std::runtime_error(std::string("no chord within the bound on ") + curve.element().name + " at "
                                     + std::to_string(current.x) + " " + std::to_string(current.y) + " t "
                                     + std::to_string(tc));
        keep(best, bestT);
        current = best;
        tc = bestT;
    }
    // Reached after 100000 chords without arriving at last; the count keeps the search from
    // running on without end.
    throw std::runtime_error(std::string("chording does not end on ") + curve.element().name);
}

Piece chordPiece(const PlacedCurve& curve, double ta, double tb, GridPoint first, GridPoint last)
{
    // A line stays one chord whatever its deviation, which comes from rounding or snapping its
    // ends and is recorded but not checked against the bound.
    if (curve.kind() == ElementKind::Line) {
        Piece piece{{first, last}, {chordDeviation(curve, first, last, ta, tb, 1e9, kFineStep)}};
        return piece;
    }
    return chordArc(curve, ta, tb, first, last);
}

std::vector<Piece> chordCurve(const PlacedCurve& curve)
{
    std::vector<Piece> pieces;
    for (const auto& [ta, tb] : curve.visibleRanges()) {
        // Exact comparison works because visibleRanges gives an uncut end as the literal 0 or 1.
        // Such an end takes its grid point from the design table, so neighbouring elements that
        // share it meet exactly; other ends are cuts and go to the page edge.
        const GridPoint first = ta == 0.0 ? curve.fromGrid() : snapCut(curve.at(ta));
        const GridPoint last = tb == 1.0 ? curve.toGrid() : snapCut(curve.at(tb));
        // A stretch so short that both ends fall on one grid point draws nothing. A circle is
        // exempt, since its closed chain starts and ends at the same point.
        if (first == last && curve.kind() != ElementKind::Circle)
            continue;
        pieces.push_back(chordPiece(curve, ta, tb, first, last));
    }
    return pieces;
}

// Safety net: cut a segment at the printable rectangle (its end points are inside by
// construction, so this only ever acts on a fault). Returns false if nothing is left.
bool clipSegment(GridPoint& a, GridPoint& b)
{
    double t0 = 0, t1 = 1;
    const double dx = b.x - a.x, dy = b.y - a.y;
    // For the left, bottom and right edges in turn, a + t·(b - a) is inside where t·p <= q. With a
    // 300 units left of the edge and dx = 1200, p is -1200 and q is -300: the segment enters at t
    // = 0.25, which raises t0. A positive p means it leaves there and lowers t1.
    const double p[] = {-dx, -dy, dx};
    const double q[] = {double(a.x - kPrintLeft), double(a.y - kPrintBottom), double(kPrintRight - a.x)};
    for (int i = 0; i < 3; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, r);
        else
            t1 = std::min(t1, r);
    }
    if (t0 >= t1)
        return false;
    // Both cuts are measured from the original start, which the first one may overwrite.
    const GridPoint a0 = a;
    auto cut = [&](double t) { return snapCut({(a0.x + t * dx) / 100.0, (a0.y + t * dy) / 100.0}); };
    if (t0 > 0)
        a = cut(t0);
    if (t1 < 1)
        b = cut(t1);
    return !(a == b);
}

std::vector<Subpath> clipSubpaths(const std::vector<Subpath>& subpaths)
{
    std::vector<Subpath> out;
    for (const Subpath& path : subpaths) {
        Subpath current;
        for (std::size_t i = 1; i < path.size(); ++i) {
            GridPoint a = path[i - 1], b = path[i];
            const bool whole = insidePrintable(a) && insidePrintable(b);
            // A segment with both ends inside passes unchanged. One that vanishes ends the current
            // subpath, and the next segment starts afresh.
            if (!whole && !clipSegment(a, b)) {
                if (current.size() > 1)
                    out.push_back(current);
                current.clear();
                continue;
            }
            // A start that differs from the last point kept means the line was cut in between, so
            // a new subpath begins; subpaths of a single point are not kept.
            if (current.empty() || !(current.back() == a)) {
                if (current.size() > 1)
                    out.push_back(current);
                current = {a};
            }
            current.push_back(b);
        }
        if (current.size() > 1)
            out.push_back(current);
    }
    return out;
}

} // namespace

int gridCoordinate(int scaleHundredths, int designHundredths)
{
    // k·v is in 1/10000 point; a grid step is 1200 of those.
    const long long e = static_cast<long long>(scaleHundredths) * designHundredths;
    // Computes floor(e / 1200 + 1/2) in integers, so halves round up without floating-point noise.
    // Scale 100 and design value 5615 give e = 561500 and 1124200 / 2400, that is 468 grid steps.
    // Division truncates towards zero, hence the step down for a negative remainder: e = -700
    // gives -200 / 2400, which must become -1.
    long long num = 2 * e + 1200, den = 2400;
    long long n = num / den;
    if (num % den != 0 && num < 0)
        --n;
    return kOrigin + kGridStep * static_cast<int>(n);
}

// Takes points and returns hundredths of a point; halves round up as in gridCoordinate.
int nearestGrid(double points)
{
    const double n = std::floor((points * 100.0 - kOrigin) / kGridStep + 0.5);
    return kOrigin + kGridStep * static_cast<int>(n);
}

bool insidePrintable(GridPoint p)
{
    return p.x >= kPrintLeft && p.y >= kPrintBottom && p.x <= kPrintRight;
}

PlacedCurve::PlacedCurve(const Element& element, bool mirrored, int axis, int k)
    : m_element(&element)
    , m_mirrored(mirrored)
{
    // Mirroring comes before scaling and rounding: with the axis at 12970, 5615 becomes 20325. A
    // point on the axis maps to itself, so both halves get the same grid point there and can be
    // joined.
    auto mirrorX = [&](int x) { return mirrored ? 2 * axis - x : x; };
    const DesignPoint from{mirrorX(element.from.x), element.from.y};
    const DesignPoint to{mirrorX(element.to.x), element.to.y};
    const DesignPoint centre{mirrorX(element.centre.x), element.centre.y};
    m_from = {placeCoordinate(k, from.x), placeCoordinate(k, from.y)};
    m_to = {placeCoordinate(k, to.x), placeCoordinate(k, to.y)};
    m_centre = {placeCoordinate(k, centre.x), placeCoordinate(k, centre.y)};
    m_fromGrid = {gridCoordinate(k, from.x), gridCoordinate(k, from.y)};
    m_toGrid = {gridCoordinate(k, to.x), gridCoordinate(k, to.y)};

    switch (element.kind) {
    case ElementKind::Line:
        break;
    case ElementKind::Arc:
        // The table's centre need not be equally far from both ends. Keeping both radii lets at()
        // pass exactly through each end: the Goshawk side edge at scale 100 has about 195.71 and
        // 195.72 points.
        m_r0 = std::hypot(m_from.x - m_centre.x, m_from.y - m_centre.y);
        m_r1 = std::hypot(m_to.x - m_centre.x, m_to.y - m_centre.y);
        m_theta0 = std::atan2(m_from.y - m_centre.y, m_from.x - m_centre.x);
        m_turn = wrapAngle(std::atan2(m_to.y - m_centre.y, m_to.x - m_centre.x) - m_theta0);
        break;
    case ElementKind::Circle: {
        // A length, so the origin is not added: radius 480 at scale 100 is 4.8 points.
        m_r0 = m_r1 = k * element.radius / 10000.0;
        // Start the closed chain at the grid point nearest the circle at its right.
        const int gx = nearestGrid(m_centre.x + m_r0), gy = nearestGrid(m_centre.y);
        double bestError = 1e9;
        for (int dy = -kGridStep; dy <= kGridStep; dy += kGridStep)
            for (int dx = -kGridStep; dx <= kGridStep; dx += kGridStep) {
                const GridPoint g{gx + dx, gy + dy};
                const double error = std::abs(std::hypot(g.x / 100.0 - m_centre.x, g.y / 100.0 - m_centre.y) - m_r0);
                if (error < bestError) {
                    bestError = error;
                    m_fromGrid = m_toGrid = g;
                }
            }
        m_theta0 = std::atan2(m_fromGrid.y / 100.0 - m_centre.y, m_fromGrid.x / 100.0 - m_centre.x);
        // Set directly, because the wrapped difference of two equal directions would be zero. The
        // start angle points at the chosen grid point, so t = 0 and t = 1 both lie beside it.
        m_turn = 2 * kPi;
        // Needs the radii and the start angle set above. These are the exact points on the circle,
        // while the grid ends may lie slightly off it.
        m_from = m_to = at(0);
        break;
    }
    }
}

PagePoint PlacedCurve::at(double t) const
{
    if (kind() == ElementKind::Line)
        return {m_from.x + t * (m_to.x - m_from.x), m_from.y + t * (m_to.y - m_from.y)};
    const double theta = m_theta0 + t * m_turn;
    const double r = m_r0 + t * (m_r1 - m_r0);
    return {m_centre.x + r * std::cos(theta), m_centre.y + r * std::sin(theta)};
}

double PlacedCurve::distance(PagePoint p) const
{
    if (kind() == ElementKind::Line)
        return distanceToSegment(p, m_from, m_to);
    const double rho = std::hypot(p.x - m_centre.x, p.y - m_centre.y);
    if (kind() == ElementKind::Circle)
        return std::abs(rho - m_r0);
    // The direction of p as a fraction of the turn. Both are signed, so an arc turning clockwise
    // works alike. Within 0 to 1 the distance is taken along the ray from the centre; outside it
    // the nearer end counts.
    const double u = wrapAngle(std::atan2(p.y - m_centre.y, p.x - m_centre.x) - m_theta0);
    const double t = u / m_turn;
    if (t >= 0 && t <= 1)
        return std::abs(rho - (m_r0 + t * (m_r1 - m_r0)));
    return std::min(std::hypot(p.x - m_from.x, p.y - m_from.y), std::hypot(p.x - m_to.x, p.y - m_to.y));
}

double PlacedCurve::length() const
{
    if (kind() == ElementKind::Line)
        return std::hypot(m_to.x - m_from.x, m_to.y - m_from.y);
    // Mean radius times angle; a circle of radius 4.8 points gives about 30.16.
    return (m_r0 + m_r1) / 2 * std::abs(m_turn);
}

double PlacedCurve::maxRadius() const
{
    return std::max(m_r0, m_r1);
}

std::vector<std::pair<double, double>> PlacedCurve::visibleRanges() const
{
    // Samples at most 0.05 point apart and looks for changes between inside and outside; the
    // 30.16-point circle gets 604 steps.
    const int n = std::max(64, static_cast<int>(std::ceil(length() / 0.05)));
    std::vector<std::pair<double, double>> ranges;
    auto crossing = [&](double lo, double hi) {
        // lo and hi lie on different sides of an edge.
        const bool loInside = insidePage(at(lo));
        for (int i = 0; i < 60; ++i) {
            const double mid = (lo + hi) / 2;
            (insidePage(at(mid)) == loInside ? lo : hi) = mid;
        }
        // The bracket's inner end, so that the cut itself still counts as inside the page.
        return loInside ? lo : hi;
    };
    double begin = 0, prevT = 0;
    bool prevInside = insidePage(at(0));
    for (int i = 1; i <= n; ++i) {
        const double t = static_cast<double>(i) / n;
        const bool inside = insidePage(at(t));
        if (inside != prevInside) {
            const double c = crossing(prevT, t);
            if (inside)
                begin = c;
            else if (c > begin)
                ranges.emplace_back(begin, c);
        }
        prevT = t;
        prevInside = inside;
    }
    // The curve ends inside: the literal 1.0 tells chordCurve that this end is not a cut.
    if (prevInside && begin < 1.0)
        ranges.emplace_back(begin, 1.0);
    return ranges;
}

std::vector<PlacedCurve> placeDrawing(const BaseDrawing& drawing, int scaleHundredths)
{
    std::vector<PlacedCurve> curves;
    // The position in this list is the curve's index in the chords and chains. The fourteen
    // Goshawk elements, three of them Whole, make 11 · 2 + 3 = 25 curves. Each curve keeps a
    // pointer to its element, so the drawing must outlive the list.
    for (const Element& e : drawing.elements) {
        curves.emplace_back(e, false, drawing.axis, scaleHundredths);
        if (e.symmetry != Symmetry::Whole)
            curves.emplace_back(e, true, drawing.axis, scaleHundredths);
    }
    return curves;
}

double LineWork::maxDeviation() const
{
    double worst = 0;
    for (const Chord& c : chords)
        worst = std::max(worst, c.deviation);
    return worst;
}

LineWork drawLineWork(const BaseDrawing& drawing, int scaleHundredths)
{
    const std::vector<PlacedCurve> curves = placeDrawing(drawing, scaleHundredths);
    const int count = static_cast<int>(curves.size());
    // Finds a curve by the address of its element, so the element must come from this drawing's
    // own table and not from a copy.
    auto indexOf = [&](const Element& e, bool mirrored) {
        for (int i = 0; i < count; ++i)
            if (&curves[i].element() == &e && curves[i].mirrored() == mirrored)
                return i;
        throw std::logic_error("element not placed");
    };

    // The chains of curves that run round each outline. Main outline and opening: the
    // left half up, the right half down, then the bottom from right to left.
    using Chain = std::vector<int>;
    // The order comes from the table, whose last element of the outline is taken as the bottom.
    // The Goshawk opening runs left side, left top, right top, right side, right half of the
    // bottom, left half of the bottom.
    auto symmetricLoop = [&](Outline outline) {
        std::vector<const Element*> elements;
        for (const Element& e : drawing.elements)
            if (e.outline == outline)
                elements.push_back(&e);
        Chain chain;
        const Element& bottom = *elements.back();
        elements.pop_back();
        for (const Element* e : elements)
            chain.push_back(indexOf(*e, false));
        for (auto it = elements.rbegin(); it != elements.rend(); ++it)
            chain.push_back(indexOf(**it, true));
        if (bottom.symmetry != Symmetry::Whole)
            chain.push_back(indexOf(bottom, true));
        chain.push_back(indexOf(bottom, false));
        return chain;
    };
    auto sideLoop = [&](bool mirrored) {
        Chain chain;
        for (const Element& e : drawing.elements)
            if (e.outline == Outline::Side)
                chain.push_back(indexOf(e, mirrored));
        return chain;
    };
    auto single = [&](Outline outline) {
        for (const Element& e : drawing.elements)
            if (e.outline == outline)
                return Chain{indexOf(e, false)};
        throw std::logic_error("outline missing");
    };
    // Each inner list is one run, which pageContent strokes in one go; the order here is the order
    // on the page.
    const std::vector<std::vector<Chain>> runChains = {
        {symmetricLoop(Outline::Main), symmetricLoop(Outline::Opening)},
        {sideLoop(false), sideLoop(true)},
        {single(Outline::CentreLine), single(Outline::CrossLine), single(Outline::SmallCircle)},
    };

    std::vector<std::vector<Piece>> pieces(count);
    for (int i = 0; i < count; ++i)
        pieces[i] = chordCurve(curves[i]);

    LineWork work;
    for (const auto& chains : runChains) {
        std::vector<Subpath> run;
        for (const Chain& chain : chains) {
            std::vector<Subpath> paths;
            std::optional<GridPoint> chainEnd;
            for (int index : chain) {
                const PlacedCurve& curve = curves[index];
                std::vector<Piece> oriented = pieces[index];
                // Curves are chorded from their table start to their table end, but a loop passes
                // some of them backwards. One is turned round when its end, and not its start,
                // meets the end of the chain so far.
                const bool reversed = chainEnd && !(curve.fromGrid() == *chainEnd) && curve.toGrid() == *chainEnd;
                if (reversed) {
                    std::reverse(oriented.begin(), oriented.end());
                    for (Piece& p : oriented) {
                        std::reverse(p.points.begin(), p.points.end());
                        std::reverse(p.deviations.begin(), p.deviations.end());
                    }
                }
                // Uses the curve's own ends and not the cut ones, so the direction of the next
                // curve is still found when this one is partly or wholly off the page.
                chainEnd = reversed ? curve.fromGrid() : curve.toGrid();
                for (const Piece& p : oriented) {
                    // Chords are recorded before clipSubpaths runs, with the deviation measured
                    // for the same segment.
                    for (std::size_t s = 0; s + 1 < p.points.size(); ++s)
                        work.chords.push_back({p.points[s], p.points[s + 1], index, p.deviations[s]});
                    if (!paths.empty() && paths.back().back() == p.points.front())
                        paths.back().insert(paths.back().end(), p.points.begin() + 1, p.points.end());
                    else
                        paths.push_back(p.points);
                }
            }
            // A loop broken by a cut starts in the middle of a subpath: join its two ends.
            if (paths.size() > 1 && paths.back().back() == paths.front().front()) {
                // The shared point is dropped so that it does not appear twice. An uncut loop is a
                // single subpath and stays out of this, its last point repeating its first.
                paths.back().insert(paths.back().end(), paths.front().begin() + 1, paths.front().end());
                paths.erase(paths.begin());
            }
            run.insert(run.end(), paths.begin(), paths.end());
        }
        run = clipSubpaths(run);
        if (!run.empty())
            work.runs.push_back(std::move(run));
    }
    return work;
}

} // namespace jessamar::documents
