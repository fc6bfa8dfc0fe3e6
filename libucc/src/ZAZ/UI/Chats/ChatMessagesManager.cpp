/*
 * Keeps one chat's messages ordered by server stamp, with pending ones at the tail, and drives
 * each from creation to approval. Sending goes through a SendMessageAction on the chat's queue; a
 * message whose links are still being pre-processed holds back itself and later pending ones,
 * which wait in a queue of plain pointers. Approval relinks the message under its stamp, and
 * received, loaded or synced messages are merged by that same stamp. Changes are reported to the
 * chat, often followed by a read-mark refresh. The history owns a reference to its messages, so a
 * removed one must leave the queue before release.
 */
#include "ZAZ/UI/Chats/ChatMessagesManager.h"

#include "Log/Log.h"
#include "Log/Redact.h"
#include "ZAZ/ChatMessage.h"
#include "ZAZ/Client.h"
#include "ZAZ/ProgressStatus.h"
#include "ZAZ/UI/Chats/AChat.h"
#include "ZAZ/UI/Chats/AChatInfo.h"
#include "ZAZ/UI/Session/AClient.h"
#include "ZAZ/UI/Chats/AMessage.h"
#include "ZAZ/UI/Chats/AMetaMessage.h"
#include "ZAZ/UI/Session/APersona.h"
#include "ZAZ/UI/Chats/AppMetaMgr.h"
#include "ZAZ/UI/Chats/ChatLinks.h"
#include "ZAZ/UI/Chats/ChatMessageAction.h"
#include "ZAZ/UI/Chats/EditMessageRequest.h"
#include "ZAZ/UI/Session/F1RequestTracker.h"
#include "ZAZ/LogValues.h"
#include "ZAZ/UI/Chats/MRSAction.h"
#include "ZAZ/UI/Calls/MRXCallInfo.h"
#include "ZAZ/UI/Calls/MRXCallMessage.h"
#include "ZAZ/UI/Chats/MessageInfo.h"
#include "ZAZ/UI/Chats/MessageUserDataText.h"
#include "ZAZ/UI/Chats/MetaJson.h"
#include "ZAZ/UI/Chats/MsgPreProcessor.h"
#include "ZAZ/UI/Session/NetClient.h"
#include "ZAZ/UI/Chats/Outbox.h"
#include "ZAZ/UI/Session/RequestTrackersMap.h"
#include "ZAZ/UI/Chats/SendMessageAction.h"
#include "ZAZ/UI/Chats/TransactionAction.h"

#include <algorithm>

