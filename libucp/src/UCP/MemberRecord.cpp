#include "UCP/MemberRecord.h"

#include <cstring>

namespace UCP {

std::vector<MemberRecord> MemberRecord::readList(Utils::StrSlice bytes, uint32_t recordSize)
{
    std::vector<MemberRecord> out;
    if (recordSize != kShortSize && recordSize != kLongSize) return out;
    if (bytes.len <= 0 || !bytes.ptr) return out;
    const uint32_t n = static_cast<uint32_t>(bytes.len) / recordSize;
    out.reserve(n);
    const char* p = bytes.ptr;
    for (uint32_t i = 0; i < n; ++i, p += recordSize) {
        MemberRecord r;
        std::memcpy(&r.userId, p, 8);
        std::memcpy(&r.positionOne, p + 8, 8);
        std::memcpy(&r.positionTwo, p + 16, 8);
        if (recordSize == kLongSize) std::memcpy(&r.valueThree, p + 24, 8);
        out.push_back(r);
    }
    return out;
}

} // namespace UCP
