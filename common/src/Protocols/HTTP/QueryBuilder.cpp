#include "Protocols/HTTP/QueryBuilder.h"

#include "Utils/functions.h"

namespace Protocols::HTTP {

void QueryBuilder::add(const char* name, const char* value)
{
    if (started)
        text.push_back('&');
    else {
        started = true;
        if (separator) text.push_back(separator);
    }
    Utils::appendUrlEncoded(text, name);
    if (value) {
        text.push_back('=');
        Utils::appendUrlEncoded(text, value);
    }
}

} // namespace Protocols::HTTP
