#pragma once
// Protocols::HTTP::Header: line-by-line parser of an HTTP head. The first line goes to
// onFirstLine, every later "name: value" line (trimmed) to onHeader; other lines are ignored.
// One object parses one head; it belongs to the connection that uses it.
#include "Utils/LbLParser.h"
#include "Utils/StrSlice.h"

namespace Protocols::HTTP {

class Header : public Utils::LbLParser {
public:
    void onLine(Utils::StrSlice line) override;
    ~Header() override = default;
    virtual void onFirstLine(Utils::StrSlice line) = 0;
    virtual void onHeader(Utils::StrSlice name, Utils::StrSlice value);

    bool firstLine = true;
};

} // namespace Protocols::HTTP
