/*
 * Finds a document's embedded bytes by its place in documentSet() and returns a view of them
 * without copying.
 */
#include "patterns/documents/Documents.h"

#include "patterns/documents/DocumentSet.h"
#include "patterns/documents/Embedded.h"

namespace jessamar::documents {

std::string_view patternDocument(Species species, int sizeHundredths)
{
    const int i = documentIndex(species, sizeHundredths);
    // Covers both a missing entry and an index beyond the embedded table.
    if (i < 0 || std::size_t(i) >= embedded::count)
        return {};
    return {reinterpret_cast<const char*>(embedded::data[i]), embedded::size[i]};
}

} // namespace jessamar::documents
