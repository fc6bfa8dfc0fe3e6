#pragma once
// A detached chat that records the message manager's events, and makers of the records the
// manager takes.
#include "ZAZ/ChatMessage.h"
#include "ZAZ/ProgressStatus.h"
#include "ZAZ/UI/Chats/AChat.h"
#include "ZAZ/UI/Chats/AMessage.h"
#include "ZAZ/UI/Chats/ChatAction.h"
#include "ZAZ/UI/Chats/MessageInfo.h"
#include "ZAZ/UI/Chats/SendMessageRequest.h"

#include <string>
#include <vector>

namespace HistoryTest {

using ZAZ::UI::AMessage;
using ZAZ::UI::MessageInfo;

constexpr uint64_t kOwner = 1;
constexpr uint64_t kPeer = 2;

inline uint64_t ts(uint32_t seconds, uint32_t index = 0)
{
    return (uint64_t(seconds) << 32) | index;
}

inline std::string tsText(uint64_t t)
{
    return std::to_string(uint32_t(t >> 32)) + "." + std::to_string(uint32_t(t));
}

class HistoryChat : public ZAZ::UI::AChat {
public:
    HistoryChat() : AChat(ZAZ::UserChatID(ZAZ::ChatID(kOwner, kPeer), kOwner)) {}

    void onMessageAdded(AMessage* m, bool loaded) override
    {
        events.push_back((loaded ? "loaded " : "live ") + tsText(m->sentTS));
    }
    void onMessageSent(AMessage* m, uint64_t former) override
    {
        events.push_back("sent " + tsText(m->sentTS) + " was " + tsText(former));
    }
    void onMessageChanged(AMessage* m, uint32_t) override { events.push_back("changed " + tsText(m->sentTS)); }
    void onMessageRemoved(AMessage* m) override { events.push_back("removed " + tsText(m->sentTS)); }
    void onHistoryLoaded(uint32_t count) override { events.push_back("history " + std::to_string(count)); }
    void onHistoryFailed(uint32_t code, const std::string&) override
    {
        events.push_back("history failed " + std::to_string(code));
    }

    // The sent times of the history, oldest first.
    std::vector<uint64_t> stamps() const
    {
        std::vector<uint64_t> out;
        for (AMessage* m = messages().firstMessage(); m; m = m->next) out.push_back(m->sentTS);
        return out;
    }

    std::vector<std::string> events;
};

// A protocol message of sender with text at t.
inline RefObj::Ptr<ZAZ::ChatMessage> chatMessage(uint64_t t, uint64_t sender, const std::string& text)
{
    auto m = RefObj::Ptr<ZAZ::ChatMessage>::adopt(new ZAZ::ChatMessage);
    m->key = ZAZ::UserChatID(ZAZ::ChatID(kOwner, kPeer), kOwner);
    m->timeStamp = t;
    m->senderId = sender;
    m->own = sender == kOwner;
    m->text = text;
    return m;
}

// Hands the protocol message to the manager as the chat tasks do.
inline AMessage* add(HistoryChat& chat, const ZAZ::ChatMessage& m, bool loaded, bool sync)
{
    MessageInfo info(&chat, AMessage::Message, m.wiped ? AMessage::Wiped : 0, m.timeStamp);
    info.message = &m;
    return chat.messages().addMessage(info, loaded, sync);
}

// A pending own message of text, without a send action.
inline AMessage* pending(HistoryChat& chat, const std::string& text)
{
    ZAZ::UI::SendMessageRequest request;
    request.text = text;
    MessageInfo info(&chat, AMessage::Message, 0, 0);
    info.request = &request;
    info.sender = kOwner;
    return chat.messages().addPendingMessage(info, false);
}

inline ZAZ::ProgressStatus pageResult(uint32_t code, uint32_t count, uint64_t first)
{
    ZAZ::ProgressStatus s;
    s.code = code;
    s.value = count;
    s.timeStamp = first;
    if (code == ZAZ::ProgressStatus::Failed) {
        s.errorCode = 0x800005;
        s.text = "refused";
    }
    return s;
}

// The send action as far as approval by history goes: the echo of the text it sent.
class EchoAction : public ZAZ::UI::ChatAction {
public:
    EchoAction(HistoryChat* chat, AMessage* message) : ChatAction(chat, "EchoAction"), m_message(message)
    {
        message->action = this;
    }
    ~EchoAction() override
    {
        if (m_message->action == this) m_message->action = nullptr;
    }
    void exec(ZAZ::BaseChat&) override {}
    bool approveByHistory(const AMessage& received) override
    {
        if (!m_message->isPending() || received.text != m_message->text) return false;
        m_message->editTS = received.sentTS;
        m_chat->messages().approveMessage(m_message.get(), received.sentTS);
        return true;
    }

private:
    AMessage::Ptr m_message;
};

} // namespace HistoryTest
