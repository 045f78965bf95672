#pragma once

#include "patterns/documents/DocumentSet.h"
#include "patterns/documents/LineWork.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace jessamar::documents {

// Any failure while making a document: a zlib error or a sink that did not take the bytes.
class DocumentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where the writer puts a document's bytes. write() returns false if the bytes were not
// all taken; the writer then stops with a DocumentError.
class Sink {
public:
    virtual ~Sink() = default;
    virtual bool write(std::string_view bytes) = 0;
};

// The inflated page content of a document's line work: the four state lines, then m, l
// and S lines, every coordinate in points with two decimals.
std::string pageContent(const LineWork& work);

// zlib-format deflate (compress2) of the page content. Throws DocumentError on any
// zlib error; the level is a parameter only so that a failure can be provoked.
std::string deflateContent(std::string_view text, int level = 9);

// Writes one complete document with the given compressed page content. The layout up
// to the content stream is the same in every document; a byte offset that comes out
// different from the fixed one is a bug in this writer (std::logic_error).
void writeDocument(Sink& sink, const DocumentEntry& entry, std::string_view compressedContent);

} // namespace jessamar::documents
