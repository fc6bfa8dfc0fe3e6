#pragma once
// ZAZ::UI::MembershipTask: the part that the join and leave tasks share: the membership record, the
// chat touched with the event time, and the member's info waited for when events resolve users.
#include "ZAZ/EventRecords.h"
#include "ZAZ/UI/Chats/AChatTask.h"

namespace ZAZ::UI {

class MessageInfo;

class MembershipTask : public AChatTask {
public:
    MembershipTask(const char* name, const ZAZ::MembershipRecord& membership) : AChatTask(name), m_record(membership)
    {
        m_chat = membership.chat;
    }

    void requestObjects(Resolver& resolver) override;
    bool isReady(Resolver& resolver) override;
    const ZAZ::MembershipRecord& membership() const noexcept { return m_record; }

    // The join or leave message, unless the chat is on demand.
    void ui_exec4Chat(NetClient& netClient, AChat& chat) override;
    // A live event, or one of a history synchronisation (not of a loaded page): the session sets
    // historyLoad for the answer of a synchronisation request.
    bool liveOrSync() const noexcept { return !m_record.history || m_record.historyLoad != 0; }
    bool isSync() const noexcept { return m_record.historyLoad != 0; }
    // The history message type (join 1, leave 2) and the users it names.
    virtual void fillMessage(MessageInfo& info) const = 0;

protected:
    // "JOIN" or "LEAVE", for the log.
    const char* fillKind() const noexcept;

    ZAZ::MembershipRecord m_record;
};

} // namespace ZAZ::UI
