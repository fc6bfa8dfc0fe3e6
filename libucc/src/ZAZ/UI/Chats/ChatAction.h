#pragma once
// ZAZ::UI::ChatAction: one change of a chat that goes to the server, queued in the chat and run with
// the session's open chat object. The name is the class name and tags the type. Counted; the UI
// thread.
#include "RefObj.h"

#include <cstdint>
#include <functional>

namespace ZAZ {
class BaseChat;
class GroupChat;
struct ProgressStatus;
} // namespace ZAZ

namespace ZAZ::UI {

class AChat;
class AMessage;
class NetClient;

class ChatAction : public RefObj {
public:
    using Ptr = RefObj::Ptr<ChatAction>;

    ChatAction(AChat* chat, const char* name) noexcept;
    ~ChatAction() override;

    virtual void exec(ZAZ::BaseChat& chat) = 0;
    virtual void detach();
    // The client disconnected: true keeps the action queued (its started mark cleared).
    virtual bool rearm();
    virtual void setChat(AChat* chat);
    // A received own message offered to the action of a pending message; true when it approved it.
    virtual bool approveByHistory(const AMessage& received);

    // Removes the action from its chat on the UI side after the current step.
    void finish();
    void completeOnUI(NetClient& netClient);
    void execIfOpen();

    const char* name() const noexcept { return m_name; }
    AChat* chat() const noexcept { return m_chat; }

    ChatAction* prev = nullptr;
    ChatAction* next = nullptr;
    bool started = false;

protected:
    // Files a tracker for the request's reply; it holds a reference of the action until the reply.
    template <class A>
    void track(uint32_t cookie, void (A::*handler)(ZAZ::ProgressStatus&))
    {
        Ptr self(this);
        A* typed = static_cast<A*>(this);
        trackReply(cookie, [self, typed, handler](ZAZ::ProgressStatus& result) { (typed->*handler)(result); });
    }
    void trackReply(uint32_t cookie, std::function<void(ZAZ::ProgressStatus&)> handler);
    // The open chat as a room; null (logged) for another chat.
    ZAZ::GroupChat* asGroup(ZAZ::BaseChat& chat) const;
    // The end of a request whose failure is only logged ("<failText>, error %u: %s"): the action
    // leaves the queue either way. Nothing when the action has no chat.
    void endTracked(const ZAZ::ProgressStatus& result, const char* failText);
    // True when the reply succeeded; a failure is logged ("<failText>, error %u: %s").
    static bool succeeded(const ZAZ::ProgressStatus& result, const char* failText);

    const char* m_name;
    AChat* m_chat;
};

} // namespace ZAZ::UI
