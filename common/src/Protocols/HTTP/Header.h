#pragma once
// Protocols::HTTP::Header: line-by-line parser of an HTTP head. The first line goes to
// onFirstLine, every later "name: value" line (trimmed) to onHeader; other lines are ignored.
// One object parses one head; it belongs to the connection that uses it.
// appendField is the one writer of a head line made from values: every request head built from
// a value (a token, a host, a user agent) goes through it.
#include "Utils/LbLParser.h"
#include "Utils/StrSlice.h"

#include <string>
#include <string_view>

namespace Protocols::HTTP {

class Header : public Utils::LbLParser {
public:
    void onLine(Utils::StrSlice line) override;
    ~Header() override = default;
    virtual void onFirstLine(Utils::StrSlice line) = 0;
    virtual void onHeader(Utils::StrSlice name, Utils::StrSlice value);

    bool firstLine = true;
};

// True when name is a field name (one or more token characters).
bool isFieldName(std::string_view name) noexcept;
// True when value may stand after the colon: no control character but the tab (CR or LF would
// end the line and start another, a zero byte cuts the head short).
bool isFieldValue(std::string_view value) noexcept;
// Appends "name: value\r\n". False, with out unchanged, when name or value does not pass the
// checks above; the caller must then not send the head.
[[nodiscard]] bool appendField(std::string& out, std::string_view name, std::string_view value);

} // namespace Protocols::HTTP
