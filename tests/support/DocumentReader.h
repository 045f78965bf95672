#pragma once

// Reads a pattern document back: its objects, cross-reference table, trailer and the
// inflated page content, turned into stroke runs of subpaths.

#include <string>
#include <string_view>
#include <vector>

namespace docreader {

struct Vertex {
    int x; // hundredths of a point
    int y;
    friend bool operator==(const Vertex&, const Vertex&) = default;
};

using Polyline = std::vector<Vertex>;

struct Segment {
    Vertex a, b;
};

struct Content {
    std::string text; // inflated
    std::vector<std::vector<Polyline>> runs; // one per "S"
    std::string error; // empty if every line parsed

    std::vector<Segment> segments() const;
    std::vector<Vertex> vertices() const;
};

std::string readFile(const std::string& path);
// zlib-format inflate; empty with ok = false on any error.
std::string inflate(std::string_view data, bool* ok);
// The stream data of object 8: from after "stream" CR LF to the LF before "endstream".
std::string_view streamData(std::string_view pdf);
Content parseContent(const std::string& text);
// "131.85" to 13185; -1 unless it has exactly two decimals and no sign.
int parseHundredths(std::string_view word);

} // namespace docreader
