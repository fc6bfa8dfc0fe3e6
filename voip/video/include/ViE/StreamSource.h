#pragma once
// qv::ViE::StreamSource: who a received stream comes from: its SSRC, the sender's peer id (low 28
// bits of the first CSRC), its conference slot (the SSRC's most significant byte) and the bss bit
// (the first CSRC's top bit). The spare value is always -1 and never compared or printed.

#include "Utils/Result.h"
#include "ViE/Error.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qv::ViE {

struct StreamSource {
    uint32_t ssrc = 0;
    uint32_t owner = 0;
    uint32_t type = 256;
    int32_t spare = -1;
    bool bss = false;

    bool operator!=(const StreamSource& o) const
    {
        return ssrc != o.ssrc || owner != o.owner || type != o.type || bss != o.bss;
    }
    bool operator==(const StreamSource& o) const { return !(*this != o); }
    std::string toString() const;

    // Error::BadCsrcList for none or more than two CSRCs, Error::UnknownSourceType for a slot of
    // 25 or more (the SSRC's top byte).
    static Utils::Result<StreamSource, Error> fromCsrc(uint32_t ssrc, const std::vector<uint32_t>& csrcs);
    // A negative type takes the type from the SSRC; Error::UnknownSourceType for a slot of 25 or more.
    static Utils::Result<StreamSource, Error> fromSsrc(uint32_t ssrc, uint32_t ownerWord, int32_t type);
};

} // namespace qv::ViE
