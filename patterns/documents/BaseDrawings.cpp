#include "patterns/documents/BaseDrawings.h"

namespace jessamar::documents {
namespace {

using K = ElementKind;
using S = Symmetry;
using O = Outline;

// Neighbouring rows of an outline repeat the shared end exactly, as {4332, 24534} ends the side
// edge and starts the arm end; both then round to one grid point and join. The bottom edge must
// stay last in Main and in Opening, because drawLineWork takes the last row as the closing one.
constexpr Element kGoshawk[] = {
    {"main outline: side edge", O::Main, K::Arc, S::Mirrored, {5615, 216}, {4332, 24534}, {-10328, 11567}, 19572},
    {"main outline: arm end", O::Main, K::Line, S::Mirrored, {4332, 24534}, {8172, 26445}, {}, 0},
    {"main outline: arm inner edge", O::Main, K::Line, S::Mirrored, {8172, 26445}, {12970, 18774}, {}, 0},
    {"main outline: bottom edge", O::Main, K::Arc, S::EachHalf, {5615, 216}, {12970, 26}, {10908, 62481}, 62489},
    {"opening: side", O::Opening, K::Arc, S::Mirrored, {8172, 1494}, {11777, 6916}, {6816, 6304}, 4998},
    {"opening: top", O::Opening, K::Arc, S::EachHalf, {11777, 6916}, {12970, 8342}, {12876, 7209}, 1137},
    {"opening: bottom", O::Opening, K::Arc, S::EachHalf, {8172, 1494}, {12970, 1240}, {12060, 29520}, 28294},
    {"side outline: lower arc", O::Side, K::Arc, S::Mirrored, {9132, 10134}, {3773, 7800}, {5822, 10412}, 3321},
    {"side outline: outer arc", O::Side, K::Arc, S::Mirrored, {3773, 7800}, {267, 13404}, {9739, 15431}, 9687},
    {"side outline: tip edge", O::Side, K::Line, S::Mirrored, {267, 13404}, {0, 14800}, {}, 0},
    {"side outline: upper arc", O::Side, K::Arc, S::Mirrored, {0, 14800}, {9132, 10134}, {3843, 11052}, 5368},
    {"centre line", O::CentreLine, K::Line, S::Whole, {12970, 8342}, {12970, 18774}, {}, 0},
    {"cross line", O::CrossLine, K::Line, S::Whole, {9132, 10134}, {16808, 10134}, {}, 0},
    {"small circle", O::SmallCircle, K::Circle, S::Whole, {}, {}, {12970, 12054}, 480},
};

// The main bottom edge is one Whole arc here, so both its ends are spelled out: 2 · 13434 - 5023 =
// 21845. The cross line's right end follows the same way, 26868 - 9593 = 17275; moving the axis or
// a left end means working these out again.
constexpr Element kRedTailedHawk[] = {
    {"main outline: side edge", O::Main, K::Arc, S::Mirrored, {5023, 521}, {5316, 23068}, {-6765, 11951}, 16418},
    {"main outline: arm end", O::Main, K::Arc, S::Mirrored, {5316, 23068}, {7236, 24987}, {-1292, 31598}, 10790},
    {"main outline: arm inner edge", O::Main, K::Line, S::Mirrored, {7236, 24987}, {13434, 17397}, {}, 0},
    {"main outline: bottom edge", O::Main, K::Arc, S::Whole, {5023, 521}, {21845, 521}, {13434, -71247}, 72259},
    {"opening: side", O::Opening, K::Arc, S::Mirrored, {9155, 2082}, {12048, 7396}, {7547, 6403}, 4610},
    {"opening: top", O::Opening, K::Arc, S::EachHalf, {12048, 7396}, {13434, 8759}, {13452, 7353}, 1405},
    {"opening: bottom", O::Opening, K::Arc, S::EachHalf, {9155, 2082}, {13434, 2416}, {13025, -19973}, 22392},
    {"side outline: lower arc", O::Side, K::Arc, S::Mirrored, {9593, 10551}, {4649, 8260}, {6540, 10662}, 3056},
    {"side outline: outer arc", O::Side, K::Arc, S::Mirrored, {4649, 8260}, {1142, 13230}, {9232, 15215}, 8330},
    {"side outline: tip edge", O::Side, K::Line, S::Mirrored, {1142, 13230}, {0, 17270}, {}, 0},
    {"side outline: upper arc", O::Side, K::Arc, S::Mirrored, {0, 17270}, {9593, 10551}, {2369, 10442}, 7226},
    {"centre line", O::CentreLine, K::Line, S::Whole, {13434, 8759}, {13434, 17397}, {}, 0},
    {"cross line", O::CrossLine, K::Line, S::Whole, {9593, 10551}, {17275, 10551}, {}, 0},
    {"small circle", O::SmallCircle, K::Circle, S::Whole, {}, {}, {13434, 12471}, 480},
};

// The axis must equal the X at which the halves meet, 12970 here, or the mirrored half would not
// join the left one.
constexpr BaseDrawing kGoshawkDrawing{"Goshawk", 12970, kGoshawk};
constexpr BaseDrawing kRedTailedHawkDrawing{"Red-Tailed Hawk", 13434, kRedTailedHawk};

} // namespace

const BaseDrawing& goshawkDrawing()
{
    return kGoshawkDrawing;
}
const BaseDrawing& redTailedHawkDrawing()
{
    return kRedTailedHawkDrawing;
}

const BaseDrawing& baseDrawing(Species species)
{
    return species == Species::Goshawk ? goshawkDrawing() : redTailedHawkDrawing();
}

} // namespace jessamar::documents
