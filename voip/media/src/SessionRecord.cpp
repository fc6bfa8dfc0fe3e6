#include "SessionRecord.h"

namespace qv {

bool SessionRecord::hasMedia(int32_t type, int32_t state) const
{
    auto it = media.find(type);
    // kListed accepts any state; other values must equal the stored one.
    return it != media.end() && (state == kListed || state == static_cast<int32_t>(it->second));
}

} // namespace qv
