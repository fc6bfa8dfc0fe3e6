#pragma once
// qv::RTParser: cuts RT text into lines (runs of CR/LF separate them) and lines into fields (runs
// of spaces; a field may be quoted, without escapes) and hands each non-empty field list to
// onMessage. Also the number and media-list syntax of RT lines.
#include "Error.h"
#include "Utils/Result.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

class RTParser {
public:
    using Fields = std::vector<std::string>;
    // Media type (1 audio, 2 screen sharing, 4 video) → the "p" flag.
    using MediaList = std::map<int32_t, bool>;

    virtual ~RTParser() = default;

    // A failure or an exception out of onMessage is logged ("RT processing error: ") and the next
    // line runs.
    void parse(std::string_view text);
    virtual Utils::Result<void, Error> onMessage(const Fields& fields) = 0;

    static std::vector<std::string> splitLines(std::string_view text);
    static Fields splitFields(std::string_view line);
    static MediaList parseMediaList(std::string_view text);
    // Optional sign and decimal digits; "-" negates modulo 2^32; Error::BadNumber otherwise.
    static Utils::Result<uint32_t, Error> toU32(std::string_view field);
    static Utils::Result<int64_t, Error> toI64(std::string_view field);
};

} // namespace qv
