/*
 * Turns one event packet into a task for the resolver's queue. read copies the entries the event's
 * code needs into a plain Values record, and make picks the task type and the handler by that
 * code. The tasks capture the record by value, so they no longer depend on the packet when they
 * run later. A handler whose target object is missing does nothing.
 */
#include "ZAZ/UI/Session/EventTask.h"

#include "Log/Log.h"
#include "UCP/Key.h"
#include "UCP/PKT/EventPacket.h"
#include "UCP/PKT/KVCursor.h"
#include "ZAZ/UI/Calls/ACallHistory.h"
#include "ZAZ/UI/Session/AClient.h"
#include "ZAZ/UI/Meetings/AMeetingsManager.h"
#include "ZAZ/UI/Session/APersona.h"
#include "ZAZ/UI/Numbers/APhoneNumberManager.h"
#include "ZAZ/UI/Chats/BaseChatsList.h"
#include "ZAZ/UI/Chats/AChatsList.h"
#include "ZAZ/UI/Session/MainClientFTask.h"
#include "ZAZ/UI/Session/NetClient.h"
#include "ZAZ/UI/Session/PersonaFTask.h"

#include <exception>

namespace ZAZ::UI {

namespace {

constexpr uint32_t kFirst = 100, kLast = 107;

// Keys each code reads; others are logged and skipped.
bool uses(uint32_t code, uint32_t key)
{
    // This table filters the entries before read decodes them, so a code that needs a new entry
    // must list it here as well as in read's switch.
    switch (code) {
    case 100:
    case 101:
    case 102: return key == UCP::Key::MeetingId || key == UCP::Key::Version;
    case 103: return key == UCP::Key::MeetingId;
    case 104: return key == UCP::Key::ChatId || key == UCP::Key::Version;
    case 105: return key == UCP::Key::UserId || key == UCP::Key::Intent || key == UCP::Key::TimeStamp;
    case 106: return key == UCP::Key::Version;
    default: return false;
    }
}

} // namespace

bool EventTask::read(const UCP::PKT::KVPacket& packet, Values& out)
{
    const auto& event = static_cast<const UCP::PKT::EventPacket&>(packet);
    // The record is reset and its code set before any check, so old values never leak in and make
    // can log the code even when read fails. An entry that is absent leaves its field at zero or
    // false; a repeated one overwrites the earlier value.
    out = Values();
    out.code = event.eventKind();
    if (out.code < kFirst || out.code > kLast) return false;
    // Code 107 has no entries to read, so the code alone is the whole event.
    if (out.code == 107) return true;
    UCP::PKT::KVCursor c(packet);
    for (; c.hasEntry(); c.nextSibling()) {
        const uint32_t key = c.key();
        const uint32_t id = c.id();
        if (!uses(out.code, id)) {
            // Entry 13, the version, is passed over without a log line in event 103.
            if (!(out.code == 103 && id == 13)) LOG_PNC("ZAZ::UI ignore entry 0x%08X in event %u", key, out.code);
            continue;
        }
        switch (id) {
        case UCP::Key::TimeStamp: out.timeStamp = c.getU64(); break;
        case UCP::Key::Version: out.version = c.getU64(); break;
        case UCP::Key::ChatId: {
            UCP::ChatID chat = c.getChatID();
            out.chatFirst = chat.first;
            out.chatSecond = chat.second;
            break;
        }
        case UCP::Key::UserId: out.peer = c.getU64(); break;
        case UCP::Key::Intent: out.kindFlag = c.getU32() == 2; break;
        case UCP::Key::MeetingId: out.meetingId = c.getU64(); break;
        default: break;
        }
    }
    return true;
}

ResolvTask* EventTask::make(const UCP::PKT::KVPacket& packet)
{
    Values v;
    try {
        if (!read(packet, v)) {
            LOG_WRN("ZAZ::UI event %u not supported", v.code);
            return nullptr;
        }
    } catch (const std::exception& e) {
        LOG_PNC("ZAZ::UI bad event %u: %s", v.code, e.what());
        return nullptr;
    }
    switch (v.code) {
    case 100:
    case 101:
    case 103:
        // Event 103 shares this handler but never has its version read: meeting 9 with version 5
        // ends as onMeetingChanged(9, 0).
        return new PersonaFTask("MeetingEvent", true, [v](BasePersona& p) {
            if (AMeetingsManager* m = p.meetingsManager()) m->onMeetingChanged(v.meetingId, v.version);
        });
    case 102:
        return new PersonaFTask("MeetingEvent", true, [v](BasePersona& p) {
            if (AMeetingsManager* m = p.meetingsManager()) m->onAttendeesChanged(v.meetingId, v.version);
        });
    case 104:
        return new PersonaFTask("ChatRemoveEvent", false, [v](BasePersona& p) {
            // Personas of the second client are plain BasePersona objects, so the cast gives null
            // there and the event has no effect on them.
            auto* persona = dynamic_cast<APersona*>(&p);
            BaseChatsList* list = persona ? persona->chatsList() : nullptr;
            if (list) list->onDropEvent(ZAZ::UserChatID(UCP::ChatID{v.chatFirst, v.chatSecond}, p.uid()), v.version);
        });
    case 105:
        return new PersonaFTask("CHIAlertClearEvent", true, [v](BasePersona& p) {
            if (ACallHistory* h = p.callHistory()) h->onClearAlertsDone({v.peer, v.kindFlag}, v.timeStamp);
        });
    case 106:
        return new MainClientFTask([v](NetClient& nc) {
            AClient* client = nc.client();
            if (client && client->phoneNumberManager()) client->phoneNumberManager()->onUpdateEvent(v.version);
        });
    default:
        // Only code 107 gets here, because read has refused everything outside 100 to 107.
        return new MainClientFTask([](NetClient& nc) {
            if (AClient* client = nc.client()) client->onServiceEvent();
        });
    }
}

} // namespace ZAZ::UI
