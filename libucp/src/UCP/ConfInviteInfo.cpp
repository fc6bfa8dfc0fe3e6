#include "UCP/ConfInviteInfo.h"

#include "Log/Log.h"
#include "UCP/PKT/KVCursor.h"
#include "UCP/PKT/KVPacket.h"

namespace UCP {

uint32_t ConfInviteInfo::textLength() const noexcept
{
    const uint64_t n = uint64_t(textOne.size()) + textTwo.size() + textThree.size() + textFour.size();
    return n > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<uint32_t>(n);
}

void ConfInviteInfo::write(PKT::KVPacket& p) const
{
    if (!textOne.empty()) p.addString(3, textOne);
    if (!textTwo.empty()) p.addString(14, textTwo);
    if (!textThree.empty()) p.addString(2, textThree);
    if (!textFour.empty()) p.addString(15, textFour);
    if (!chat.isZero()) p.addChatID(38, chat);
    if (value) p.addU64(44, value);
}

void ConfInviteInfo::read(const PKT::KVPacket& p)
{
    for (PKT::KVCursor c(p); c.hasEntry(); c.next()) {
        switch (c.id()) {
        case 3: c.copyString(textOne); break;
        case 14: c.copyString(textTwo); break;
        case 2: c.copyString(textThree); break;
        case 15: c.copyString(textFour); break;
        case 38: chat = c.getChatID(); break;
        case 44: value = c.getU64(); break;
        case 39: break;
        default: LOG_PNC("Ignore KV Entry 0x%08X in ConfInvite", c.key());
        }
    }
}

} // namespace UCP
