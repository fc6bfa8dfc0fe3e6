#pragma once
// ZAZ::UxChat: a chat of a persona for the C interface. Raises the chat callbacks of its list's
// link with its reference id (-1 until the UI stores one), tracks who is typing, names the chat
// and tells a linked call-session bridge its unread count. Owned by its chats list.
// Thread: the main window's UI thread.
#include "ZAZ/UI/Chats/AChat.h"
#include "tkd_api.h"

#include <cstdint>
#include <set>
#include <string>

namespace ZAZ {

class UxChatsList;

class UxChat : public UI::AChat {
public:
    // The call-session side that shows a chat's unread count (the call subsystem supplies it).
    class CallBridge {
    public:
        virtual ~CallBridge() = default;
        virtual void setUnreadMessages(uint32_t count) = 0;
    };

    // Flags of onNewMessage.
    static constexpr uint32_t kUnread = 1;
    static constexpr uint32_t kLive = 2;
    static constexpr uint32_t kNewest = 4;
    static constexpr uint32_t kOldest = 8;
    static constexpr uint32_t kPending = 16;
    // The message flag that says its text pieces are split.
    static constexpr uint32_t kPiecesSplit = 0x10000;

    UxChat(UI::AChatInfo* info, UI::APersona* owner);
    ~UxChat() override;

    int32_t refId() const noexcept { return m_refId; }
    void setRefId(int32_t id) noexcept { m_refId = id; }
    const std::set<UI::AMember*>& typingMembers() const noexcept { return m_typing; }
    void attachCallBridge(CallBridge* bridge) noexcept { m_bridge = bridge; }
    void detachCallBridge(CallBridge* bridge) noexcept;
    CallBridge* callBridge() const noexcept { return m_bridge; }
    // The flags onNewMessage carries for message.
    uint32_t newMessageFlags(const UI::AMessage& message, bool fromHistory) const;
    // Marks the chat read, then tells the bridge.
    void markAsRead();
    // The shown name as a view: the title, else the computed name kept in this chat.
    tkd_EString displayNameText();
    // The first two typing members' names (views into their users) and how many type.
    znd_zaz_ChatTypingInfo typingInfo() const;
    // The list this chat reports through, or null.
    UxChatsList* uxList() const;

    // Slots of the chat model.
    UI::AMessage* createMessage(const UI::MessageInfo& info) override;
    void rebuildMembers() override;
    void onMemberAdded(UI::AMember* member, uint32_t reason) override;
    void onMemberRemoved(UI::AMember* member) override;
    void onMemberTyping(UI::AMember* member) override;
    void onReadMarkChanged() override;
    void onChanged() override;
    void onInfoChanged() override;
    void onProfileChanged() override;
    void onPinnedChanged() override;
    void onActiveChanged() override;
    void onBlocked() override;
    void onHistoryLoaded(uint32_t count) override;
    void onMessageAdded(UI::AMessage* message, bool loaded) override;
    void onMessageSent(UI::AMessage* message, uint64_t formerTS) override;
    void onMessageChanged(UI::AMessage* message, uint32_t flag) override;
    void onMessageRemoved(UI::AMessage* message) override;
    void onCallStarted(UI::MRXCallInfo* call, const ZAZ::ChatID& baseChat) override;
    void onCallUpdated(UI::MRXCallInfo* call) override;
    void onCallFinished(UI::MRXCallInfo* call) override;
    void onDropped() override;
    std::string displayName() const override;

private:
    void chatChanged();
    void membersChanged();
    void tellBridge();

    int32_t m_refId = -1;
    std::string m_name;
    std::set<UI::AMember*> m_typing;
    CallBridge* m_bridge = nullptr;
};

} // namespace ZAZ