namespace ZAZ::UI {

using LogValues::hi;
using LogValues::lo;

namespace {

// Chat kinds of the chat info.
constexpr uint32_t kChannelChat = 3;
constexpr uint32_t kConferenceChat = 4;

// Without a net client or client the result is empty, which callers read as a text with no links,
// so no pre-processor is started for it.
std::vector<std::string> linksOf(const AChat& chat, const std::string& text)
{
    std::vector<std::string> links;
    NetClient* net = chat.netClient();
    if (AClient* client = net ? net->client() : nullptr) client->findLinks(text, links);
    return links;
}

} // namespace

ChatMessagesManager::ChatMessagesManager(AChat& chat) : m_chat(chat) {}

ChatMessagesManager::~ChatMessagesManager()
{
    // The chat's action queue owns the read-mark action.
    m_mrsAction = nullptr;
    // Each turn unlinks the head, which is what moves the loop on. The pointer returned by
    // takePreProcessor is discarded, and that gives up the list's reference.
    while (MsgPreProcessor* p = m_preProcessorsHead) {
        p->detach();
        takePreProcessor(p);
    }
    m_queue.clear();
    m_wiped.clear();
    m_history.clear();
}

// ---- Sending

AMessage* ChatMessagesManager::addPendingMessage(const MessageInfo& info, bool start)
{
    AMessage* message = m_chat.createMessage(info);
    if (!message) return nullptr;
    // The message enters the history before startPending, because the lock check walks the
    // history's pending messages to find it.
    m_history.insert(message);
    if (start) startPending(message);
    return message;
}

void ChatMessagesManager::startPending(AMessage* message)
{
    // The pre-processor is started before the lock is tested, so a message with links locks
    // itself. Example: A has links and B has none. A is queued by its own pre-processor, and B is
    // queued because A stands before it; both leave the queue once A's links are done.
    const std::vector<std::string> links = linksOf(m_chat, message->text);
    if (!links.empty()) startPreProcessor(message, links);
    if (isLocked(message)) {
        LOG_DBG("ZAZ::UI message %p is locked, add it to queue", static_cast<void*>(message));
        m_queue.push_back(message);
    } else {
        m_chat.queueAction(new SendMessageAction(&m_chat, message));
    }
}

void ChatMessagesManager::dropFromOutbox(const AMessage* message)
{
    if (message->isPending())
        if (Outbox* box = m_chat.outbox()) box->remove(message->serial);
}

void ChatMessagesManager::startPreProcessor(AMessage* message, const std::vector<std::string>& links)
{
    // The list takes the first reference.
    auto* p = new MsgPreProcessor(&m_chat, message);
    ChatLinks::linkTail(m_preProcessorsHead, m_preProcessorsTail, p);
    p->setLinks(links);
}

MsgPreProcessor* ChatMessagesManager::preProcessorOf(const AMessage* message) const noexcept
{
    for (MsgPreProcessor* p = m_preProcessorsHead; p; p = p->next)
        if (p->message() == message) return p;
    return nullptr;
}

bool ChatMessagesManager::holdsPreProcessor(const MsgPreProcessor* preProcessor) const noexcept
{
    // Compares addresses only and never looks into the argument, so it can be asked about a
    // pre-processor that has already left the list.
    for (const MsgPreProcessor* p = m_preProcessorsHead; p; p = p->next)
        if (p == preProcessor) return true;
    return false;
}

RefObj::Ptr<MsgPreProcessor> ChatMessagesManager::takePreProcessor(MsgPreProcessor* preProcessor) noexcept
{
    ChatLinks::unlinkItem(m_preProcessorsHead, m_preProcessorsTail, preProcessor);
    // Adopting takes over the reference the list held without adding one. The object may therefore
    // be destroyed as soon as the caller lets the result go.
    return RefObj::Ptr<MsgPreProcessor>::adopt(preProcessor);
}

bool ChatMessagesManager::lockedUpTo(const AMessage* message) const
{
    // Walks the pending messages from the oldest. One that already has an action no longer blocks,
    // even if a pre-processor is listed for it. The message itself is tested before the loop
    // stops, so its own pre-processor counts too.
    for (AMessage* m = m_history.firstPending(); m; m = m->next) {
        if (!m->action && preProcessorOf(m)) return true;
        if (m == message) break;
    }
    return false;
}

bool ChatMessagesManager::isLocked(const AMessage* message) const
{
    return message && message->isPending() && lockedUpTo(message);
}

void ChatMessagesManager::startQueuedActions()
{
    // Works strictly from the front and stops at the first locked message, leaving everything
    // behind it in place even if it could go. With A locked and B ready, neither starts; the next
    // call after A is unlocked starts both.
    while (!m_queue.empty()) {
        AMessage* front = m_queue.front();
        if (front->isPending() && lockedUpTo(front)) {
            LOG_DBG("ZAZ::UI message %p still locked", static_cast<void*>(front));
            return;
        }
        // A waiting message can get its action by another way, for example when deleteMessage
        // queues one directly. Such an entry is only popped, as a second action would send the
        // message again.
        if (!front->action) {
            LOG_DBG("ZAZ::UI start action for queued message %p", static_cast<void*>(front));
            m_chat.queueAction(new SendMessageAction(&m_chat, front));
        } else {
            LOG_DBG("ZAZ::UI queued message %p already have action", static_cast<void*>(front));
        }
        m_queue.pop_front();
    }
}

void ChatMessagesManager::onPreProcessed(MsgPreProcessor* preProcessor)
{
    // A pre-processor that was already taken off the list, by a delete for instance, has nothing
    // more to deliver here.
    if (!holdsPreProcessor(preProcessor)) return;
    // The list's reference, kept to the end.
    const RefObj::Ptr<MsgPreProcessor> held = takePreProcessor(preProcessor);
    preProcessor->apply();
    AMessage* message = preProcessor->message();
    // Covers an edited message that was approved earlier: editMessage left its sending to this
    // point because of the pre-processor. Pending messages are left to startQueuedActions, which
    // keeps them in queue order.
    if (message && !message->isPending() && !message->action) {
        LOG_DBG("ZAZ::UI start action for message %p", static_cast<void*>(message));
        m_chat.queueAction(new SendMessageAction(&m_chat, message));
    }
    // The pre-processor is off the list by now, so the lock it caused is gone and the queue can
    // move.
    startQueuedActions();
    if (message) m_chat.onMessageChanged(message, 1);
    refreshMRS();
}

void ChatMessagesManager::approveMessage(AMessage* message, uint64_t ts)
{
    // The reply of a message its history echo approved already.
    if (!message->isPending() && message->sentTS == ts) return;
    // Only a message of this history holds the history's reference it is relinked with.
    if (!message->prev && !message->next && m_history.first != message) {
        LOG_PNC("ZAZ::UI::ChatMessagesManager::approveMessage message %p is not in the history",
                static_cast<void*>(message));
        return;
    }
    // Must come before the approval takes effect, since dropFromOutbox acts only on a message that
    // is still pending.
    dropFromOutbox(message);
    const uint64_t former = message->sentTS;
    // The place in the history depends on the stamp, so the message is taken out before its stamp
    // changes. This also keeps the duplicate search below from finding the message itself.
    m_history.unlink(message);
    message->sentTS = ts;
    // The upload is known under the former stamp, so it has to be renamed while that value is
    // still at hand.
    if (message->metaType == AMetaMessage::Attachment)
        if (NetClient* net = m_chat.netClient()) net->renameUploader(ts, former);
    // The history already holds another message with this stamp, so the one being approved is
    // given up. It is not relinked, hence the count is lowered here, and the history's reference
    // is released last, after the chat has been told.
    if (m_history.findByTS(ts)) {
        LOG_PNC("ZAZ::UI::ChatMessagesManager::approveMessage message with TS %u.%u found", hi(ts), lo(ts));
        dropQueued(message);
        if (m_history.count) --m_history.count;
        m_chat.moveLRMFrom(message);
        m_chat.onMessageRemoved(message);
        message->release();
        return;
    }
    m_history.insertAfter(message, m_history.findPlace(ts), false);
    addEndCallMessage(message, false);
    m_chat.onMessageSent(message, former);
    refreshMRS();
}

// ---- Received, loaded and synced messages

AMessage* ChatMessagesManager::approvedByHistory(const MessageInfo& info)
{
    // Pending messages form the tail, so the walk goes backwards from the newest and ends at the
    // first approved one. A message without an action cannot recognise an echo and is passed over.
    for (AMessage* m = m_history.last; m && m->isPending(); m = m->prev) {
        if (!m->action) {
            LOG_DBG("ZAZ::UI::Achat found pending message with NULL chat action");
            continue;
        }
        AMessage received(info);
        if (m->action->approveByHistory(received)) {
            LOG_EVT("ZAZ::UI::ChatMessagesManager message %u.%u approved by history", hi(info.ts), lo(info.ts));
            return m;
        }
    }
    return nullptr;
}

AMessage* ChatMessagesManager::addMessage(const MessageInfo& info, bool loaded, bool sync)
{
    const bool wipe = (info.flags & AMessage::Wiped) != 0 || (info.message && info.message->wiped);
    // Only a synced, own, ordinary message that is not wiped can be the echo of something sent
    // here. It must be matched before the search by stamp, because the pending message does not
    // carry the server's stamp yet and a second copy would be added.
    if (sync && info.type == AMessage::Message && !wipe && info.message && info.message->own)
        if (AMessage* approved = approvedByHistory(info)) return approved;
    // The place is the message after which the new one belongs. If it has exactly the same stamp,
    // it is the same message and is updated or wiped instead of being added again. A null place
    // means nothing in the history precedes the new message.
    AMessage* place = m_history.findPlace(info.ts);
    AMessage* message = nullptr;
    if (place && place->sentTS == info.ts) {
        message = place;
        if (wipe) {
            LOG_EVT("ZAZ::UI wipe message %u.%u in chat " ZAZ_CHAT_FMT, hi(info.ts), lo(info.ts),
                    ZAZ_CHAT_ARGS(m_chat.chatId()));
            dropQueued(message);
            m_history.remove(message);
            message->flags |= AMessage::Wiped;
            m_chat.moveLRMFrom(message);
            m_chat.onMessageRemoved(message);
            // The history's reference moves to the wiped list, so the object stays alive until
            // this manager is destroyed and pointers to it remain valid. Null is returned because
            // the message is no longer part of the history.
            m_wiped.push_back(RefObj::Ptr<AMessage>::adopt(message));
            return nullptr;
        }
        if (message->sync(info)) {
            LOG_EVT("ZAZ::UI::ChatMessagesManager message %u.%u updated to %u.%u", hi(info.ts), lo(info.ts),
                    hi(message->editTS), lo(message->editTS));
            addEndCallMessage(message, loaded);
            m_chat.onMessageChanged(message, 1);
            refreshMRS();
        } else {
            LOG_EVT("ZAZ::UI::ChatMessagesManager skip new message %u.%u - unchanged", hi(info.ts), lo(info.ts));
        }
    } else {
        if (wipe) {
            LOG_DBG("ZAZ::UI ignore not exists wiped message %u.%u", hi(info.ts), lo(info.ts));
            return nullptr;
        }
        const AChatInfo* chatInfo = m_chat.chatInfo();
        if ((info.type == AMessage::Join || info.type == AMessage::Leave) && chatInfo &&
            chatInfo->chatKind() == kConferenceChat) {
            LOG_EVT("ZAZ::UI ignore join/leave message %u.%u for conference chat", hi(info.ts), lo(info.ts));
            return nullptr;
        }
        message = m_chat.createMessage(info);
        if (!message) return nullptr;
        if (!acceptNew(*message, loaded, sync)) {
            // The message was not linked yet, so the reference from createMessage is given back
            // here. On the accepted path the history keeps it.
            message->release();
            return nullptr;
        }
        m_history.insertAfter(message, place, true);
        addEndCallMessage(message, loaded);
        LOG_EVT("ZAZ::UI::ChatMessagesManager message[%p] %u.%u, edit %u.%u added to history",
                static_cast<void*>(message), hi(message->sentTS), lo(message->sentTS), hi(message->editTS),
                lo(message->editTS));
        m_chat.notifyNewMessage(message, loaded);
        if (place)
            m_chat.moveLRMDown();
        else if (m_chat.hasFlag(AChat::MissingLRM))
            m_chat.assignMissingLRM(message);
    }
    // Runs for an unchanged message as well, so a call that got its record's stamp later can still
    // pick up the user data.
    syncCallRecord(*message);
    return message;
}

// Decides only about messages not yet in the history, and lets unedited ones through at once. A
// live edit is refused because the message it changes is not held here. A loaded edit is accepted.
// A synced one is accepted only if it is not older than the oldest message held: with the oldest
// at 100, an edit of message 90 is refused and one of message 120 accepted. An empty history
// accepts it.
bool ChatMessagesManager::acceptNew(const AMessage& m, bool loaded, bool sync) const
{
    if (m.editTS == m.sentTS) return true;
    if (!loaded) {
        LOG_WRN("ZAZ::UI ignore live modify message %u.%u", hi(m.sentTS), lo(m.sentTS));
        return false;
    }
    if (!sync) {
        LOG_DBG("ZAZ::UI accept loaded modify message %u.%u", hi(m.sentTS), lo(m.sentTS));
        return true;
    }
    const AMessage* oldest = m_history.first;
    if (!oldest) {
        LOG_WRN("ZAZ::UI accpet sync modify message %u.%u for empty chat", hi(m.sentTS), lo(m.sentTS));
        return true;
    }
    if (m.sentTS < oldest->sentTS) {
        LOG_WRN("ZAZ::UI ignore sync modify message %u.%u (first message in history %u.%u)", hi(m.sentTS), lo(m.sentTS),
                hi(oldest->sentTS), lo(oldest->sentTS));
        return false;
    }
    LOG_DBG("ZAZ::UI accept sync modify message %u.%u (first message in history %u.%u)", hi(m.sentTS), lo(m.sentTS),
            hi(oldest->sentTS), lo(oldest->sentTS));
    return true;
}

void ChatMessagesManager::syncCallRecord(AMessage& message)
{
    if (message.metaType != MRXCallMessage::MetaType) return;
    MRXCallInfo* call = m_chat.call();
    // The stamp ties the record to the chat's current call. A record of an earlier call must not
    // overwrite the state of this one.
    if (!call || call->messageStamp != message.sentTS) {
        LOG_EVT("ZAZ::UI::ChatMessagesManager call message %u.%u not for call %p", hi(message.sentTS),
                lo(message.sentTS), static_cast<void*>(call));
        return;
    }
    if (message.userData.empty()) {
        LOG_EVT("ZAZ::UI::ChatMessagesManager call message %u.%u not have a user data", hi(message.sentTS),
                lo(message.sentTS));
        return;
    }
    LOG_EVT("ZAZ::UI::ChatMessagesManager call message %u.%u syn MUD value ...", hi(message.sentTS),
            lo(message.sentTS));
    call->applyMUDText(&m_chat, Utils::StrSlice(message.userData.data(), static_cast<int32_t>(message.userData.size())));
}

void ChatMessagesManager::addEndCallMessage(AMessage* message, bool loaded)
{
    // No message comes back when there is nothing to add, so callers may pass any message. When
    // one is created, the chat hears of the new message first and then of the linked record.
    AMessage* end = m_history.createEndCallMessage(message, m_chat);
    if (!end) return;
    m_chat.notifyNewMessage(end, loaded);
    if (AMessage* record = end->linkedMessage) m_chat.onMessageChanged(record, 1);
    refreshMRS();
}

// ---- Delete, edit, removal

void ChatMessagesManager::deleteMessage(AMessage* message)
{
    dropFromOutbox(message);
    if (MsgPreProcessor* p = preProcessorOf(message)) {
        p->detach();
        takePreProcessor(p);
    }
    if (auto* action = dynamic_cast<ChatMessageAction*>(message->action)) {
        LOG_DBG("ZAZ::UI::AChat delete message with active action");
        action->setText(std::string());
        action->setAltText(std::string());
        if (auto* transaction = dynamic_cast<TransactionAction*>(action)) {
            transaction->commit(std::string(), false);
        } else {
            action->setMeta(std::string());
            action->setAppMeta(std::string());
        }
    } else {
        auto* send = new SendMessageAction(&m_chat, message);
        send->setText(std::string());
        send->setMeta(std::string());
        send->setAppMeta(std::string());
        send->setAltText(std::string());
        m_chat.queueAction(send);
    }
    m_chat.onMessageChanged(message, 1);
    refreshMRS();
    // Dropping the pre-processor above may have removed the lock that held back later messages, so
    // the queue is tried again.
    startQueuedActions();
}

void ChatMessagesManager::editMessage(const EditMessageRequest& request)
{
    AMessage* message = request.message.get();
    if (!message) return;
    // The links of both texts are compared before anything is written, since the old text is
    // needed for it. Equal lists keep the URL data of the old app meta. Changed lists go to the
    // running pre-processor, or to a new one if there are links. If the new text has none and no
    // pre-processor is running, URL data is stripped from the app meta.
    const std::vector<std::string> oldLinks = linksOf(m_chat, message->text);
    const std::vector<std::string> newLinks = linksOf(m_chat, request.text);
    std::string appMeta = request.appMeta;
    MsgPreProcessor* p = preProcessorOf(message);
    if (oldLinks == newLinks) {
        if (appMeta != message->appMeta) {
            LOG_DBG("ZAZ::UI:: message URLs unchanged after edit, copy old from [%s]",
                    Log::textSize(message->appMeta).c_str());
            AppMetaMgr::mergeUrls(appMeta, MetaJson::sliceOf(message->appMeta));
        }
    } else {
        LOG_DBG("ZAZ::UI:: message URLs changed after edit (%u vs %u)", static_cast<uint32_t>(oldLinks.size()),
                static_cast<uint32_t>(newLinks.size()));
        if (p) {
            p->setLinks(newLinks);
        } else if (!newLinks.empty()) {
            startPreProcessor(message, newLinks);
        } else if (!appMeta.empty()) {
            AppMetaMgr::removeUrls(appMeta);
        }
    }
    if (message->isPending())
        if (Outbox* box = m_chat.outbox()) box->updateText(message->serial, request.text, appMeta, request.mentions);
    if (auto* action = dynamic_cast<ChatMessageAction*>(message->action)) {
        LOG_DBG("ZAZ::UI::AChat set new text for message with active action");
        action->setText(request.text);
        action->setMentions(request.mentions);
        action->setAppMeta(appMeta);
    } else {
        message->text = request.text;
        message->mentions = request.mentions;
        message->appMeta = appMeta;
        // With a pre-processor under way, sending is left to onPreProcessed, so that the message
        // goes out with the result for its new links.
        if (!preProcessorOf(message)) m_chat.queueAction(new SendMessageAction(&m_chat, message));
    }
    m_chat.onMessageChanged(message, 1);
    refreshMRS();
}

void ChatMessagesManager::removeFailedMessage(AMessage* message)
{
    if (!message->isPending()) {
        LOG_PNC("ZAZ::UI failed remove failed message %u.%u, message is not pending", hi(message->sentTS),
                lo(message->sentTS));
        return;
    }
    // An active action still works with this message, so it may not be released under it. The
    // membership test that follows matters too: only a message in the history carries the
    // reference released at the end.
    if (message->action) {
        LOG_PNC("ZAZ::UI failed remove failed message %u.%u, message have action", hi(message->sentTS),
                lo(message->sentTS));
        return;
    }
    if (!m_history.removeIfPresent(message)) {
        LOG_PNC("ZAZ::UI failed remove failed message %u.%u, message not in list", hi(message->sentTS),
                lo(message->sentTS));
        return;
    }
    dropFromOutbox(message);
    dropQueued(message);
    m_chat.moveLRMFrom(message);
    m_chat.onMessageRemoved(message);
    message->release();
}

void ChatMessagesManager::removeMessage(AMessage* message)
{
    dropQueued(message);
    m_history.remove(message);
    m_chat.moveLRMFrom(message);
    m_chat.onMessageRemoved(message);
    message->release();
}

void ChatMessagesManager::dropQueued(const AMessage* message)
{
    // The queue holds plain pointers and no references, so an entry left behind would dangle after
    // the message is released.
    m_queue.erase(std::remove(m_queue.begin(), m_queue.end(), message), m_queue.end());
}

// ---- History

void ChatMessagesManager::loadHistory(uint32_t quantity)
{
    const ZAZ::UserChatID& key = m_chat.chatId();
    if (quantity == 0) {
        LOG_PNC("ZAZ::UI Ignore history request for chat " ZAZ_CHAT_FMT " with zero quantity", ZAZ_CHAT_ARGS(key));
        return;
    }
    if (m_requested != 0) {
        LOG_PNC("ZAZ::UI Ignore history request for chat " ZAZ_CHAT_FMT ", have pending request", ZAZ_CHAT_ARGS(key));
        return;
    }
    LOG_DBG("ZAZ::UI request load history for chat " ZAZ_CHAT_FMT " quantity %u", ZAZ_CHAT_ARGS(key), quantity);
    // A nonzero value marks a request as outstanding and blocks further ones. It is set even when
    // the owner is not ready; onChatStarted then sends the request later.
    m_requested = quantity;
    m_lastQuantity = quantity;
    if (ownerReady() && !key.chatId.isZero()) sendHistoryRequest();
}

bool ChatMessagesManager::ownerReady() const
{
    const APersona* owner = m_chat.owner();
    return owner && owner->isReady() && owner->hasChannel();
}

void ChatMessagesManager::sendHistoryRequest()
{
    const ZAZ::UserChatID& key = m_chat.chatId();
    NetClient* net = m_chat.netClient();
    ZAZ::Client* session = net ? net->session() : nullptr;
    AClient* client = net ? net->client() : nullptr;
    // Returning here leaves the requested quantity set, so onChatStarted or resync can try again.
    if (!session || !client) return;
    LOG_EVT("ZAZ::UI send loaded history request for chat " ZAZ_CHAT_FMT ", first TS %u.%u", ZAZ_CHAT_ARGS(key),
            hi(m_loadBefore), lo(m_loadBefore));
    const auto channel = static_cast<uint8_t>(m_chat.owner()->channel());
    const uint32_t cookie = session->loadHistory(channel, key.chatId, m_loadBefore, m_requested, 0);
    // The tracker's callback holds a chat reference. As this manager is embedded in the chat, that
    // keeps both alive until the reply has been handled.
    AChat::Ptr chat(&m_chat);
    client->requestTrackers().add(new F1RequestTracker(cookie, [chat](ZAZ::ProgressStatus& status) {
        chat->messages().onHistoryLoaded(chat.get(), status);
    }));
}

void ChatMessagesManager::onHistoryLoaded(AChat*, ZAZ::ProgressStatus& result)
{
    const ZAZ::UserChatID& key = m_chat.chatId();
    switch (result.code) {
    case ZAZ::ProgressStatus::Failed:
        LOG_FLT("ZAZ::UI Can't load history for chat " ZAZ_CHAT_FMT ", error:%u [%s]", ZAZ_CHAT_ARGS(key),
                result.errorCode, result.text.c_str());
        m_chat.onHistoryFailed(result.errorCode, result.text);
        break;
    case ZAZ::ProgressStatus::Ok: {
        const auto count = static_cast<uint32_t>(result.value);
        LOG_EVT("ZAZ::UI loaded %u messages for chat " ZAZ_CHAT_FMT ", first TS %u.%u", count, ZAZ_CHAT_ARGS(key),
                hi(result.timeStamp), lo(result.timeStamp));
        if (result.timeStamp != 0) m_loadBefore = result.timeStamp;
        // Fewer messages than asked for means the beginning of the history was reached: 30 of 50
        // sets the flag, 50 of 50 does not. The comparison needs the requested quantity, so that
        // is cleared only afterwards.
        m_allLoaded = count < m_requested;
        m_requested = 0;
        m_chat.onHistoryLoaded(count);
        break;
    }
    default: LOG_PNC("ZAZ::UI unknown load history status %u", result.code); break;
    }
}

void ChatMessagesManager::onChatStarted()
{
    if (ownerReady() && m_requested != 0) sendHistoryRequest();
}

// Repeats an outstanding request first. A channel whose history was asked for before then syncs
// from its newest approved message; if it has none and nothing is outstanding, the last quantity
// is requested again.
void ChatMessagesManager::resync()
{
    if (m_requested != 0) sendHistoryRequest();
    const AChatInfo* info = m_chat.chatInfo();
    if (!info || info->chatKind() != kChannelChat || m_lastQuantity == 0) return;
    const ZAZ::UserChatID& key = m_chat.chatId();
    if (AMessage* approved = m_history.lastApproved()) {
        LOG_EVT("ZAZ::UI:: sync history for channel " ZAZ_CHATID_FMT " from %u.%u", ZAZ_CHATID_ARGS(key.chatId),
                hi(approved->sentTS), lo(approved->sentTS));
        NetClient* net = m_chat.netClient();
        if (ZAZ::Client* session = net ? net->session() : nullptr)
            session->syncHistory(static_cast<uint8_t>(m_chat.owner() ? m_chat.owner()->channel() : 0), approved->sentTS,
                                 key.chatId);
    } else if (m_requested == 0) {
        LOG_EVT("ZAZ::UI:: re-request history for channel " ZAZ_CHATID_FMT, ZAZ_CHATID_ARGS(key.chatId));
        loadHistory(m_lastQuantity);
    }
}

// ---- Unread messages and read marks

bool ChatMessagesManager::countsUnread(const AMessage& m) const
{
    return (m.flags & (AMessage::Own | AMessage::NotCounted)) == 0 && m.sender != m_chat.chatId().user;
}

uint32_t ChatMessagesManager::calcUnreadMessages() const
{
    uint32_t count = 0;
    firstUnreadMessage(&count);
    return count;
}

AMessage* ChatMessagesManager::firstUnreadMessage(uint32_t* count) const
{
    uint32_t n = 0;
    AMessage* oldest = nullptr;
    // Goes from the newest message back to the read mark, so the last hit is the oldest unread
    // one. Example: with the mark at 20 and countable messages at 10, 20, 30 and 40, the count is
    // 2 and the message at 30 is returned.
    for (AMessage* m = m_history.last; m; m = m->prev) {
        if (m->isPending()) continue;
        if (m->sentTS <= m_mrs.mark) break;
        if (countsUnread(*m)) {
            ++n;
            oldest = m;
        }
    }
    if (count) *count = n;
    return oldest;
}

bool ChatMessagesManager::hasUnread() const
{
    const AChatInfo* info = m_chat.chatInfo();
    // The chat's activity time stands in when the loaded messages don't settle the matter. With
    // the mark at 50 and activity at 80, an empty history gives true, while a newest approved
    // message at 50 gives false.
    const bool behindActivity = info && m_mrs.mark < info->activityTime;
    for (AMessage* m = m_history.last; m; m = m->prev) {
        if (m->isPending()) continue;
        if (m->sentTS <= m_mrs.mark) return false;
        if ((m->flags & (AMessage::Own | AMessage::NotCounted)) == 0) return m->sentTS != 0 || behindActivity;
    }
    return behindActivity;
}

bool ChatMessagesManager::canOpen() const
{
    const AChatInfo* info = m_chat.chatInfo();
    if (!info || m_chat.hasFlag(AChat::Blocked)) return false;
    if (info->data.members.find(m_chat.chatId().user) == info->data.members.end()) return false;
    // Either bit 0x2 is clear in the global flags, or the user flags must have 0x100 set and 0x200
    // clear. User flags of 0x100 pass, 0x300 do not.
    return (info->data.globalFlags & 0x2) == 0 || (info->data.userFlags & 0x300) == 0x100;
}

void ChatMessagesManager::refreshMRS()
{
    if (m_chat.hasFlag(AChat::Visible)) updateMRS(0);
}

void ChatMessagesManager::updateMRS(uint64_t ts)
{
    const ZAZ::UserChatID& key = m_chat.chatId();
    if (ts == 0) {
        const AMessage* approved = m_history.lastApproved();
        // The edit stamp is used, not the sent stamp, so an edit of the newest message moves the
        // mark as well. Without an approved message the value stays 0 and the next test ends the
        // call.
        ts = approved ? approved->editTS : 0;
    }
    if (ts <= m_mrs.mark) {
        LOG_DBG("ZAZ::UI Keep current MRS %u.%u (new is %u.%u) for chat %p [" ZAZ_CHATID_FMT "]", hi(m_mrs.mark),
                lo(m_mrs.mark), hi(ts), lo(ts), static_cast<void*>(&m_chat), ZAZ_CHATID_ARGS(key.chatId));
        return;
    }
    LOG_EVT("ZAZ::UI Update MRS from %u.%u to %u.%u for chat %p [" ZAZ_CHATID_FMT "], chat visible: %s", hi(m_mrs.mark),
            lo(m_mrs.mark), hi(ts), lo(ts), static_cast<void*>(&m_chat), ZAZ_CHATID_ARGS(key.chatId),
            m_chat.hasFlag(AChat::Visible) ? "YES" : "NO");
    // The mark moves forward only, and it moves before the way of sending is chosen, so it holds
    // locally even if nothing can be sent. A waiting action is given the newer stamp instead of
    // queueing a second one.
    m_mrs.mark = ts;
    if (canOpen()) {
        if (m_mrsAction) {
            m_mrsAction->setMRS(ts);
        } else {
            m_mrsAction = new MRSAction(&m_chat, ts);
            m_chat.queueAction(m_mrsAction);
        }
        return;
    }
    dropMRSAction();
    const APersona* owner = m_chat.owner();
    NetClient* net = m_chat.netClient();
    if (owner && owner->isReady() && net && net->session())
        net->session()->sendReadStatus(static_cast<uint32_t>(owner->channel()), key.chatId, ts);
    else
        LOG_PNC("ZAZ::UI::Chat[%p] " ZAZ_CHAT_FMT " owner not ready", static_cast<void*>(&m_chat), ZAZ_CHAT_ARGS(key));
}

void ChatMessagesManager::dropMRSAction()
{
    // The member is cleared before the removal, so a clearMRSAction call made during it finds
    // nothing left to clear.
    if (MRSAction* action = std::exchange(m_mrsAction, nullptr)) m_chat.removeAction(action);
}

bool ChatMessagesManager::applyMRS(const ZAZ::MRSInfo& mrs)
{
    // An equal mark counts too while an action is waiting, as it shows that the value is already
    // known. With our mark at 100 and an action waiting, a received 100 drops the action and
    // returns true; without an action it returns false.
    if (mrs.mark > m_mrs.mark || (mrs.mark == m_mrs.mark && m_mrsAction)) {
        dropMRSAction();
        m_mrs = mrs;
        return true;
    }
    if (mrs.mark < m_mrs.mark) {
        LOG_DBG("ZAZ::UI ignore MRS %u.%u (have %u.%u) for chat %p", hi(mrs.mark), lo(mrs.mark), hi(m_mrs.mark),
                lo(m_mrs.mark), static_cast<void*>(&m_chat));
        // The received mark is behind ours, so the waiting action is still needed and is prompted
        // to run.
        if (m_mrsAction) m_mrsAction->execIfOpen();
    }
    return false;
}

void ChatMessagesManager::applyMDS(uint64_t messageTS, uint64_t statusTS, std::string status, std::string text)
{
    const ZAZ::UserChatID& key = m_chat.chatId();
    AMessage* message = m_history.findByTS(messageTS);
    if (!message) {
        LOG_DBG("ZAZ::UI::AChat[%p] " ZAZ_CHATID_FMT " message %u.%u not found for MDS", static_cast<void*>(&m_chat),
                ZAZ_CHATID_ARGS(key.chatId), hi(messageTS), lo(messageTS));
        return;
    }
    if (message->applyDeliveryStatus(statusTS, status, text)) {
        LOG_DBG("ZAZ::UI::AChat[%p] " ZAZ_CHATID_FMT " MDS %u.%u accepted for message %u.%u",
                static_cast<void*>(&m_chat), ZAZ_CHATID_ARGS(key.chatId), hi(statusTS), lo(statusTS), hi(messageTS),
                lo(messageTS));
        m_chat.onMessageChanged(message, 1);
        refreshMRS();
    } else {
        LOG_DBG("ZAZ::UI::AChat[%p] " ZAZ_CHATID_FMT " MDS %u.%u ignored for message %u.%u",
                static_cast<void*>(&m_chat), ZAZ_CHATID_ARGS(key.chatId), hi(statusTS), lo(statusTS), hi(messageTS),
                lo(messageTS));
    }
}

void ChatMessagesManager::clearMRSAction(MRSAction* action) noexcept
{
    // The comparison protects a newer action: a late call for a replaced one changes nothing.
    if (m_mrsAction == action) m_mrsAction = nullptr;
}

void ChatMessagesManager::resetPaging() noexcept
{
    // The requested quantity is left alone, so a request under way still counts as outstanding.
    m_allLoaded = false;
    m_loadBefore = 0;
}

} // namespace ZAZ::UI
