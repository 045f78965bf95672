// The line work of the eight documents that the lists open, read back from the files and
// measured against the base drawings' tables, which this test puts on the page itself.

#include "support/DocumentReader.h"

#include "patterns/ListedSizes.h"
#include "patterns/documents/BaseDrawings.h"
#include "patterns/documents/DocumentSet.h"

#include <QTest>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

using namespace jessamar::documents;
using namespace docreader;

namespace {

// The page's promises, in the units of the files: points, and hundredths of a point.
constexpr double kBound = 0.08; // how far a chord may depart from its curve
constexpr int kGrid = 12;
constexpr int kLeftEdge = 225;
constexpr int kBottomEdge = 225;
constexpr int kRightEdge = 60909;
constexpr double kTolerance = 1e-9;

struct Point {
    double x; // points
    double y;
};

Point toPoint(Vertex v)
{
    return {v.x / 100.0, v.y / 100.0};
}

double between(Point a, Point b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

double segmentDistance(Point p, Point a, Point b)
{
    const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    const double t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
    return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

double segmentDistance(Point p, Segment s)
{
    return segmentDistance(p, toPoint(s.a), toPoint(s.b));
}

// One element of a base drawing on the page, worked out here from its table row alone, so
// that a fault in the generator's placing or arcs cannot hide behind its own curves: a
// point (X, Y) goes to (2.25 + k·X, 2.25 + k·Y), a right half has X mirrored about the
// axis, and an arc is the shorter way between its ends on the circle of its centre and
// radius.
struct Curve {
    const Element* element;
    Point from{}, to{}, centre{};
    double radius = 0;
    double start = 0, turn = 0; // an arc's angle at `from` and its signed turn to `to`
    // How far the table's own end points lie off an arc's circle, at this scale: the
    // chords that reach them may depart from the circle by that much more.
    double slack = 0;
    Vertex fromGrid{}, toGrid{}; // the end points on the grid

    Curve(const Element& e, bool mirrored, int axis, int scale)
        : element(&e)
    {
        const auto side = [&](DesignPoint d) { return mirrored ? DesignPoint{2 * axis - d.x, d.y} : d; };
        const auto place = [&](DesignPoint d) {
            d = side(d);
            return Point{2.25 + scale / 100.0 * d.x / 100.0, 2.25 + scale / 100.0 * d.y / 100.0};
        };
        // The grid point nearest to 2.25 + k·v, halves up, in whole numbers: k·v is in
        // 1/10000 point and a grid step is 1200 of those.
        const auto grid = [&](int v) {
            const long long kv = static_cast<long long>(scale) * v;
            return kLeftEdge + kGrid * static_cast<int>(std::floor((kv + 600) / 1200.0));
        };
        const auto onGrid = [&](DesignPoint d) {
            d = side(d);
            return Vertex{grid(d.x), grid(d.y)};
        };
        from = place(e.from);
        to = place(e.to);
        fromGrid = onGrid(e.from);
        toGrid = onGrid(e.to);
        centre = place(e.centre);
        radius = scale / 100.0 * e.radius / 100.0;
        if (e.kind == ElementKind::Arc) {
            start = std::atan2(from.y - centre.y, from.x - centre.x);
            turn = std::remainder(std::atan2(to.y - centre.y, to.x - centre.x) - start, 2 * std::numbers::pi);
            slack = std::max(std::abs(between(from, centre) - radius), std::abs(between(to, centre) - radius));
        }
    }

    ElementKind kind() const { return element->kind; }

    // t from 0 to 1 along the element; a circle from its rightmost point round.
    Point at(double t) const
    {
        if (kind() == ElementKind::Line)
            return {from.x + t * (to.x - from.x), from.y + t * (to.y - from.y)};
        const double angle = kind() == ElementKind::Circle ? 2 * std::numbers::pi * t : start + t * turn;
        return {centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)};
    }

    double length() const
    {
        if (kind() == ElementKind::Line)
            return between(from, to);
        return radius * (kind() == ElementKind::Circle ? 2 * std::numbers::pi : std::abs(turn));
    }

    double distance(Point p) const
    {
        if (kind() == ElementKind::Line)
            return segmentDistance(p, from, to);
        const double onCircle = std::abs(between(p, centre) - radius);
        if (kind() == ElementKind::Circle)
            return onCircle;
        const double t =
            std::remainder(std::atan2(p.y - centre.y, p.x - centre.x) - start, 2 * std::numbers::pi) / turn;
        return t >= 0 && t <= 1 ? onCircle : std::min(between(p, from), between(p, to));
    }
};

std::vector<Curve> placeElements(const BaseDrawing& drawing, int scale)
{
    std::vector<Curve> curves;
    for (const Element& e : drawing.elements) {
        curves.emplace_back(e, false, drawing.axis, scale);
        if (e.symmetry != Symmetry::Whole)
            curves.emplace_back(e, true, drawing.axis, scale);
    }
    return curves;
}

// On the printable part of the page by more than `margin`.
bool printable(Point p, double margin)
{
    return p.x >= kLeftEdge / 100.0 + margin && p.x <= kRightEdge / 100.0 - margin
           && p.y >= kBottomEdge / 100.0 + margin;
}

struct Page {
    Content content;
    std::vector<Curve> curves;
    std::vector<Segment> segments;
    std::vector<int> owner; // best-fitting curve of each segment
    std::vector<double> deviation; // its distance from that curve
};

// The farthest any point of the segment lies from the curve.
double departure(Segment s, const Curve& curve)
{
    const Point a = toPoint(s.a), b = toPoint(s.b);
    const int n = std::max(4, int(std::ceil(between(a, b) / 0.05)));
    double worst = 0;
    for (int i = 0; i <= n; ++i) {
        const double t = double(i) / n;
        worst = std::max(worst, curve.distance({a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)}));
    }
    return worst;
}

Page loadPage(const DocumentEntry& entry)
{
    Page page;
    bool ok = false;
    const std::string pdf = readFile(std::string(JESSAMAR_DOCUMENT_DIR) + "/" + entry.fileName);
    page.content = parseContent(inflate(streamData(pdf), &ok));
    page.curves = placeElements(baseDrawing(entry.species), entry.scaleHundredths);
    page.segments = page.content.segments();
    for (const Segment& s : page.segments) {
        int best = -1;
        double bestDeparture = 1e9;
        for (int i = 0; i < int(page.curves.size()); ++i) {
            const double d = departure(s, page.curves[i]);
            if (d < bestDeparture) {
                bestDeparture = d;
                best = i;
            }
        }
        page.owner.push_back(best);
        page.deviation.push_back(bestDeparture);
    }
    return page;
}

const DocumentEntry& entryFor(Species species, int size)
{
    for (const DocumentEntry& s : documentSet())
        if (s.species == species && s.sizeHundredths == size)
            return s;
    throw std::logic_error("no such document");
}

bool hasSegment(const Page& p, Vertex a, Vertex b)
{
    return std::any_of(p.segments.begin(), p.segments.end(),
                       [&](const Segment& s) { return (s.a == a && s.b == b) || (s.a == b && s.b == a); });
}

double page(int scale, double design)
{
    return 2.25 + scale / 100.0 * design;
}

} // namespace

