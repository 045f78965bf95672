#include "patterns/documents/Documents.h"

#include "patterns/documents/DocumentSet.h"
#include "patterns/documents/Embedded.h"

namespace jessamar::documents {

std::string_view patternDocument(Species species, int sizeHundredths)
{
    const auto set = documentSet();
    for (std::size_t i = 0; i < set.size() && i < embedded::count; ++i) {
        if (set[i].species == species && set[i].sizeHundredths == sizeHundredths)
            return {reinterpret_cast<const char *>(embedded::data[i]), embedded::size[i]};
    }
    return {};
}

} // namespace jessamar::documents
