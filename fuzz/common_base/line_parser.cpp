// Fuzzes the line parser, the line reader and the word splitter.
#include "FuzzLog.h"
#include "Utils/LbLParser.h"
#include "Utils/StrSlice.h"
#include "Utils/functions.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

void check(bool ok)
{
    // Unlike assert, the trap stays active when NDEBUG is defined, so a failed condition stops the
    // run in every build.
    if (!ok) __builtin_trap();
}

bool isEol(char c)
{
    return c == '\r' || c == '\n';
}

// Checks that lines are consecutive pieces of the input separated by one line end each.
class Checker : public Utils::LbLParser {
public:
    Checker(const char* data, size_t size) : m_pos(data), m_end(data + size) {}
    void onLine(Utils::StrSlice line) override
    {
        // The line must start exactly where the previous line end stopped, so a skipped or
        // repeated byte fails here.
        check(line.ptr == m_pos && line.end() <= m_end);
        for (char c : line) check(!isEol(c));
        m_pos = line.end();
        if (m_pos < m_end) {
            const char c = *m_pos++;
            check(isEol(c));
            // A differing second end character belongs to the same line end, an equal one starts
            // an empty line: "a\r\n\nb" gives "a", "" and "b".
            if (m_pos < m_end && isEol(*m_pos) && *m_pos != c) ++m_pos;
        }
        ++lines;
    }
    const char* m_pos;
    const char* m_end;
    size_t lines = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::logToNull();
    // The cap of 65536 bytes also keeps the int32_t casts below in range.
    if (size > 1 << 16) return 0;
    const char* text = reinterpret_cast<const char*>(data);

    Checker parser(text, size);
    parser.parse(text, size);
    check(parser.m_pos == text + size);
    check(size == 0 || parser.lines > 0);

    Utils::StrSlice reader(text, static_cast<int32_t>(size));
    while (!reader.empty()) {
        const int32_t before = reader.size();
        Utils::StrSlice line = Utils::nextLine(reader);
        for (char c : line) check(!isEol(c));
        // Each call must consume something, even for an empty line, or this loop would not end.
        check(reader.size() < before);
    }

    // Words of the slice and of the in-place form agree.
    std::vector<Utils::StrSlice> words, inPlace;
    Utils::StrSlice(text, static_cast<int32_t>(size)).splitArgs(words);
    for (const Utils::StrSlice& w : words) check(w.ptr >= text && w.end() <= text + size);
    // The in-place form gets no length, so both forms are compared on the text before the first
    // zero byte; strnlen stays within the unterminated input.
    std::string z(text, strnlen(text, size));
    Utils::StrSlice(z).splitArgs(words);
    std::vector<std::string> copies;
    // Copied before the in-place split, which writes terminators into z, the buffer these slices
    // point into.
    for (const Utils::StrSlice& w : words) copies.push_back(w.str());
    Utils::splitArgs(z.data(), inPlace);
    check(inPlace.size() == copies.size());
    for (size_t i = 0; i < copies.size(); ++i) {
        check(inPlace[i].str() == copies[i]);
        check(std::strlen(inPlace[i].ptr) == static_cast<size_t>(inPlace[i].size()));
    }

    std::vector<Utils::StrSlice> parts;
    // Separator and options derive from the input: size 7 passes 1 and 3.
    Utils::StrSlice(text, static_cast<int32_t>(size)).split(size ? text[0] : ',', parts, size & 1, size % 4);
    return 0;
}
