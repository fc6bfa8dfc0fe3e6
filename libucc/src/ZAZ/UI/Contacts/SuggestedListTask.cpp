#include "ZAZ/UI/Contacts/SuggestedListTask.h"

#include "Log/Log.h"
#include "UCP/PKT/KVCursor.h"
#include "UCP/PKT/KVPacket.h"
#include "ZAZ/UI/Contacts/AContactsList.h"
#include "ZAZ/UI/Session/BasePersona.h"
#include "ZAZ/UI/Session/Resolver.h"

#include <cstring>
#include <string>

namespace ZAZ::UI {

void SuggestedListTask::readPacket(UCP::PKT::KVPacket* packet)
{
    if (!packet) return;
    if (packet->length() >= kVersionOffset + 8) m_version = packet->u64At(kVersionOffset);
    UCP::PKT::KVCursor c(*packet);
    readEntries(c);
}

void SuggestedListTask::readEntries(UCP::PKT::KVCursor& c)
{
    for (; c.hasEntry(); c.nextSibling()) {
        if (c.id() != kKeyUids) {
            LOG_PNC("ZAZ::UI skip entry 0x%08X in suggested list", c.key());
            continue;
        }
        std::string bytes;
        c.copyString(bytes);
        if (bytes.size() % 8 != 0)
            LOG_PNC("ZAZ::UI suggested list entry of %u bytes: the last %u are no id",
                    static_cast<unsigned>(bytes.size()), static_cast<unsigned>(bytes.size() % 8));
        for (size_t at = 0; at + 8 <= bytes.size(); at += 8) {
            uint64_t uid;
            std::memcpy(&uid, bytes.data() + at, 8);
            m_uids.push_back(uid);
        }
    }
}

void SuggestedListTask::requestObjects(Resolver& resolver)
{
    for (uint64_t uid : m_uids) m_pendingUsers.need(resolver, uid);
}

bool SuggestedListTask::isReady(Resolver&)
{
    return m_pendingUsers.dropResolved();
}

void SuggestedListTask::ui_exec4Persona(BasePersona& persona)
{
    if (AContactsList* list = persona.contactsList()) list->setSuggestions(m_version, m_uids);
}

} // namespace ZAZ::UI
