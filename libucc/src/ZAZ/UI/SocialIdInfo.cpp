#include "ZAZ/UI/SocialIdInfo.h"

#include "Log/Log.h"
#include "UCP/PKT/KVCursor.h"
#include "UCP/PKT/KVPacket.h"

namespace ZAZ::UI {

void SocialIdInfo::read(UCP::PKT::KVCursor& cursor, bool skipGroupEnd)
{
    if (cursor.hasEntry() && cursor.isGroupOpen()) cursor.next();
    while (cursor.hasEntry()) {
        const uint32_t key = cursor.key();
        if (key == 0) {
            if (skipGroupEnd) cursor.next();
            return;
        }
        switch (cursor.id()) {
        case KeyValue: cursor.copyString(value); break;
        case KeyProtocol: cursor.copyString(protocol); break;
        case KeyLabel: cursor.copyString(label); break;
        case KeyType: type = cursor.getU32(); break;
        default: LOG_PNC("ZAZ::UI skip entry 0x%08X in social id info", key); break;
        }
        cursor.nextSibling();
    }
}

void SocialIdInfo::write(UCP::PKT::KVPacket& p) const
{
    p.addU32(KeyType, type);
    p.addString(KeyProtocol, protocol);
    p.addString(KeyLabel, label);
    p.addString(KeyValue, value);
}

} // namespace ZAZ::UI
