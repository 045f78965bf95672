#pragma once

#include "patterns/documents/BaseDrawings.h"

#include <utility>
#include <vector>

namespace jessamar::documents {

// Page geometry in hundredths of a point. Every written coordinate lies on the
// 1/600-inch grid that starts at the drawing origin: 225 + 12·n.
inline constexpr int kOrigin = 225;
inline constexpr int kGridStep = 12;
inline constexpr int kPrintLeft = 225;
inline constexpr int kPrintBottom = 225;
inline constexpr int kPrintRight = 60909;
// How far a written chord may depart from its curve, in points.
inline constexpr double kChordBound = 0.08;

struct GridPoint {
    int x; // hundredths of a point
    int y;
    friend bool operator==(const GridPoint&, const GridPoint&) = default;
};

struct PagePoint {
    double x; // points
    double y;
};

// The grid point nearest to a page coordinate 225 + k·v/100 hundredths, where k is the
// scale factor and v a design coordinate, both in hundredths; exact, halves go up.
int gridCoordinate(int scaleHundredths, int designHundredths);
int nearestGrid(double points); // hundredths
bool insidePrintable(GridPoint p);

// One element of a base drawing put on the page at scale factor k, as a curve t ∈ [0, 1].
// An arc turns the shorter way about its centre, its radius blending from the start
// point's distance to the end point's, so that it passes through both table end points.
class PlacedCurve {
public:
    PlacedCurve(const Element& element, bool mirrored, int axis, int scaleHundredths);

    const Element& element() const { return *m_element; }
    bool mirrored() const { return m_mirrored; }
    ElementKind kind() const { return m_element->kind; }
    PagePoint at(double t) const;
    // Distance from p to the curve (not beyond its ends), in points.
    double distance(PagePoint p) const;
    // Length of the curve, in points (arcs approximately).
    double length() const;
    double maxRadius() const;
    // The table end points on the grid (for a circle, the start and end of its chain).
    GridPoint fromGrid() const { return m_fromGrid; }
    GridPoint toGrid() const { return m_toGrid; }
    // The parameter ranges of the curve inside the printable rectangle.
    std::vector<std::pair<double, double>> visibleRanges() const;

private:
    const Element* m_element;
    bool m_mirrored;
    PagePoint m_from{}, m_to{}, m_centre{};
    double m_r0 = 0, m_r1 = 0, m_theta0 = 0, m_turn = 0;
    GridPoint m_fromGrid{}, m_toGrid{};
};

// Every element of the drawing, each mirrored one right after its left half.
std::vector<PlacedCurve> placeDrawing(const BaseDrawing& drawing, int scaleHundredths);

using Subpath = std::vector<GridPoint>;

struct Chord {
    GridPoint a, b;
    int curve; // index into the placed curves
    double deviation; // largest distance between chord and curve, points
};

struct LineWork {
    std::vector<std::vector<Subpath>> runs; // each run is stroked by one "S"
    std::vector<Chord> chords;
    int segmentCount() const { return static_cast<int>(chords.size()); }
    double maxDeviation() const;
};

// Throws std::runtime_error if some arc cannot be chorded within the bound.
LineWork drawLineWork(const BaseDrawing& drawing, int scaleHundredths);

} // namespace jessamar::documents
