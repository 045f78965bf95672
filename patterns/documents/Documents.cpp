#include "patterns/documents/Documents.h"

#include "patterns/documents/DocumentSet.h"
#include "patterns/documents/Embedded.h"

namespace jessamar::documents {

std::string_view patternDocument(Species species, int sizeHundredths)
{
    const DocumentEntry *entry = findDocument(species, sizeHundredths);
    if (!entry)
        return {};
    const std::size_t i = std::size_t(entry - documentSet().data());
    if (i >= embedded::count)
        return {};
    return {reinterpret_cast<const char *>(embedded::data[i]), embedded::size[i]};
}

} // namespace jessamar::documents
