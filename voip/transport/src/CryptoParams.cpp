#include "CryptoParams.h"

#include <string.h>

namespace qv {

void wipeSecret(std::string& text) noexcept
{
    if (!text.empty()) explicit_bzero(text.data(), text.size());
}

CryptoParams& CryptoParams::operator=(const CryptoParams& other)
{
    if (this != &other) {
        wipeSecret(key);
        tag = other.tag;
        suite = other.suite;
        key = other.key;
    }
    return *this;
}

CryptoParams::~CryptoParams()
{
    wipeSecret(key);
}

} // namespace qv
