#include "ZAZ/UI/Contacts/SocialIdInfo.h"

#include "Log/Log.h"
#include "UCP/PKT/KVCursor.h"
#include "UCP/PKT/KVPacket.h"
#include "ZAZ/KVGroupReader.h"

namespace ZAZ::UI {

void SocialIdInfo::read(UCP::PKT::KVCursor& cursor, bool skipGroupEnd)
{
    KVGroupReader::read(cursor, true, skipGroupEnd, [this](const UCP::PKT::KVCursor& c) {
        switch (c.id()) {
        case KeyValue: c.copyString(value); break;
        case KeyProtocol: c.copyString(protocol); break;
        case KeyLabel: c.copyString(label); break;
        case KeyType: type = c.getU32(); break;
        default: LOG_PNC("ZAZ::UI skip entry 0x%08X in social id info", c.key()); break;
        }
    });
}

void SocialIdInfo::write(UCP::PKT::KVPacket& p) const
{
    p.addU32(KeyType, type);
    p.addString(KeyProtocol, protocol);
    p.addString(KeyLabel, label);
    p.addString(KeyValue, value);
}

} // namespace ZAZ::UI
