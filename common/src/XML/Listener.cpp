#include "XML/Listener.h"

namespace XML {

void Listener::onChar(char c)
{
    text += c;
}

void Listener::onStart(const std::string&, const AttributesStorage&) {}

bool Listener::replacedByChild()
{
    return false;
}

void Listener::release()
{
    delete this;
}

} // namespace XML
