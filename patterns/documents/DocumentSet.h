#pragma once

// The table of the carried documents (rows in DocumentSet.def) and lookups in it, shared by
// the program and the build's generator. What a document draws is in BaseDrawings.h, how
// it becomes lines and bytes in LineWork.h and PdfWriter.h, and the program reads the
// embedded bytes through Documents.h.

#include "patterns/documents/Documents.h"

#include <span>

namespace jessamar::documents {

// One carried document: what it draws and the fixed values that make its bytes stable.
struct DocumentEntry {
    Species species;
    int sizeHundredths; // the size in its name, hundredths of an inch
    int scaleHundredths; // how much the page enlarges the 1-inch drawing
    const char* fileName;
    const char* creationDate;
    const char* modDate;
    const char* identifier; // 32 lower-case hex digits
};

namespace detail {
inline constexpr DocumentEntry kDocuments[] = {
#define JESSAMAR_DOCUMENT(species, size, scale, file, created, modified, id) \
    {Species::species, size, scale, file, created, modified, id},
#include "patterns/documents/DocumentSet.def"
#undef JESSAMAR_DOCUMENT
};
} // namespace detail

// The documents of DocumentSet.def, Goshawk sizes first, each species from small to large.
constexpr std::span<const DocumentEntry> documentSet()
{
    return detail::kDocuments;
}

// Where the document of a species and size stands in the set, or -1 where none is carried.
// An index, not a pointer, so that compile-time checks can use it in every build (GCC's
// AddressSanitizer build does not compare a table's address at compile time).
constexpr int documentIndex(Species species, int sizeHundredths)
{
    for (std::size_t i = 0; i < documentSet().size(); ++i) {
        if (documentSet()[i].species == species && documentSet()[i].sizeHundredths == sizeHundredths)
            return int(i);
    }
    return -1;
}

} // namespace jessamar::documents
