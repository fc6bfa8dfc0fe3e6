// RT text: arbitrary input cut into lines and fields, read as media lists and numbers, and
// handled by the call channel's response matching; lines never hold CR or LF, and a field list
// is never empty.
#include "FuzzLog.h"
#include "RTParser.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>

namespace {

class Reader : public qv::RTParser {
public:
    void onMessage(const Fields& f) override
    {
        if (f.empty()) std::abort();
        for (const std::string& field : f) {
            if (field.find_first_of("\r\n") != std::string::npos) std::abort();
            (void)parseMediaList(field);
            try {
                (void)toU32(field);
                (void)toI64(field);
            } catch (const std::exception&) {}
        }
        ++lines;
    }
    size_t lines = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::logToNull();
    const std::string input(reinterpret_cast<const char*>(data), size);
    size_t count = 0;
    for (const std::string& line : qv::RTParser::splitLines(input)) {
        if (line.empty() || line.find_first_of("\r\n") != std::string::npos) std::abort();
        if (!qv::RTParser::splitFields(line).empty()) ++count;
    }
    Reader r;
    r.parse(input);
    if (r.lines != count) std::abort();
    return 0;
}
