#pragma once
// ZAZ::UI::AChat: the UI-side model of one chat (private, group, channel, conference or self): its
// members and guests, the message history, the queue of chat actions sent through the session's
// open chat object, the conference call, typing and upload notices, and the pinned, muted, draft and
// active states. Counted; the UI thread.
#include "RefObj.h"
#include "ZAZ/ChatID.h"
#include "ZAZ/MRSInfo.h"
#include "ZAZ/UI/Chats/AMember.h"
#include "ZAZ/UI/Chats/ChatEntry.h"
#include "ZAZ/UI/Chats/ChatMessagesManager.h"
#include "ZAZ/UI/Chats/MessageMentions.h"
#include "ZAZ/UI/Chats/Outbox.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace ZAZ {
class BaseChat;
class ChatNotification;
class ConfInvite;
struct ProgressStatus;
} // namespace ZAZ

namespace ZAZ::UI {

class AChatInfo;
class AGuest;
class AGuestInfo;
class AMember;
class AMessage;
class APersona;
class AttachmentUploader;
class AUser;
class BaseChatsList;
class ChatAction;
class ChatNotificationText;
class EditMessageRequest;
class MessageInfo;
class MRXCallInfo;
class NetClient;
class SendMessageRequest;
class TransactionAction;

class AChat : public RefObj {
public:
    using Ptr = RefObj::Ptr<AChat>;
    class Timer;

    // Chat flags.
    static constexpr uint32_t Removing = 0x1;
    static constexpr uint32_t OpenPending = 0x2;
    static constexpr uint32_t Visible = 0x4;
    static constexpr uint32_t Active = 0x8;
    static constexpr uint32_t LocalCreated = 0x10;
    static constexpr uint32_t MissingLRM = 0x40;
    static constexpr uint32_t Blocked = 0x80;
    static constexpr uint32_t Draft = 0x100;
    // Period of the chat timer.
    static constexpr uint32_t kTimerMs = 1000;

    // The chat of a list, around its chat info (one reference taken), owned by the persona.
    AChat(AChatInfo* info, APersona* owner);
    // A detached chat of that key without owner or client (a stand-in for the phone-call model).
    explicit AChat(const ZAZ::UserChatID& chat);
    ~AChat() override;

    // Factories and list building.
    virtual void rebuildMembers();
    virtual AMember* createMember(AUser* user);
    virtual AGuest* createGuest(AGuestInfo* info);
    virtual AMessage* createMessage(const MessageInfo& info);
    virtual MRXCallInfo* createCallInfo(ZAZ::ConfInvite* invite);
    virtual void applyChatInfo(AChatInfo* newer);

    // Events; every change is applied before its event is called.
    virtual void onMemberAdded(AMember* member, uint32_t reason);
    virtual void onMemberRemoved(AMember* member);
    virtual void onMemberTyping(AMember* member);
    virtual void onMemberUpload(AMember* member, const AMember::UploadInfo& status);
    virtual void onMemberMRSChanged(AMember* member);
    virtual void onMemberJoinedChanged(AMember* member);
    virtual void onReadMarkChanged();
    virtual void onChanged();
    virtual void onGuestAdded(AGuest* guest);
    virtual void onGuestUpdated(AGuest* guest);
    virtual void onGuestRemoved(AGuest* guest);
    virtual void onStarted();
    virtual void onResolved();
    virtual void onBlocked();
    virtual void onHistoryFailed(uint32_t code, const std::string& text);
    virtual void onHistoryLoaded(uint32_t count);
    virtual void onInfoChanged();
    virtual void onProfileChanged();
    virtual void onPinnedChanged();
    virtual void onActiveChanged();
    virtual void onMessageAdded(AMessage* message, bool loaded);
    // The message carries the server's stamp; formerTS is the pending one it had.
    virtual void onMessageSent(AMessage* message, uint64_t formerTS);
    virtual void onMessageChanged(AMessage* message, uint32_t flag);
    virtual void onMessageRemoved(AMessage* message);
    virtual void onStartCallFailed(MRXCallInfo* call, uint32_t code, const std::string& text);
    virtual void onCallStarted(MRXCallInfo* call, const ZAZ::ChatID& baseChat);
    virtual void onCallUpdated(MRXCallInfo* call);
    virtual void onCallFinished(MRXCallInfo* call);
    virtual void onMemberCallState(uint64_t userId, uint32_t state);
    virtual void onDropped();
    virtual void dump(std::string& text) const;
    virtual std::string displayName() const;

