/*
 * Carries one shared-history event from the resolver side to the UI side. The ids, times and flags
 * are set once in the constructor and read back by the overrides, which run in the order
 * requestObjects, isReady, ui_exec4Chat.
 */
#pragma once
// ZAZ::UI::ShareHistoryTask: the chat history was shared with a member; waits for both users when events resolve users.
#include "ZAZ/UI/Chats/AChatTask.h"

namespace ZAZ::UI {

class ShareHistoryTask : public AChatTask {
public:
    ShareHistoryTask(const ZAZ::UserChatID& chat, uint64_t sharer, uint64_t member, uint64_t time, uint64_t joined,
                     bool history, bool sync)
        : AChatTask("ShareHistory"),
          m_sharer(sharer),
          m_member(member),
          m_time(time),
          m_joined(joined),
          m_history(history),
          m_sync(sync)
    {
        // Set in the body because a base class member can't appear in this class's initializer
        // list.
        m_chat = chat;
    }

    void requestObjects(Resolver& resolver) override;
    bool isReady(Resolver& resolver) override;
    uint64_t sharer() const noexcept { return m_sharer; }
    uint64_t member() const noexcept { return m_member; }
    uint64_t time() const noexcept { return m_time; }
    uint64_t joined() const noexcept { return m_joined; }
    bool history() const noexcept { return m_history; }
    bool sync() const noexcept { return m_sync; }

    void ui_exec4Chat(NetClient& netClient, AChat& chat) override;

private:
    uint64_t m_sharer;
    uint64_t m_member;
    uint64_t m_time;
    uint64_t m_joined;
    // With m_history set and m_sync clear, the event adds its message but leaves the joined time
    // alone.
    bool m_history;
    bool m_sync;
};

} // namespace ZAZ::UI
