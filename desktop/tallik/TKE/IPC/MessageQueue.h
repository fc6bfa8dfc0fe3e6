#pragma once
// TKE::IPC::MessageQueue: the hand-over channel of one user's instances: a Unix-domain stream
// socket at a path in a folder private to the user (0700), one message per connection, at most
// maxMessages waiting. The listening side runs the receive thread "APP_MQ": it removes whatever an
// earlier run left at the path, binds it anew (0600) and hands each message to the listener; only
// peers of this user (SO_PEERCRED) are heard, and send() talks only to a listener of this user.
// The path is removed when the loop ends.
// Thread: setListener, startListening, stopListening and join on the owner's thread; the listener
// is called on "APP_MQ" under the recursive listener lock; send on any thread.
#include "TKE/IPC/MessageQueueListener.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace TKE::IPC {

class MessageQueue {
public:
    // Creates nothing in the system yet. name: the socket's path.
    MessageQueue(std::string name, uint32_t maxMessageSize, uint32_t maxMessages);
    MessageQueue(const MessageQueue&) = delete;
    MessageQueue& operator=(const MessageQueue&) = delete;
    // Stops listening and waits for the receive thread.
    virtual ~MessageQueue();

    void setListener(MessageQueueListener* listener);
    void startListening();
    // When it returns no listener call runs and none follows; the thread ends soon after.
    void stopListening();
    // True when the message was queued.
    bool send(const std::string& text);
    void join();
    // After startListening: waits until the receive thread has made the socket; false when that
    // failed or the thread is not running.
    bool waitCreated();

    const std::string& name() const { return m_name; }
    // The receive wait per attempt; tests shorten it.
    uint32_t receiveWaitMs = 1000;
    // How long one connection may take to deliver its message.
    static constexpr int kTransferMs = 2000;

private:
    enum class Creation { Pending, Created, Failed };
    void receiveLoop();
    void receiveOne(int listenFd, std::string& buffer);
    void setCreation(Creation c);

    std::thread m_thread;
    std::atomic<bool> m_running{false};
    std::string m_name;
    uint32_t m_maxMessageSize;
    uint32_t m_maxMessages;
    MessageQueueListener* m_listener = nullptr;
    std::recursive_mutex m_listenerLock;
    std::mutex m_stateLock;
    std::condition_variable m_stateChanged;
    Creation m_creation = Creation::Pending;
    int m_wake = -1; // eventfd: stopListening ends the current wait
};

} // namespace TKE::IPC
