#include "XML/SkipTag.h"

namespace XML {

Listener* SkipTag::onChildTag(const std::string&, const AttributesStorage&)
{
    ++depth;
    return nullptr;
}

bool SkipTag::onEndTag(const std::string&)
{
    return depth-- == 1;
}

void SkipTag::release()
{
    if (deleteOnRelease)
        delete this;
    else
        depth = 1;
}

} // namespace XML
