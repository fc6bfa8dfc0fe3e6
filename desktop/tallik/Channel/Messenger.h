#pragma once
// Channel::Messenger: carries encoded messages of named channels to the other side. post() only
// queues: the peer sees the message, and the sender its reply, in later tasks of their own
// threads, never inside the sender's call.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Channel {

class Messenger {
public:
    using Message = std::vector<uint8_t>;
    // Receives the peer's encoded reply (empty: not implemented).
    using ReplySink = std::function<void(Message)>;
    // Answers one incoming message with the encoded reply.
    using Receiver = std::function<Message(const Message&)>;

    virtual ~Messenger() = default;
    // Queues message for the peer's receiver of channel; reply, when set, later gets the answer.
    virtual void post(const std::string& channel, Message message, ReplySink reply) = 0;
    // The receiver of this side's channel; null removes it. A message for a channel without a
    // receiver is answered as not implemented.
    virtual void setReceiver(const std::string& channel, Receiver receiver) = 0;
};

} // namespace Channel
