/*
 * Picks a species' 1-inch drawing; whatever is not Goshawk gets the Red-Tailed Hawk's.
 */
#include "patterns/documents/DocumentSet.h"

#include "patterns/documents/BaseDrawings.h"

namespace jessamar::documents {

const BaseDrawing& baseDrawing(Species species)
{
    return species == Species::Goshawk ? goshawkDrawing() : redTailedHawkDrawing();
}

} // namespace jessamar::documents
