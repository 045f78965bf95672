#pragma once

// The two 1-inch base drawings as tables of lines and arcs, from which every document is
// scaled. Placing them on a page is LineWork.h's work.

#include "patterns/documents/Documents.h"

#include <span>

namespace jessamar::documents {

// Design coordinates in hundredths of a point at scale factor 1, measured from the
// drawing origin: X to the right, Y upward.
struct DesignPoint {
    int x;
    int y;
};

enum class ElementKind { Line, Arc, Circle };

// Symmetric elements are given as their left half; the right half is the mirror image
// about the axis. EachHalf is a symmetric element whose two halves meet on the axis.
enum class Symmetry { Mirrored, EachHalf, Whole };

enum class Outline { Main, Opening, Side, CentreLine, CrossLine, SmallCircle };

struct Element {
    const char* name;
    Outline outline;
    ElementKind kind;
    Symmetry symmetry;
    DesignPoint from; // unused for a circle
    DesignPoint to; // unused for a circle
    DesignPoint centre; // arcs and circle; an arc turns the shorter way round it between its ends
    // The circle's radius. An arc's own radius comes from its ends, blended from the one
    // end's distance to the centre to the other's; its value here is the design's nominal
    // radius, kept with the table and not drawn from.
    int radius;
};

struct BaseDrawing {
    const char* name;
    int axis; // X of the vertical mirror axis
    std::span<const Element> elements;
};

// The 1-inch drawings. Elements of one outline are listed in the order they run round
// it, starting on the left half.
const BaseDrawing& goshawkDrawing();
const BaseDrawing& redTailedHawkDrawing();
// The drawing that a species' documents scale.
const BaseDrawing& baseDrawing(Species species);

} // namespace jessamar::documents
