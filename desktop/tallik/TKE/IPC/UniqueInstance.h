#pragma once
// TKE::IPC::UniqueInstance: the single-instance guard. The process that owns the unique object
// listens on the socket "<folder>/MQ_<name>", the folder being private to the user; a later
// process finds the name owned and sends its command line there instead. Received texts go to the
// hand-over set by the application.
// Thread: the main thread; the hand-over runs on the queue's thread "APP_MQ".
#include "TKE/IPC/MessageQueue.h"
#include "TKE/IPC/MessageQueueListener.h"
#include "TKE/IPC/UniqueObject.h"

#include <functional>
#include <memory>
#include <string>

namespace TKE::IPC {

class UniqueInstance : public MessageQueueListener {
public:
    static constexpr uint32_t kMaxMessageSize = 65535;
    static constexpr uint32_t kMaxMessages = 1;
    using HandOver = std::function<void(const std::string& text)>;

    // Takes the unique object (may be null: no owner check); folder: where the socket lives.
    UniqueInstance(std::unique_ptr<UniqueObject> object, std::string folder);
    ~UniqueInstance() override;

    // The socket's file name for a unique name.
    static std::string queueName(const std::string& uniqueName);
    // Its path in this guard's folder.
    std::string queuePath(const std::string& uniqueName) const;

    void setHandOver(HandOver handOver) { m_handOver = std::move(handOver); }
    // False when another process owns the name; the queue stays for sendMessage().
    bool startListening(const std::string& uniqueName);
    bool sendMessage(const std::string& text);
    void stopListening();
    // Waits for the receive thread; call after stopListening().
    void close();

    void onMessage(const std::string& text) override;
    MessageQueue* queue() const { return m_queue.get(); }

private:
    std::unique_ptr<UniqueObject> m_object;
    std::string m_folder;
    std::unique_ptr<MessageQueue> m_queue;
    HandOver m_handOver;
};

} // namespace TKE::IPC
