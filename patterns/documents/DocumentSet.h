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

// The twelve documents, Goshawk sizes first, each species from small to large.
std::span<const DocumentEntry> documentSet();

const BaseDrawing &baseDrawing(Species species);

} // namespace jessamar::documents