class TestDocumentGeometry : public QObject {
    Q_OBJECT

private:
    static void rows();

private slots:
    void gridAndPrintableArea_data() { rows(); }
    void gridAndPrintableArea();
    void chordsKeepToTheirElements_data() { rows(); }
    void chordsKeepToTheirElements();
    void everyElementIsDrawn_data() { rows(); }
    void everyElementIsDrawn();
    void outlinesCloseAndMarksMeet_data() { rows(); }
    void outlinesCloseAndMarksMeet();
    void extentAndCircle_data() { rows(); }
    void extentAndCircle();
    void bottomEdge_data() { rows(); }
    void bottomEdge();
    void twoInchIsOneInchDoubled_data();
    void twoInchIsOneInchDoubled();
};

void TestDocumentGeometry::rows()
{
    QTest::addColumn<int>("species");
    QTest::addColumn<int>("size");
    // Right and top extent of the drawing at scale 1, and its lowest drawn Y (the
    // Goshawk's bottom edge dips below the page's printable edge and is cut there).
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("top");
    QTest::addColumn<double>("lowest");
    for (int size : jessamar::patterns::listedSizes) {
        QTest::addRow("Goshawk %d", size) << int(Species::Goshawk) << size << 259.40 << 264.45 << 0.0;
        QTest::addRow("Red-Tailed Hawk %d", size) << int(Species::RedTailedHawk) << size << 268.68 << 249.87 << 5.21;
    }
}

