#include "ZAZ/RosterContactInfo.h"

#include "Log/Log.h"
#include "UCP/Key.h"

namespace ZAZ {

void RosterContactInfo::readContactInfo(UCP::PKT::KVCursor& cursor)
{
    while (cursor.hasEntry()) {
        const uint32_t key = cursor.key();
        if (key == 0) return;
        switch (cursor.id()) {
        case 3: cursor.copyString(text3); break;
        case 8: cursor.copyString(text8); break;
        case 9: cursor.copyString(text9); break;
        case 10: cursor.copyString(text10); break;
        case 67: cursor.copyString(text67); break;
        case UCP::Key::ObjectId: userId = cursor.getU64(); break;
        case 117: value117 = cursor.getU64(); break;
        case 5: value5 = cursor.getU32(); break;
        default: LOG_PNC("ZAZ:: skip entry 0x%08x in contact info", key); break;
        }
        cursor.nextSibling();
    }
}

} // namespace ZAZ