    // User operations.
    AMessage* sendMessage(const std::string& text, AMessage* quoted, const std::string& quoteText);
    AMessage* sendMessageEx(SendMessageRequest& request);
    // Sends an outbox entry of a former run again as a new pending message of this chat.
    AMessage* sendStored(const Outbox::Entry& entry);
    // The client's outbox, or null.
    Outbox* outbox() const;
    // The outbox's write changed whether the pending message with that serial is stored: its row is
    // told.
    void pendingStoreChanged(uint64_t serial);
    void editMessage(AMessage* message, const std::string& text, const MessageMentions& mentions);
    void deleteMessage(AMessage* message);
    void wipeMessage(uint64_t messageTS);
    bool setMsgEmoji(AMessage* message, uint32_t code);
    void setMsgMUD(uint64_t messageTS, const std::string& userData);
    void startTyping(uint32_t seconds);
    // Returns the new bit, or the unchanged one when nothing changes.
    bool pin(bool flag, bool notify);
    void setMuted(bool flag, bool notify);
    void setDraftFlag(bool flag);
    void setVisible(bool flag);
    void editChatProfile(const std::string& title, const std::string& description);
    void addMember(uint64_t userId, bool share);
    void kickMember(uint64_t userId);
    void leave();
    void shareHistory(uint64_t userId);
    void remove();
    MRXCallInfo* startCall(MRXCallInfo* call);
    void transferCall();
    void setCallState(uint32_t state);
    void setSessionAttr(const std::string& text);
    void onUIDraw();

    // Queries.
    uint64_t peerUID() const noexcept;
    uint32_t peerKind() const noexcept { return static_cast<uint32_t>(m_peer >> 56); }
    bool isMember(uint64_t userId) const;
    bool isSelfMember() const;
    bool canShareHistory(uint64_t userId) const;
    bool isMuted() const;
    bool isPinned() const;
    bool isPrivate() const noexcept;
    bool isChannel() const noexcept;
    // A private chat with a telephone number.
    bool isTextChat() const noexcept;
    uint64_t activityTime() const noexcept;
    uint64_t ownUid() const noexcept { return m_chat.user; }
    AMember* findMember(uint64_t userId) const;
    AGuest* findGuest(uint64_t userId) const;
    bool isOpen() const noexcept { return m_opened != nullptr; }
    void getLRMMembers(uint64_t ts, std::vector<uint64_t>& list) const;
    void getReadMembers(uint64_t ts, std::vector<uint64_t>& list) const;
    const std::string& title() const;

    // Entries of the lists, tasks, actions, messages manager and phone-call plugin.
    bool touch(uint64_t time);
    void resumeActions();
    void resync();
    void onClientDisconnected();
    void onCloseReceived();
    void onNotification(const ZAZ::ChatNotification& notification);
    void onConfInvite(ZAZ::ConfInvite* invite);
    void setActive(bool flag);
    void onMemberJoined(uint64_t userId, uint64_t joined);
    void onGuestLeave(AGuestInfo* guest);
    void updateGuest(AGuestInfo* info);
    void onMemberMRS(uint64_t userId, const ZAZ::MRSInfo& status);
    void onLiveMessage(AMessage* message);
    // A message entered the history: a live one ends its sender's typing; then onMessageAdded and
    // the read mark is refreshed.
    void notifyNewMessage(AMessage* message, bool loaded);
    void assignMissingLRM(AMessage* message);
    void moveLRMFrom(AMessage* message);
    void moveLRMDown();
    // Takes one reference of the action.
    void queueAction(ChatAction* action);
    // Unlinks the action and releases the queue's reference.
    void removeAction(ChatAction* action);
    void runActionIfOpen(ChatAction* action);
    // The first queued action of that name that has not been executed yet: one already sent
    // cannot take a new value.
    ChatAction* findAction(const char* name) const;
    void sendNotification(const std::string& text);
    bool sendTypingIfDue();
    void startTimer();
    void setCall(MRXCallInfo* call);
    void callStarted(MRXCallInfo* call, const ZAZ::ChatID& baseChat);
    void callUpdated(MRXCallInfo* call);
    void callFinished(MRXCallInfo* call);
    void updateNumberChangedMessage();
    void syncFavoriteUser();
    bool tryOpen();
    void open(bool force);
    void startChat();
    void onOpenResult(ZAZ::ProgressStatus& result);
    void onStartResult(ZAZ::ProgressStatus& result);
    // The chat timer's tick; true keeps it running.
    bool onTimerTick();

