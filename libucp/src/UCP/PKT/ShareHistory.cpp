#include "UCP/PKT/ShareHistory.h"

namespace UCP::PKT {

ShareHistory::ShareHistory(const ChatID& chat, uint32_t chatIndex, uint64_t userId) : BasePacket(kType, kFixedSize, 0)
{
    setChatID(chat);
    setChatIndex(chatIndex);
    setUserId(userId);
}

ShareHistory::ShareHistory(FromHeader, const uint8_t* header) : BasePacket(fromHeader, header) {}

BasePacket* ShareHistory::create(const uint8_t* header)
{
    checkMinimum(header, kMinLength, "Too small %s packet(%u bytes)", "ShareHistory");
    return new ShareHistory(fromHeader, header);
}

} // namespace UCP::PKT
