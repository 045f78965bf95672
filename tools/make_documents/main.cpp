// Makes the pattern documents of DocumentSet.def and a C++ source that embeds their bytes.
//
//   make_documents OUTPUT_DIR EMBEDDED_SOURCE [--report]
//
// A wrong argument is a usage error (exit 2). On any other error it prints a message,
// removes everything it wrote and exits 1, so that a failed build never leaves a document
// behind.

#include "patterns/documents/DocumentSet.h"
#include "patterns/documents/PdfWriter.h"

#include <charconv>
#include <climits>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace jessamar::documents;

namespace {

class FileSink : public Sink {
public:
    FileSink(const fs::path& path, long failAfter)
        : m_failAfter(failAfter)
    {
        m_file = std::fopen(path.c_str(), "wb");
        if (!m_file)
            throw DocumentError("cannot create " + path.string() + ": " + std::strerror(errno));
    }
    ~FileSink() override
    {
        if (m_file)
            std::fclose(m_file);
    }
    bool write(std::string_view bytes) override
    {
        if (m_failAfter >= 0 && m_written + static_cast<long>(bytes.size()) > m_failAfter)
            return false;
        m_written += static_cast<long>(bytes.size());
        copy.append(bytes);
        return std::fwrite(bytes.data(), 1, bytes.size(), m_file) == bytes.size();
    }
    std::string copy; // what was written, for the embedded source

    void close(const fs::path& path)
    {
        FILE* file = m_file;
        m_file = nullptr;
        if (std::fclose(file) != 0)
            throw DocumentError("cannot write " + path.string() + ": " + std::strerror(errno));
    }

private:
    FILE* m_file = nullptr;
    long m_failAfter;
    long m_written = 0;
};

std::string embeddedSource(const std::vector<std::string>& documents)
{
    std::string out = "// Made by make_documents; do not edit.\n#include \"patterns/documents/Embedded.h\"\n\n"
                      "namespace jessamar::documents::embedded {\nnamespace {\n";
    for (std::size_t i = 0; i < documents.size(); ++i) {
        out += "const unsigned char d" + std::to_string(i) + "[] = {";
        for (std::size_t j = 0; j < documents[i].size(); ++j) {
            out += j % 24 == 0 ? "\n" : "";
            out += std::to_string(static_cast<unsigned char>(documents[i][j]));
            out += ',';
        }
        out += "\n};\n";
    }
    out += "} // namespace\n\nconst unsigned char *const data[] = {";
    for (std::size_t i = 0; i < documents.size(); ++i)
        out += "d" + std::to_string(i) + ", ";
    out += "};\nconst std::size_t size[] = {";
    for (std::size_t i = 0; i < documents.size(); ++i)
        out += "sizeof d" + std::to_string(i) + ", ";
    out += "};\nconst std::size_t count = " + std::to_string(documents.size())
           + ";\n\n} // namespace jessamar::documents::embedded\n";
    return out;
}

// A whole decimal number, or nothing: a test hook's value given wrong is a usage error.
std::optional<long> wholeNumber(const std::string& text)
{
    long value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    bool report = false;
    // Test hooks: make the file sink refuse bytes after N, or give zlib a bad level.
    long failAfter = -1;
    int level = 9;
    std::vector<std::string> positional;
    bool usable = true;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--report") {
            report = true;
        } else if ((args[i] == "--fail-after" || args[i] == "--zlib-level") && i + 1 < args.size()) {
            const auto value = wholeNumber(args[i + 1]);
            usable = usable && value && (args[i] == "--fail-after" || (*value >= INT_MIN && *value <= INT_MAX));
            if (value && args[i] == "--fail-after")
                failAfter = *value;
            else if (value && usable)
                level = static_cast<int>(*value);
            ++i;
        } else {
            positional.push_back(args[i]);
        }
    }
    if (!usable || positional.size() != 2) {
        std::fprintf(stderr, "usage: make_documents OUTPUT_DIR EMBEDDED_SOURCE [--report]\n");
        return 2;
    }
    const fs::path outDir = positional[0];
    const fs::path embedded = positional[1];

    std::vector<fs::path> written;
    try {
        fs::create_directories(outDir);
        std::vector<std::string> documents;
        for (const DocumentEntry& entry : documentSet()) {
            const LineWork work = drawLineWork(baseDrawing(entry.species), entry.scaleHundredths);
            const std::string compressed = deflateContent(pageContent(work), level);
            const fs::path path = outDir / entry.fileName;
            written.push_back(path);
            FileSink file(path, failAfter);
            writeDocument(file, entry, compressed);
            file.close(path);
            documents.push_back(std::move(file.copy));
            if (report)
                std::printf("%-30s %6zu bytes %4d segments, largest deviation %.5f pt\n", entry.fileName,
                            documents.back().size(), work.segmentCount(), work.maxDeviation());
        }
        written.push_back(embedded);
        FileSink source(embedded, -1);
        if (!source.write(embeddedSource(documents)))
            throw DocumentError("cannot write " + embedded.string());
        source.close(embedded);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_documents: error: %s\n", e.what());
        std::error_code ignored;
        for (const fs::path& path : written)
            fs::remove(path, ignored);
        return 1;
    }
    return 0;
}
