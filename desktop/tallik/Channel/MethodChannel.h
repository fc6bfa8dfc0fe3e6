#pragma once
// Channel::MethodChannel: one named method channel over a messenger. invoke() encodes the call and
// queues it; the peer's handler runs later and its reply comes back to onReply later still. An
// incoming message that does not decode as a call, or a call while no handler is set, is
// answered as not implemented. The channel sets its receiver on the messenger while it lives.
// Thread: the messenger side's thread.
#include "Channel/Messenger.h"
#include "Channel/MethodCall.h"
#include "Channel/Reply.h"

#include <functional>
#include <string>

namespace Channel {

class MethodChannel {
public:
    using Handler = std::function<Reply(const MethodCall&)>;
    // Told the peer's reply; a reply that does not decode arrives as an error "decode".
    using OnReply = std::function<void(const Reply&)>;

    MethodChannel(Messenger& messenger, std::string name);
    ~MethodChannel();
    MethodChannel(const MethodChannel&) = delete;
    MethodChannel& operator=(const MethodChannel&) = delete;

    const std::string& name() const { return m_name; }
    void setHandler(Handler handler) { m_handler = std::move(handler); }
    // Queues the call; without onReply no answer is awaited.
    void invoke(const std::string& method, Value args = {}, OnReply onReply = {});

    // Decodes and dispatches one incoming message; the encoded reply.
    Messenger::Message receive(const Messenger::Message& message);

private:
    Messenger& m_messenger;
    std::string m_name;
    Handler m_handler;
};

} // namespace Channel
