#include "ViE/StreamSource.h"

#include "ViE/Types.h"
#include "VoIPException.h"

#include <cstdio>

namespace qv::ViE {

namespace {

uint32_t checkedType(uint32_t type)
{
    if (type >= kSourceTypeCount) throw VoIPException("Unknown stream's source type [" + std::to_string(type) + "]");
    return type;
}

} // namespace

std::string StreamSource::toString() const
{
    char hex[16];
    std::snprintf(hex, sizeof hex, "%x", ssrc);
    return "(type=" + std::to_string(type) + ", ssrc=0x" + hex + ", owner=" + std::to_string(owner) +
           ", bss=" + (bss ? "1" : "0") + ")";
}

StreamSource StreamSource::fromCsrc(uint32_t ssrc, const std::vector<uint32_t>& csrcs)
{
    if (csrcs.empty() || csrcs.size() > 2) throw VoIPException("Empty CSRC list");
    return {ssrc, csrcs[0] & 0x0FFFFFFFu, checkedType(ssrc >> 24), -1, (csrcs[0] & 0x80000000u) != 0};
}

StreamSource StreamSource::fromSsrc(uint32_t ssrc, uint32_t ownerWord, int32_t type)
{
    const uint32_t t = checkedType(type < 0 ? ssrc >> 24 : uint32_t(type));
    return {ssrc, ownerWord & 0x0FFFFFFFu, t, -1, (ownerWord & 0x80000000u) != 0};
}

} // namespace qv::ViE
