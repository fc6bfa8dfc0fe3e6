/*
 * Turns a pushed meeting packet into a task that tells the persona's manager that a bridge went
 * live or ended. makeMeetingEventTask decodes the packet at once through readActivation, and the
 * task carries only the decoded record.
 */
#include "ZAZ/UI/Meetings/MMTask.h"

#include "Log/Log.h"
#include "UCP/Key.h"
#include "UCP/PKT/KVCursor.h"
#include "UCP/PKT/MeetingPacket.h"
#include "ZAZ/UI/Meetings/AMeetingsManager.h"
#include "ZAZ/UI/Session/BasePersona.h"
#include "ZAZ/UI/Session/PersonaFTask.h"

#include <exception>

namespace ZAZ::UI {

bool MMTask::readActivation(const UCP::PKT::MeetingPacket& packet, MeetingActiveInfo& out)
{
    const uint16_t command = packet.command();
    if (command != Activated && command != Ended) {
        LOG_PNC("ZAZ::UI meeting packet %u not supported", static_cast<unsigned>(command));
        return false;
    }
    // The reset clears what the caller's record held, so an entry absent from the packet reads as
    // 0. It comes after the command check, so a refused packet leaves out untouched.
    out = MeetingActiveInfo{};
    out.active = command == Activated;
    out.meetingId = packet.meetingId();
    for (UCP::PKT::KVCursor c(packet); c.hasEntry(); c.nextSibling()) {
        switch (c.id()) {
        case UCP::Key::BridgeId: out.bridgeId = c.getU64(); break;
        case UCP::Key::BridgeKey: out.bridgeKey = c.getU64(); break;
        case UCP::Key::Owner: out.owner = c.getU64(); break;
        case UCP::Key::Status: out.status = c.getU32(); break;
        default: LOG_PNC("ZAZ::UI meeting packet key 0x%08X not supported", c.key()); break;
        }
    }
    return true;
}

ResolvTask* MMTask::makeMeetingEventTask(UCP::PKT::MeetingPacket* packet)
{
    if (!packet) return nullptr;
    MeetingActiveInfo info;
    // A malformed entry makes the cursor throw; catching it here costs only this event and keeps
    // the exception from the caller.
    try {
        if (!readActivation(*packet, info)) return nullptr;
    } catch (const std::exception& e) {
        LOG_PNC("ZAZ::UI bad meeting event packet: %s", e.what());
        return nullptr;
    }
    // info is captured by value because the task runs after this function, and its local record,
    // are gone.
    return new PersonaFTask("MeetingEvent", true, [info](BasePersona& p) {
        if (AMeetingsManager* m = p.meetingsManager()) m->onMeetingActivation(info);
    });
}

} // namespace ZAZ::UI
