#pragma once
// TKD::Zaz::ZazChat: the model over one native chat (private chat, group chat or broadcast
// channel). Registered in its context's chat list, whose index the native chat keeps as its
// reference id; the chats list's callbacks reach it by that id. Keeps the unread count, the draft
// and its flag, who types and which members to show, and passes the user's actions to the native
// chat. Made by create/fromPtr/byImpl, owned by the chat list until removed; a removed chat's
// handle is null and its operations answer their defaults. Thread: its UI thread only.
#include "TKD/Zaz/ZazChatListenerMixin.h"
#include "TKD/Zaz/ZazMention.h"
#include "TKD/Zaz/ZazMsgEditorState.h"
#include "TKD/Zaz/ZazOrderedSet.h"
#include "tkd_api.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace TKD {
class UiContext;
template <class T>
class FFIInstances;
}

namespace TKD::Zaz {

class ZazMessage;
class ZazPersona;
class ZazSendMsgTask;
class ZazUser;

// Who types in a chat.
struct ZazChatTypingInfo {
    uint32_t count = 0;
    QString first;
    QString second;
};

// Where the chat's history is to open.
struct ZazChatScrollPositionInfo {
    tkd_zaz_msg* message = nullptr;
    int32_t itemPosition = -1; // -1: at the message
    int32_t secondPosition = -1;
    double offset = 0.0;
};

// A member of a chat with the user model over its native user.
struct ZazChatUser {
    uint64_t uid = 0;
    QString name;
    std::shared_ptr<ZazUser> user;
};

class ZazChat : public std::enable_shared_from_this<ZazChat> {
public:
    // Flags of a new message.
    static constexpr uint32_t kFlagCountsUnread = 1;
    static constexpr uint32_t kFlagLive = 2;
    static constexpr uint32_t kFlagsSent = 4 | 16; // newest end, scroll to it
    static constexpr int kNotifyDelayMs = 3000;
    static constexpr int kDraftFixUpDelayMs = 1000;

    // The fields over handle; not registered (use create).
    ZazChat(UiContext& ctx, tkd_zaz_chat* handle);
    ZazChat(const ZazChat&) = delete;
    ZazChat& operator=(const ZazChat&) = delete;

    // A new model over handle, registered, its unread count read.
    static std::shared_ptr<ZazChat> create(UiContext& ctx, tkd_zaz_chat* handle);
    static std::shared_ptr<ZazChat> byRef(UiContext& ctx, int64_t index) { return tryByRef(ctx, index); }
    // The model at index when 0 <= index < count, else null.
    static std::shared_ptr<ZazChat> tryByRef(UiContext& ctx, int64_t index);
    // The registered model of the native chat, or a new one over it; null for the null handle.
    static std::shared_ptr<ZazChat> byImpl(UiContext& ctx, tkd_zaz_chat* handle);
    static std::shared_ptr<ZazChat> fromPtr(UiContext& ctx, tkd_zaz_chat* handle) { return byImpl(ctx, handle); }
    static int32_t count(UiContext& ctx);

    // After a change of the selected chat: the draft flags of both are fixed up one second later.
    static void scheduleDraftFixUp(UiContext& ctx, const std::shared_ptr<ZazChat>& previous,
                                   const std::shared_ptr<ZazChat>& next);

    tkd_zaz_chat* handle() const { return m_handle; }
    UiContext& context() const { return m_ctx; }
    int32_t getRefId() const;
    void setRefId(int32_t id);

    // The native chat's type (tkd_zaz_chat_type): the client model's chat type, Self for the own
    // notes, else the chat id's kind plus 1.
    enum class Type : int32_t { Self = 0, Private = 1, Group = 2, Channel = 3, Conference = 4 };

    Type kind() const { return m_kind; }
    bool isSMS() const { return m_isSMS; }
    bool isSystem() const { return m_isSystem; }
    int32_t unreadCount() const { return m_unread; }
    bool draftFlag() const { return m_draftFlag; }

    // Participants.
    void addListener(ZazChatListenerMixin* l) { m_listeners.add(l); }
    void delListener(ZazChatListenerMixin* l) { m_listeners.remove(l); }

    // Events from the chats list.
    void onChanged();
    void onBlocked();
    void onHistoryLoaded();
    void onMembersChanged();
    void onMessageChanged(tkd_zaz_msg* message);
    void onMessageRemoved(uint64_t messageId);
    void onNewMessage(tkd_zaz_msg* message, uint32_t flags);
    int32_t calcUnreadMessages();
    // Removed by the native side: unregistered, handle null, listeners told.
    void onRemoved();
    // Removed by the user: taken out of the chat area and its list, then the native chat removed.
    void remove();
    // Unregisters; the handle stays.
    void destroy();