#define LOAD_PAGE \
    QFETCH(int, species); \
    QFETCH(int, size); \
    const DocumentEntry& entry = entryFor(Species(species), size); \
    QCOMPARE(entry.scaleHundredths, size); \
    const Page p = loadPage(entry); \
    QVERIFY2(p.content.error.empty(), p.content.error.c_str())

void TestDocumentGeometry::gridAndPrintableArea()
{
    LOAD_PAGE;
    QVERIFY(!p.segments.empty());
    for (const Vertex& v : p.content.vertices()) {
        QVERIFY2((v.x - 225) % 12 == 0 && (v.y - 225) % 12 == 0, qPrintable(QString("%1 %2").arg(v.x).arg(v.y)));
        QVERIFY(v.x >= 225 && v.y >= 225 && v.x <= 60909);
    }
}

void TestDocumentGeometry::chordsKeepToTheirElements()
{
    LOAD_PAGE;
    double worst = 0;
    for (std::size_t i = 0; i < p.segments.size(); ++i) {
        const Curve& curve = p.curves[p.owner[i]];
        worst = std::max(worst, p.deviation[i] - curve.slack);
        const Segment& s = p.segments[i];
        QVERIFY2(p.deviation[i] <= kBound + curve.slack + kTolerance,
                 qPrintable(QString("segment %1 %2 - %3 %4 is %5 pt off %6")
                                .arg(s.a.x)
                                .arg(s.a.y)
                                .arg(s.b.x)
                                .arg(s.b.y)
                                .arg(p.deviation[i])
                                .arg(curve.element->name)));
    }
    qInfo("%zu segments, largest deviation %.5f pt beyond the tables' own", p.segments.size(), worst);
    // Straight elements are single segments between their end points on the grid.
    for (const Curve& c : p.curves)
        if (c.kind() == ElementKind::Line)
            QVERIFY2(hasSegment(p, c.fromGrid, c.toGrid), c.element->name);
}

void TestDocumentGeometry::everyElementIsDrawn()
{
    LOAD_PAGE;
    for (const Curve& curve : p.curves) {
        // Every point of the element on the printable part of the page. Where the bottom
        // edge sags below the page, so flat that a point within the table's own slack of
        // the edge may be either side of it, only the points clear of it count.
        const int n = std::max(8, int(std::ceil(curve.length() / 0.1)));
        int drawn = 0;
        for (int i = 0; i <= n; ++i) {
            const Point q = curve.at(double(i) / n);
            if (!printable(q, curve.slack))
                continue;
            ++drawn;
            double nearest = 1e9;
            for (const Segment& s : p.segments)
                nearest = std::min(nearest, segmentDistance(q, s));
            QVERIFY2(nearest <= kBound + curve.slack + kTolerance,
                     qPrintable(QString("%1: %2 %3 is %4 pt from the line work")
                                    .arg(curve.element->name)
                                    .arg(q.x)
                                    .arg(q.y)
                                    .arg(nearest)));
        }
        QVERIFY2(drawn > 0, curve.element->name);
    }
}

