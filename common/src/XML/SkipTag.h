#pragma once
// XML::SkipTag: a listener that skips an element with everything inside it. An instance embedded
// in another object (delete-on-release off) goes back to depth 1 when released, ready for reuse.
#include "XML/Listener.h"

#include <cstdint>

namespace XML {

class SkipTag : public Listener {
public:
    // For one element: depth 1, deleted on release.
    SkipTag() = default;
    SkipTag(bool deleteOnRelease, int32_t depth) : depth(depth), deleteOnRelease(deleteOnRelease) {}

    Listener* onChildTag(const std::string& name, const AttributesStorage& attributes) override;
    bool onEndTag(const std::string& name) override;
    void release() override;

    int32_t depth = 1;
    bool deleteOnRelease = true;
};

} // namespace XML
