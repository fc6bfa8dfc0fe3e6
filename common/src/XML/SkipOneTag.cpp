#include "XML/SkipOneTag.h"

#include "Log/Log.h"
#include "XML/SkipTag.h"

namespace XML {

Listener* SkipOneTag::onChildTag(const std::string& child, const AttributesStorage&)
{
    if (format.empty()) {
        TK_LOG(logLevel, "Skip tag '%s' in '%s'", child.c_str(), name.c_str());
    } else {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
        TK_LOG(logLevel, format.c_str(), child.c_str());
#pragma GCC diagnostic pop
    }
    return new SkipTag();
}

bool SkipOneTag::onEndTag(const std::string& tag)
{
    return tag == name;
}

void SkipOneTag::release()
{
    if (deleteOnRelease) delete this;
}

} // namespace XML