void TestDocumentGeometry::outlinesCloseAndMarksMeet()
{
    LOAD_PAGE;
    std::map<std::pair<int, int>, int> degree;
    for (const Segment& s : p.segments) {
        ++degree[{s.a.x, s.a.y}];
        ++degree[{s.b.x, s.b.y}];
    }
    // Consecutive elements share their end points on the grid.
    const Curve *centre = nullptr, *cross = nullptr;
    for (const Curve& c : p.curves) {
        if (c.kind() != ElementKind::Circle) {
            for (Vertex v : {c.fromGrid, c.toGrid})
                QVERIFY2((degree[{v.x, v.y}] >= 2), c.element->name);
        }
        if (c.element->outline == Outline::CentreLine)
            centre = &c;
        if (c.element->outline == Outline::CrossLine)
            cross = &c;
    }
    QVERIFY(centre && cross);
    // Every outline is closed: each vertex joins an even number of segments. The only
    // exceptions are where the centre line meets the opening's apex and the crotch, where
    // the cross line meets the two contact points, and where a line stops at the bottom
    // edge of the printable area.
    std::map<std::pair<int, int>, int> marks;
    for (Vertex v : {centre->fromGrid, centre->toGrid, cross->fromGrid, cross->toGrid})
        ++marks[{v.x, v.y}];
    QCOMPARE(marks.size(), std::size_t(4));
    for (const auto& [v, d] : degree) {
        if (v.second == kBottomEdge)
            QVERIFY2(d == 1, qPrintable(QString("%1 %2").arg(v.first).arg(v.second)));
        else
            QVERIFY2(d % 2 == (marks.count(v) ? 1 : 0),
                     qPrintable(QString("degree %3 at %1 %2").arg(v.first).arg(v.second).arg(d)));
    }
    // The cross line crosses the centre line.
    const Vertex c0 = centre->fromGrid, c1 = centre->toGrid, x0 = cross->fromGrid, x1 = cross->toGrid;
    QCOMPARE(c0.x, c1.x);
    QCOMPARE(x0.y, x1.y);
    QVERIFY(std::min(x0.x, x1.x) < c0.x && c0.x < std::max(x0.x, x1.x));
    QVERIFY(std::min(c0.y, c1.y) < x0.y && x0.y < std::max(c0.y, c1.y));
}

void TestDocumentGeometry::extentAndCircle()
{
    LOAD_PAGE;
    QFETCH(double, width);
    QFETCH(double, top);
    QFETCH(double, lowest);
    const double step = kGrid / 100.0;
    int minX = 1 << 30, maxX = 0, minY = 1 << 30, maxY = 0;
    for (const Vertex& v : p.content.vertices()) {
        minX = std::min(minX, v.x);
        maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y);
        maxY = std::max(maxY, v.y);
    }
    QCOMPARE(minX, kLeftEdge);
    QVERIFY2(std::abs(maxX / 100.0 - page(size, width)) <= step, qPrintable(QString::number(maxX)));
    QVERIFY2(std::abs(maxY / 100.0 - page(size, top)) <= step, qPrintable(QString::number(maxY)));
    QVERIFY2(std::abs(minY / 100.0 - page(size, lowest)) <= step, qPrintable(QString::number(minY)));
    if (size == 225) {
        // The figures a user can check with a ruler on the printed page.
        if (Species(species) == Species::RedTailedHawk)
            QVERIFY(std::abs(maxX - 60678) <= kGrid);
        else
            QVERIFY(std::abs(maxX - 58593) <= kGrid && std::abs(maxY - 59726) <= kGrid);
    }

    // The small circle: radius 4.80·k, centre 19.20·k above the cross line.
    int crossY = 0;
    for (const Curve& c : p.curves)
        if (c.element->outline == Outline::CrossLine && hasSegment(p, c.fromGrid, c.toGrid))
            crossY = c.fromGrid.y;
    std::vector<Vertex> circle;
    for (std::size_t i = 0; i < p.segments.size(); ++i) {
        const Outline o = p.curves[p.owner[i]].element->outline;
        if (o == Outline::SmallCircle)
            circle.push_back(p.segments[i].a);
    }
    QVERIFY(circle.size() >= 8);
    const auto [lo, hi] =
        std::minmax_element(circle.begin(), circle.end(), [](Vertex a, Vertex b) { return a.y < b.y; });
    const auto [le, ri] =
        std::minmax_element(circle.begin(), circle.end(), [](Vertex a, Vertex b) { return a.x < b.x; });
    const double cx = (le->x + ri->x) / 200.0, cy = (lo->y + hi->y) / 200.0;
    const double k = size / 100.0;
    QVERIFY2(std::abs(cy - crossY / 100.0 - 19.20 * k) <= step, qPrintable(QString::number(cy)));
    for (const Vertex& v : circle) {
        const double r = std::hypot(v.x / 100.0 - cx, v.y / 100.0 - cy);
        QVERIFY2(std::abs(r - 4.80 * k) <= kBound + step / 2, qPrintable(QString::number(r)));
    }
}

