/*
 * Takes a received chat message from the network side to the chat's history. requestObjects looks
 * for a number change in the app meta and remembers it in m_numberChanged, scheduleUI records the
 * peer's activity and touches the chat info, and ui_exec4Chat turns the message into a
 * MessageInfo. That info goes first to the tracker of the request that asked for it, if there is
 * one, and otherwise to the messages manager.
 */
#include "ZAZ/UI/Chats/MessageTask.h"

#include "JSON/Object.h"
#include "JSON/Parser.h"
#include "Log/Log.h"
#include "Log/Redact.h"
#include "ZAZ/UI/Chats/AChat.h"
#include "ZAZ/UI/Session/AClient.h"
#include "ZAZ/UI/Chats/BaseChatsList.h"
#include "ZAZ/UI/Contacts/CntUserPriorityManager.h"
#include "ZAZ/UI/Chats/MessageInfo.h"
#include "ZAZ/UI/Session/NetClient.h"
#include "ZAZ/UI/Session/RequestTrackersMap.h"

#include <charconv>
#include <exception>

namespace ZAZ::UI {

namespace {

// Used from the UI thread only.
uint64_t g_localIndex = 0;

// A private chat whose peer is a telephone number (top byte 1 in either word).
bool isTextMessageChat(const ZAZ::ChatID& id)
{
    // Rooms are ruled out first, so that the top byte of a room id is not read as a number mark. A
    // word such as 0x0100000000003039 shifted right by 56 gives 1 and matches.
    return id.first < ZAZ::ChatID::kRoomLimit && ((id.first >> 56) == 1 || (id.second >> 56) == 1);
}

} // namespace

uint64_t MessageTask::activityPeer(const ZAZ::ChatMessage& message)
{
    const ZAZ::UserChatID& key = message.key;
    // Rooms, messages with a marked sender and the owner's own messages count as no activity of a
    // peer.
    if (key.chatId.first >= ZAZ::ChatID::kRoomLimit || message.senderMarked || message.senderId == key.user) return 0;
    // The owner may stand in either word of the id: for the pair 5 and 9, user 5 gets peer 9 and
    // user 9 gets peer 5.
    return key.chatId.first != key.user ? key.chatId.first : key.chatId.second;
}

uint64_t MessageTask::nextLocalIndex() noexcept
{
    // Incremented before use, so the first index is 1 and 0 keeps its meaning of no sent time.
    return ++g_localIndex;
}

ZAZ::ProgressStatus MessageTask::asItem(const MessageInfo& info)
{
    ZAZ::ProgressStatus item;
    item.code = ZAZ::ProgressStatus::Item;
    item.kind = 3;
    // The item only borrows the address, so it must not be read after info is gone; ui_exec4Chat
    // keeps both on its stack while the tracker runs.
    item.further[0] = reinterpret_cast<uintptr_t>(&info);
    return item;
}

const MessageInfo* MessageTask::messageInfoOf(const ZAZ::ProgressStatus& item) noexcept
{
    // Code and kind are checked before the cast, because further[0] holds a MessageInfo address
    // only in items built by asItem.
    if (item.code != ZAZ::ProgressStatus::Item || item.kind != 3) return nullptr;
    return reinterpret_cast<const MessageInfo*>(item.further[0]);
}

void MessageTask::requestObjects(Resolver& resolver)
{
    AChatTask::requestObjects(resolver);
    if (!m_message || !m_info || m_message->appMeta.empty() || !isTextMessageChat(m_chat.chatId)) return;
    // The app meta comes from another user: any fault is logged and the message still delivered.
    const std::string& text = m_message->appMeta;
    try {
        JSON::Object root;
        JSON::parseInto(&root, text);
        if (root.getString("type", JSON::Text()) != "user-number-changed") return;
        m_numberChanged = true;
        // The flag set above still marks a history message as a number change, but an old
        // announcement must not replace the number now in use.
        if (m_message->history) return;
        const JSON::Object& changed = root.safeObject("new");
        const std::string number = changed.getString("number", JSON::Text()).str();
        uint64_t value = 0;
        const auto parsed = std::from_chars(number.data(), number.data() + number.size(), value);
        // from_chars stops at the first character that is not a digit, so "123x" yields 123 with
        // ptr at the x and is refused by the end check. A value over 64 bits is refused through
        // ec.
        if (number.empty() || parsed.ec != std::errc() || parsed.ptr != number.data() + number.size()) {
            LOG_PNC("ZAZ::UI fail parse app meta [%s]: %s", Log::textSize(text).c_str(), "bad number");
            return;
        }
        const bool ott = changed.getString("type", JSON::Text()) == "ott";
        LOG_INF("ZAZ::UI::AChat[%p] " ZAZ_CHAT_FMT " change last used number to %llu %s from %llu by live message",
                static_cast<void*>(this), ZAZ_CHAT_ARGS(m_chat), static_cast<unsigned long long>(value),
                ott ? "ott" : "vip", static_cast<unsigned long long>(m_info->data.lastNumber));
        // Observers are told only when setLastUsedNumber reports a change.
        if (m_info->setLastUsedNumber(value, ott)) AObjectInfo::publish(m_info.get(), resolver);
    } catch (const std::exception& e) {
        LOG_PNC("ZAZ::UI fail parse app meta [%s]: %s", Log::textSize(text).c_str(), e.what());
    }
}

void MessageTask::scheduleUI(NetClient& netClient, Resolver& resolver)
{
    if (m_message) {
        const uint64_t peer = activityPeer(*m_message);
        // This and the touch below run before the base class schedules the UI step, so both are
        // done by the time that step is posted.
        if (peer != 0)
            if (CntUserPriorityManager* priority = netClient.priorityManager())
                priority->addActivity(peer, static_cast<uint32_t>(m_message->timeStamp >> 32));
        if (m_info) m_info->touch(m_message->secondTimeStamp, false, nullptr);
    }
    AChatTask::scheduleUI(netClient, resolver);
}

void MessageTask::ui_exec4Chat(NetClient& netClient, AChat& chat)
{
    if (!m_message) return;
    ZAZ::ChatMessage& message = *m_message;
    if (message.timeStamp != 0) {
        if (AClient* client = netClient.client())
            if (BaseChatsList* list = client->chatsListFor(chat.chatId()))
                list->touchChat(&chat, message.secondTimeStamp);
    } else {
        LOG_PNC("ZAZ::UI receive message with zero sent time, use local index");
        // Each message without a time gets its own number in both stamps, so two of them do not
        // share 0 as their key. The index is not a time, so this branch leaves the chats list
        // alone.
        message.timeStamp = nextLocalIndex();
        message.secondTimeStamp = message.timeStamp;
    }
    uint32_t flags = 0;
    // The two bits are independent: a wiped message that also announced a number change carries
    // 0x30.
    if (m_numberChanged) flags |= 0x10;
    if (message.wiped) flags |= 0x20;
    MessageInfo info(&chat, 3, flags, message.timeStamp);
    info.message = &message;
    // From a synchronisation answer; the own message's echo, a history record that no request brought,
    // counts as one too, so that it approves the pending message.
    const bool sync = message.historyLoad || (message.history && message.cookie == 0);
    // A cookie names the request that brought the message. When its tracker returns true it has
    // taken the item and the message is not added here; when it returns false the message goes to
    // the history like any other.
    if (message.cookie != 0) {
        ZAZ::ProgressStatus item = asItem(info);
        if (netClient.requestTrackers().onProgress(message.cookie, item)) return;
    }
    chat.messages().addMessage(info, message.history, sync);
}

} // namespace ZAZ::UI
