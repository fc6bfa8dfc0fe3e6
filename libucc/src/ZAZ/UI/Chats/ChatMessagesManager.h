#pragma once
// ZAZ::UI::ChatMessagesManager: the message history of one chat: pending messages sent in creation
// order, approvals, received and loaded messages, edits, deletes and wipes, the own read mark and
// the paging of history requests. Embedded in its chat; the UI thread.
#include "RefObj.h"
#include "ZAZ/MRSInfo.h"
#include "ZAZ/UI/Chats/MessageMentions.h"
#include "ZAZ/UI/Chats/MessagesHistory.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace ZAZ {
struct ProgressStatus;
}

namespace ZAZ::UI {

class AChat;
class AMessage;
class EditMessageRequest;
class MessageInfo;
class MRSAction;
class MsgPreProcessor;

class ChatMessagesManager {
public:
    explicit ChatMessagesManager(AChat& chat);
    ChatMessagesManager(const ChatMessagesManager&) = delete;
    ChatMessagesManager& operator=(const ChatMessagesManager&) = delete;
    ~ChatMessagesManager();

    // A new outgoing message, pending; with start its send action is queued when it is not locked.
    AMessage* addPendingMessage(const MessageInfo& info, bool start);
    // Queues the send action of a pending message of this history (after its link previews and
    // the messages before it).
    void startPending(AMessage* message);
    void approveMessage(AMessage* message, uint64_t ts);
    AMessage* addMessage(const MessageInfo& info, bool loaded, bool sync);
    void deleteMessage(AMessage* message);
    void editMessage(const EditMessageRequest& request);
    void removeFailedMessage(AMessage* message);
    void removeMessage(AMessage* message);
    void loadHistory(uint32_t quantity);
    void onChatStarted();
    void resync();
    void onHistoryLoaded(AChat* chat, ZAZ::ProgressStatus& result);
    uint32_t calcUnreadMessages() const;
    AMessage* firstUnreadMessage(uint32_t* count = nullptr) const;
    bool hasUnread() const;
    void updateMRS(uint64_t ts);
    // True when the read mark moved.
    bool applyMRS(const ZAZ::MRSInfo& mrs);
    void applyMDS(uint64_t messageTS, uint64_t statusTS, std::string status, std::string text);
    void onPreProcessed(MsgPreProcessor* preProcessor);
    void startQueuedActions();
    bool isLocked(const AMessage* message) const;
    void addEndCallMessage(AMessage* message, bool loaded);
    // The pre-processor under way for message, if any.
    MsgPreProcessor* preProcessorOf(const AMessage* message) const noexcept;
    // The read mark action was acknowledged or dropped.
    void clearMRSAction(MRSAction* action) noexcept;
    // Clears allLoaded and loadBefore so that the next page starts from the newest message.
    void resetPaging() noexcept;
    // Marks the newest message read while the chat is visible.
    void refreshMRS();

    AChat& chat() const noexcept { return m_chat; }
    const MessagesHistory& history() const noexcept { return m_history; }
    MessagesHistory& history() noexcept { return m_history; }
    AMessage* firstMessage() const noexcept { return m_history.first; }
    AMessage* lastMessage() const noexcept { return m_history.last; }
    uint32_t count() const noexcept { return m_history.count; }
    uint32_t requested() const noexcept { return m_requested; }
    bool allLoaded() const noexcept { return m_allLoaded; }
    const ZAZ::MRSInfo& mrs() const noexcept { return m_mrs; }
    bool isRead(uint64_t ts) const noexcept { return m_mrs.mark >= ts; }

private:
    void startPreProcessor(AMessage* message, const std::vector<std::string>& links);
    bool holdsPreProcessor(const MsgPreProcessor* preProcessor) const noexcept;
    // Unlinks preProcessor and hands over the list's reference.
    RefObj::Ptr<MsgPreProcessor> takePreProcessor(MsgPreProcessor* preProcessor) noexcept;
    // True when a pending message up to and including message waits for its previews.
    bool lockedUpTo(const AMessage* message) const;
    void dropQueued(const AMessage* message);
    // A pending message leaves the outbox: acknowledged, deleted or removed.
    void dropFromOutbox(const AMessage* message);
    // The pending own message whose action recognises the synced message as its echo.
    AMessage* approvedByHistory(const MessageInfo& info);
    // Whether a new message that is an edit may enter the history.
    bool acceptNew(const AMessage& message, bool loaded, bool sync) const;
    void syncCallRecord(AMessage& message);
    bool ownerReady() const;
    void sendHistoryRequest();
    bool countsUnread(const AMessage& message) const;
    // Whether the chat may be opened on the session to send the read mark.
    bool canOpen() const;
    void dropMRSAction();

    AChat& m_chat;
    MessagesHistory m_history;
    // In creation order, linked through MsgPreProcessor::prev and next; each holds one reference.
    MsgPreProcessor* m_preProcessorsHead = nullptr;
    MsgPreProcessor* m_preProcessorsTail = nullptr;
    std::deque<AMessage*> m_queue;
    MRSAction* m_mrsAction = nullptr;
    ZAZ::MRSInfo m_mrs;
    uint32_t m_requested = 0;
    uint64_t m_loadBefore = 0;
    bool m_allLoaded = false;
    uint32_t m_lastQuantity = 0;
    std::vector<RefObj::Ptr<AMessage>> m_wiped;
};

} // namespace ZAZ::UI
