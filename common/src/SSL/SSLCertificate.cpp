#include "SSL/SSLCertificate.h"

#include <cstring>

bool SSLCertificate::Data::operator<(const Data& o) const noexcept
{
    if (size() != o.size()) return size() < o.size();
    // memcmp compares as unsigned char.
    return size() != 0 && std::memcmp(data(), o.data(), size()) < 0;
}