void TestDocumentGeometry::bottomEdge()
{
    LOAD_PAGE;
    const double k = size / 100.0;
    std::vector<Vertex> cuts;
    for (const auto& run : p.content.runs)
        for (const Polyline& path : run)
            for (const Vertex& v : {path.front(), path.back()})
                if (v.y == kBottomEdge)
                    cuts.push_back(v);
    if (Species(species) == Species::RedTailedHawk) {
        QVERIFY(cuts.empty());
        return;
    }
    // Two breaks, one each side of the axis, each around the lowest point of its half.
    QCOMPARE(cuts.size(), std::size_t(4));
    std::sort(cuts.begin(), cuts.end(), [](Vertex a, Vertex b) { return a.x < b.x; });
    const double lowestX[] = {page(size, 109.08), page(size, 150.32)};
    for (int b = 0; b < 2; ++b) {
        const double from = cuts[2 * b].x / 100.0, to = cuts[2 * b + 1].x / 100.0;
        QVERIFY2(from < lowestX[b] && lowestX[b] < to, qPrintable(QString("%1 %2").arg(from).arg(to)));
        QVERIFY2(to - from > 15 * k && to - from < 25 * k, qPrintable(QString::number(to - from)));
        // Nothing is drawn across the break.
        for (const Segment& s : p.segments) {
            const double x0 = std::min(s.a.x, s.b.x) / 100.0, x1 = std::max(s.a.x, s.b.x) / 100.0;
            if (x1 > from && x0 < to)
                QVERIFY(std::min(s.a.y, s.b.y) / 100.0 > 2.25 + 5 * k);
        }
    }
}

void TestDocumentGeometry::twoInchIsOneInchDoubled_data()
{
    QTest::addColumn<int>("species");
    QTest::newRow("Goshawk") << int(Species::Goshawk);
    QTest::newRow("Red-Tailed Hawk") << int(Species::RedTailedHawk);
}

void TestDocumentGeometry::twoInchIsOneInchDoubled()
{
    QFETCH(int, species);
    const Page one = loadPage(entryFor(Species(species), 100));
    const Page two = loadPage(entryFor(Species(species), 200));
    auto doubled = [](Vertex v) { return Vertex{225 + 2 * (v.x - 225), 225 + 2 * (v.y - 225)}; };
    std::vector<Segment> oneDoubled;
    for (const Segment& s : one.segments)
        oneDoubled.push_back({doubled(s.a), doubled(s.b)});
    // Each page keeps within 0.08 of its curves, so doubled the two stay within
    // 2 · 0.08 + 0.08 of each other.
    const double bound = 3 * kBound + kTolerance;
    auto farthest = [](const std::vector<Segment>& from, const std::vector<Segment>& to) {
        double worst = 0;
        for (const Segment& s : from)
            for (Vertex v : {s.a, s.b}) {
                double nearest = 1e9;
                for (const Segment& t : to)
                    nearest = std::min(nearest, segmentDistance(toPoint(v), t));
                worst = std::max(worst, nearest);
            }
        return worst;
    };
    QVERIFY(farthest(oneDoubled, two.segments) <= bound);
    QVERIFY(farthest(two.segments, oneDoubled) <= bound);
}

QTEST_GUILESS_MAIN(TestDocumentGeometry)
#include "tst_document_geometry.moc"
