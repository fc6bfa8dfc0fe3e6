#pragma once
// XML::SkipOneTag: stays on one element and skips each of its children (with a log line per
// skipped child). Deleted on release; an instance embedded in another object clears
// deleteOnRelease.
#include "XML/Listener.h"

#include <cstdint>
#include <string>

namespace XML {

class SkipOneTag : public Listener {
public:
    // format, when given, is a printf format with one %s for the child's name; the default line
    // is "Skip tag '<child>' in '<name>'".
    SkipOneTag(std::string name, uint32_t logLevel, std::string format = {})
        : name(std::move(name)), format(std::move(format)), logLevel(logLevel)
    {}

    Listener* onChildTag(const std::string& child, const AttributesStorage& attributes) override;
    bool onEndTag(const std::string& tag) override;
    void release() override;

    std::string name;
    std::string format;
    uint32_t logLevel;
    bool deleteOnRelease = true;
};

} // namespace XML
