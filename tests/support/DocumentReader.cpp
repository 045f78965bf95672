#include "DocumentReader.h"

#include <fstream>
#include <sstream>

#include <zlib.h>

namespace docreader {

std::vector<Segment> Content::segments() const
{
    std::vector<Segment> out;
    for (const auto& run : runs)
        for (const Polyline& p : run)
            for (std::size_t i = 1; i < p.size(); ++i)
                out.push_back({p[i - 1], p[i]});
    return out;
}

std::vector<Vertex> Content::vertices() const
{
    std::vector<Vertex> out;
    for (const auto& run : runs)
        for (const Polyline& p : run)
            out.insert(out.end(), p.begin(), p.end());
    return out;
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string inflate(std::string_view data, bool* ok)
{
    z_stream z{};
    *ok = false;
    if (inflateInit(&z) != Z_OK)
        return {};
    std::string out;
    char buffer[16384];
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    int rc = Z_OK;
    while (rc == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(buffer);
        z.avail_out = sizeof buffer;
        rc = ::inflate(&z, Z_NO_FLUSH);
        out.append(buffer, sizeof buffer - z.avail_out);
    }
    *ok = rc == Z_STREAM_END && z.avail_in == 0;
    inflateEnd(&z);
    return *ok ? out : std::string();
}

std::string_view streamData(std::string_view pdf)
{
    const std::size_t begin = pdf.find("stream\r\n");
    const std::size_t end = pdf.find("\nendstream");
    if (begin == std::string_view::npos || end == std::string_view::npos || end < begin + 8)
        return {};
    return pdf.substr(begin + 8, end - begin - 8);
}

int parseHundredths(std::string_view w)
{
    const std::size_t dot = w.find('.');
    if (dot == std::string_view::npos || dot == 0 || w.size() != dot + 3)
        return -1;
    int value = 0;
    for (std::size_t i = 0; i < w.size(); ++i) {
        if (i == dot)
            continue;
        if (w[i] < '0' || w[i] > '9')
            return -1;
        value = value * 10 + (w[i] - '0');
    }
    return value;
}

Content parseContent(const std::string& text)
{
    Content c;
    c.text = text;
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t lf = text.find('\n', pos);
        if (lf == std::string::npos) {
            c.error = "content does not end with LF";
            return c;
        }
        lines.push_back(text.substr(pos, lf - pos));
        pos = lf + 1;
    }
    const char* state[] = {"/Cs5 CS 0 0 0 SC", "1 J 1 j 0.24 w 10 M []0 d", "/GS1 gs", "1 i "};
    if (lines.size() < 5) {
        c.error = "content too short";
        return c;
    }
    for (int i = 0; i < 4; ++i)
        if (lines[i] != state[i]) {
            c.error = "state line " + std::to_string(i + 1) + " is \"" + lines[i] + "\"";
            return c;
        }
    std::vector<Polyline> run;
    for (std::size_t i = 4; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line == "S") {
            c.runs.push_back(run);
            run.clear();
            continue;
        }
        std::istringstream words(line);
        std::string x, y, op, rest;
        words >> x >> y >> op;
        const int hx = parseHundredths(x), hy = parseHundredths(y);
        if (hx < 0 || hy < 0 || (op != "m" && op != "l") || (words >> rest) || line != x + " " + y + " " + op) {
            c.error = "bad line \"" + line + "\"";
            return c;
        }
        if (op == "m")
            run.push_back({{hx, hy}});
        else if (run.empty()) {
            c.error = "l without m";
            return c;
        } else
            run.back().push_back({hx, hy});
    }
    if (!run.empty() || lines.back() != "S")
        c.error = "the last line is not S";
    return c;
}

} // namespace docreader
