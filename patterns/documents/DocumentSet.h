#pragma once

#include "patterns/documents/Documents.h"

#include <span>

namespace jessamar::documents {

struct BaseDrawing;

// One carried document: what it draws and the fixed values that make its bytes stable.
struct DocumentEntry {
    Species species;
    int sizeHundredths;  // the size in its name, hundredths of an inch
    int scaleHundredths; // how much the page enlarges the 1-inch drawing
    const char *fileName;
    const char *creationDate;
    const char *modDate;
    const char *identifier; // 32 lower-case hex digits
};

namespace detail {
inline constexpr DocumentEntry kDocuments[] = {
#define JESSAMAR_DOCUMENT(species, size, scale, file, created, modified, id) \
    {Species::species, size, scale, file, created, modified, id},
#include "patterns/documents/DocumentSet.def"
#undef JESSAMAR_DOCUMENT
};
} // namespace detail

// The twelve documents, Goshawk sizes first, each species from small to large.
constexpr std::span<const DocumentEntry> documentSet() { return detail::kDocuments; }

// The document of a species and size, or null where none is carried.
constexpr const DocumentEntry *findDocument(Species species, int sizeHundredths)
{
    for (const DocumentEntry &entry : documentSet()) {
        if (entry.species == species && entry.sizeHundredths == sizeHundredths)
            return &entry;
    }
    return nullptr;
}

const BaseDrawing &baseDrawing(Species species);

} // namespace jessamar::documents