    // Reads of the native chat (defaults over the null handle).
    uint64_t myUID() const;
    uint64_t peerUID() const;
    uint64_t groupId() const;
    QString chatID() const;
    QString myCID() const;
    QString getCalledNumber() const;
    uint32_t membersCount() const;
    uint32_t avatarIndexId() const;
    uint32_t historySize() const;
    int64_t getListPos() const;
    bool isAllHistoryLoaded() const;
    bool isHaveLoadHistoryRequest() const;
    bool isMuted() const;
    bool isPinned() const;
    bool isUserTyping() const;
    bool isHaveCall() const;
    bool isJoinedInChatCall() const;
    bool isAbleSendMsg() const;
    bool isChatMember() const;
    bool isTSReaded(uint64_t messageId) const;
    bool testOnDemand(uint64_t first, uint64_t second) const;
    tkd_zaz_msg* lastMessageImpl() const;
    tkd_zaz_msg* firstUnreadMessageImpl() const;
    tkd_zaz_msg* findMessage(uint64_t messageId) const;
    QString title() const;
    QString description() const;
    bool isCanShareHistory(uint64_t uid) const;

    // Actions on the native chat (nothing over the null handle).
    void loadHistory(uint32_t count);
    void onUIDraw();
    void mute(bool on);
    void pin(bool on);
    void leave();
    void kickMember(uint64_t uid);
    void shareHistory(uint64_t uid);
    void wipeMessageById(uint64_t messageId);
    void setMsgEmoji(tkd_zaz_msg* message, uint32_t code);
    void setMUD(tkd_zaz_msg* message, const QString& userDataJson);
    void removeMessage(tkd_zaz_msg* message);
    void editChatProfile(const QString& title, const QString& description);
    void meTyping();
    void markAsReaded();

    // Derived reads.
    std::shared_ptr<ZazPersona> owner();
    QString displayName() const;
    std::vector<ZazChatUser> members() const;
    std::set<uint64_t> memberUidSet() const;
    const std::vector<ZazChatUser>& displayUsers();
    std::vector<uint64_t> lrmMemebrsFor(uint64_t messageId) const;
    std::set<uint64_t> lrmMemebrsSetFor(uint64_t messageId) const;
    std::vector<uint64_t> readedMemebrsFor(uint64_t messageId) const;
    ZazChatTypingInfo typingInfo() const;
    QString typingText(bool inChatList = false) const;
    QString pstnPeerPhoneNumber() const;
    bool hasGroup() const { return groupId() > 0; }
    bool canStartCall() const;
    std::shared_ptr<ZazMessage> lastMessage(bool load = true) const;

    // Sending.
    void sendMessage(const QString& text);
    void resendMessage(tkd_zaz_msg* message);
    void forwardMessage(const std::shared_ptr<ZazMessage>& message, const std::shared_ptr<ZazChat>& source);
    void removeFailedMessage(const std::shared_ptr<ZazMessage>& message);
    // Sends a ready task at once, else keeps it while it prepares; one prepared task at a time.
    void sendMessageEx(const std::shared_ptr<ZazSendMsgTask>& task);
    void _applySendTask(ZazSendMsgTask& task);
    void editMessage(tkd_zaz_msg* message, const QString& text, const std::vector<Mention>& mentions);
    const std::shared_ptr<ZazSendMsgTask>& pendingSendTask() const { return m_sendTask; }

    // Draft and editor.
    const std::shared_ptr<ZazMsgEditorState>& editorState() const { return m_editorState; }
    // Stores the draft, fixes the draft flag up, and tells onEditorStateChanged one turn later.
    void editorState(std::shared_ptr<ZazMsgEditorState> state);
    void setEditorState(std::shared_ptr<ZazMsgEditorState> state);
    void setEditorText(const QString& text);
    void setMessageForward(const std::shared_ptr<ZazMessage>& message, const std::shared_ptr<ZazChat>& source);
    void requestMessageReplay(const std::shared_ptr<ZazMessage>& message);
    void requestMessageEdit(const std::shared_ptr<ZazMessage>& message);
    void fixUpDraftFlag(bool force);

    void jumpToMessageId(uint64_t messageId);
    std::optional<ZazChatScrollPositionInfo>& scrollPosition() { return m_scroll; }

private:
    template <class Fn>
    void tell(Fn fn)
    {
        m_listeners.forEach([&](ZazChatListenerMixin* l) { fn(*l); });
    }
    FFIInstances<ZazChat>& instances() const;
    void unregister();
    void tellUnreadRemoved();
    void notifyLater(tkd_zaz_msg* message);
    std::optional<ZazChatUser> memberUser(tkd_zaz_chm* member) const;
    template <class Fn>
    void walkMembers(Fn fn) const;
    std::vector<uint64_t> readIds(bool lastRead, uint64_t messageId) const;
    bool isSelected() const;

    UiContext& m_ctx;
    tkd_zaz_chat* m_handle;
    Type m_kind = Type::Self;
    bool m_isSMS = false;
    bool m_isSystem = false;
    int32_t m_unread = 0;
    bool m_draftFlag = false;
    ZazOrderedSet<ZazChatListenerMixin*> m_listeners;
    std::shared_ptr<ZazMsgEditorState> m_editorState;
    std::shared_ptr<ZazSendMsgTask> m_sendTask;
    std::optional<ZazChatScrollPositionInfo> m_scroll;
    std::shared_ptr<ZazPersona> m_owner;
    std::vector<ZazChatUser> m_displayUsers;
};

} // namespace TKD::Zaz
