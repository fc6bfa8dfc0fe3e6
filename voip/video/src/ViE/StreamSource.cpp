/*
 * Unpacks a stream's type, owner and bss flag from its ssrc and an owner word, and prints them for
 * logs.
 */
#include "ViE/StreamSource.h"

#include "ViE/Types.h"

#include <cstdio>

namespace qv::ViE {

std::string StreamSource::toString() const
{
    char hex[16];
    std::snprintf(hex, sizeof hex, "%x", ssrc);
    return "(type=" + std::to_string(type) + ", ssrc=0x" + hex + ", owner=" + std::to_string(owner) +
           ", bss=" + (bss ? "1" : "0") + ")";
}

// Takes one or two entries but reads only the first. An entry of 0x80000005 gives owner 5 with bss
// set; bits 28 to 30 are dropped.
Utils::Result<StreamSource, Error> StreamSource::fromCsrc(uint32_t ssrc, const std::vector<uint32_t>& csrcs)
{
    if (csrcs.empty() || csrcs.size() > 2) return Utils::Failure(Error::BadCsrcList);
    if ((ssrc >> 24) >= kSourceTypeCount) return Utils::Failure(Error::UnknownSourceType);
    return StreamSource{ssrc, csrcs[0] & 0x0FFFFFFFu, ssrc >> 24, -1, (csrcs[0] & 0x80000000u) != 0};
}

Utils::Result<StreamSource, Error> StreamSource::fromSsrc(uint32_t ssrc, uint32_t ownerWord, int32_t type)
{
    // A negative type means it is read from the top byte of the ssrc; otherwise the given one
    // wins.
    const uint32_t t = type < 0 ? ssrc >> 24 : uint32_t(type);
    if (t >= kSourceTypeCount) return Utils::Failure(Error::UnknownSourceType);
    return StreamSource{ssrc, ownerWord & 0x0FFFFFFFu, t, -1, (ownerWord & 0x80000000u) != 0};
}

} // namespace qv::ViE
