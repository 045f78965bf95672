#pragma once

// The interface of the source that make_documents generates at build time; only
// Documents.cpp reads it.

#include <cstddef>

namespace jessamar::documents::embedded {

// Written by make_documents at build time: the bytes of every document, in the order
// of documentSet().
extern const unsigned char* const data[];
extern const std::size_t size[];
extern const std::size_t count;

} // namespace jessamar::documents::embedded