    const ZAZ::UserChatID& chatId() const noexcept { return m_chat; }
    uint32_t flags() const noexcept { return m_flags; }
    bool hasFlag(uint32_t flag) const noexcept { return (m_flags & flag) != 0; }
    AChatInfo* chatInfo() const noexcept { return m_info.get(); }
    APersona* owner() const noexcept { return m_owner; }
    NetClient* netClient() const noexcept { return m_netClient.get(); }
    ChatMessagesManager& messages() noexcept { return m_messages; }
    const ChatMessagesManager& messages() const noexcept { return m_messages; }
    ZAZ::BaseChat* openedChat() const noexcept { return m_opened.get(); }
    MRXCallInfo* call() const noexcept { return m_call.get(); }
    AMember* firstMember() const noexcept { return m_membersHead; }
    AGuest* firstGuest() const noexcept { return m_guestsHead; }
    ChatAction* firstAction() const noexcept { return m_actionsHead; }
    int32_t position() const noexcept { return m_position; }
    static uint32_t liveChats() noexcept { return s_liveChats.load(std::memory_order_acquire); }

    // The peer of the private chat a new group grows from.
    void setBasePeer(uint64_t peer) noexcept { m_basePeer = peer; }

    // The owner list's order; kept by the chats list.
    AChat* orderPrev = nullptr;
    AChat* orderNext = nullptr;

protected:
    friend class BaseChatsList;

    uint32_t nowSeconds() const;
    bool ownerReady() const;
    bool hasServerId() const noexcept;
    uint8_t channel() const;
    BaseChatsList* ownerList() const;
    AUser* needUser(uint64_t userId) const;
    void giveOwnMRS(const ZAZ::MRSInfo& status);
    void appendMember(AMember* member);
    AMember* addMemberFromEntry(uint64_t userId, const ChatEntry::Member& entry);
    void postResort();
    // The uploader of a message's attachments (the attachment stage supplies it).
    AttachmentUploader* createUploader(TransactionAction* action, SendMessageRequest& request);
    // Keeps a new pending text message in the outbox until the service acknowledges it.
    void keepInOutbox(const AMessage& message);
    void onTransferNotice(const ChatNotificationText& notice, bool own);
    void applyOwnCallState(uint32_t state);
    // Lets the call info send its user data through this chat and tell the phone-call plug-in.
    void bindCall(MRXCallInfo* call);
    void dropCall();

    int32_t m_position = -1;
    APersona* m_owner = nullptr;
    uint32_t m_flags = MissingLRM;
    RefObj::Ptr<NetClient> m_netClient;
    uint64_t m_peer = 0;
    uint64_t m_basePeer = 0;
    AMember* m_membersHead = nullptr;
    AMember* m_membersTail = nullptr;
    AGuest* m_guestsHead = nullptr;
    AGuest* m_guestsTail = nullptr;
    ChatMessagesManager m_messages{*this};
    ChatAction* m_actionsHead = nullptr;
    ChatAction* m_actionsTail = nullptr;
    ChatAction* m_startCallAction = nullptr;
    ChatAction* m_syncCallAction = nullptr;
    std::unique_ptr<ZAZ::BaseChat> m_opened;
    RefObj::Ptr<MRXCallInfo> m_call;
    std::string m_sessionAttr;
    uint32_t m_typingDeadline = 0;
    uint32_t m_typingAnnounced = 0;
    RefObj::Ptr<Timer> m_timer;
    RefObj::Ptr<AMessage> m_numberChangedMessage;
    std::set<uint64_t> m_shareWait;
    RefObj::Ptr<AChatInfo> m_info;
    ZAZ::UserChatID m_chat;

    static std::atomic<uint32_t> s_liveChats;
};

} // namespace ZAZ::UI
