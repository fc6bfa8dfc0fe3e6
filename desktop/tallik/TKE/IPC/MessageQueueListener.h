#pragma once
// TKE::IPC::MessageQueueListener: told each text that arrives on a TKE::IPC::MessageQueue, on the
// queue's receive thread. It must not throw.
#include <string>

namespace TKE::IPC {

class MessageQueueListener {
public:
    virtual ~MessageQueueListener() = default;
    virtual void onMessage(const std::string& text) = 0;
};

} // namespace TKE::IPC
