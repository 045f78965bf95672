#include "patterns/documents/PdfWriter.h"

#include <algorithm>

#include <zlib.h>

namespace jessamar::documents {
namespace {

// Fixed offsets of objects 1, 2, 4, 5, 6, 7 and 8 in every document.
constexpr long kObjectOffsets[] = {16, 80, 218, 271, 421, 522, 701};

std::string zeroPadded(long value, int width)
{
    std::string digits = std::to_string(value);
    return std::string(width - std::min<int>(width, static_cast<int>(digits.size())), '0') + digits;
}

class CountingWriter {
public:
    explicit CountingWriter(Sink& sink)
        : m_sink(sink)
    {
    }

    void put(std::string_view bytes)
    {
        if (!m_sink.write(bytes))
            throw DocumentError("could not write the document (" + std::to_string(m_offset) + " bytes written)");
        m_offset += static_cast<long>(bytes.size());
    }
    long offset() const { return m_offset; }

private:
    Sink& m_sink;
    long m_offset = 0;
};

// "131.85" for 13185; never negative here.
std::string formatHundredths(int value)
{
    std::string s = std::to_string(value / 100);
    s += '.';
    s += static_cast<char>('0' + value % 100 / 10);
    s += static_cast<char>('0' + value % 10);
    return s;
}

} // namespace

std::string pageContent(const LineWork& work)
{
    std::string text = "/Cs5 CS 0 0 0 SC\n1 J 1 j 0.24 w 10 M []0 d\n/GS1 gs\n1 i \n";
    for (const auto& run : work.runs) {
        for (const Subpath& path : run) {
            for (std::size_t i = 0; i < path.size(); ++i) {
                text += formatHundredths(path[i].x);
                text += ' ';
                text += formatHundredths(path[i].y);
                text += i == 0 ? " m\n" : " l\n";
            }
        }
        text += "S\n";
    }
    return text;
}

std::string deflateContent(std::string_view text, int level)
{
    uLongf size = compressBound(static_cast<uLong>(text.size()));
    std::string out(size, '\0');
    const int rc = compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(text.data()),
                             static_cast<uLong>(text.size()), level);
    if (rc != Z_OK)
        throw DocumentError(std::string("zlib compress2 failed: ") + zError(rc) + " (" + std::to_string(rc) + ")");
    out.resize(size);
    return out;
}

void writeDocument(Sink& sink, const DocumentEntry& entry, std::string_view compressedContent)
{
    CountingWriter out(sink);
    long offsets[10] = {};
    int fixed = 0;
    auto begin = [&](int number) {
        offsets[number] = out.offset();
        if (number != 9 && out.offset() != kObjectOffsets[fixed++])
            throw std::logic_error("object " + std::to_string(number) + " at offset " + std::to_string(out.offset()));
        out.put(std::to_string(number) + " 0 obj\r");
    };

    out.put("%PDF-1.2\r%\xE2\xE3\xCF\xD3\r\n");
    begin(1);
    out.put("<< \r/Type /Pages \r/Kids [ 5 0 R ] \r/Count 1 \r>> \rendobj\r");
    begin(2);
    out.put(std::string("<< \r/CreationDate (") + entry.creationDate
            + ")\r/Producer (Acrobat Distiller 4.05 for Windows)\r/ModDate (" + entry.modDate + ")\r>> \rendobj\r");
    begin(4);
    out.put("<< \r/Type /Catalog \r/Pages 1 0 R \r>> \rendobj\r");
    begin(5);
    out.put("<< \r/Type /Page \r/Parent 1 0 R \r/Resources 6 0 R \r/Contents 8 0 R \r"
            "/MediaBox [ 0 0 612 792 ] \r/CropBox [ 0 0 612 792 ] \r/Rotate 0 \r>> \rendobj\r");
    begin(6);
    out.put("<< \r/ProcSet [ /PDF ] \r/ExtGState << /GS1 9 0 R >> \r/ColorSpace << /Cs5 7 0 R >> \r>> \rendobj\r");
    begin(7);
    out.put("[ \r/CalRGB << /WhitePoint [ 0.9505 1 1.089 ] /Gamma [ 2.22221 2.22221 2.22221 ] \r"
            "/Matrix [ 0.4124 0.2126 0.0193 0.3576 0.71519 0.1192 0.1805 0.0722 0.9505 ] >> \r\r]\rendobj\r");
    begin(8);
    // The length counts the LF that ends the data as well: the carried documents have always
    // said so, and readers take the zlib stream's own end. Changing it changes every byte
    // offset after it.
    out.put("<< /Length " + std::to_string(compressedContent.size() + 1) + " /Filter /FlateDecode >> \rstream\r\n");
    out.put(compressedContent);
    out.put("\nendstream\rendobj\r");
    begin(9);
    out.put("<< \r/Type /ExtGState \r/SA false \r/SM 0.02 \r/TR /Identity \r>> \rendobj\r");

    // Twelve entries for nine objects: 3, 10 and 11 are free, of generation 1, chained from
    // entry 0 (0 -> 3 -> 10 -> 11 -> 0) as a writer leaves them once it has dropped those
    // objects. The carried documents have this table, so it stays byte for byte.
    const long xref = out.offset();
    std::string table = "xref\r0 12 \r";
    for (int i = 0; i < 12; ++i) {
        switch (i) {
        case 0:
            table += "0000000003 65535 f\r\n";
            break;
        case 3:
            table += "0000000010 00001 f\r\n";
            break;
        case 10:
            table += "0000000011 00001 f\r\n";
            break;
        case 11:
            table += "0000000000 00001 f\r\n";
            break;
        default:
            table += zeroPadded(offsets[i], 10) + " 00000 n\r\n";
            break;
        }
    }
    out.put(table);
    out.put(std::string("trailer\r<<\r/Size 12\r/Info 2 0 R \r/Root 4 0 R \r/ID[<") + entry.identifier + "><"
            + entry.identifier + ">]\r>>\rstartxref\r" + std::to_string(xref) + "\r%%EOF\r");
}

} // namespace jessamar::documents
