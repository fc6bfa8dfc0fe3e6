#pragma once
// TKE::IPC::MessageQueue: a named system message queue of this user (Boost.Interprocess, mode
// 0600). The listening side runs the receive thread "APP_MQ": it removes a queue of the same name
// left by an earlier run, creates it anew and hands each message to the listener; send() from
// another process opens it and tries to put one message without waiting.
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
    // Creates nothing in the system yet.
    MessageQueue(std::string name, uint32_t maxMessageSize, uint32_t maxMessages);
    MessageQueue(const MessageQueue&) = delete;
    MessageQueue& operator=(const MessageQueue&) = delete;
    // Stops listening and waits for the receive thread.
    virtual ~MessageQueue();

    void setListener(MessageQueueListener* listener);
    void startListening();
    // When it returns no listener call runs and none follows; the thread ends within a second.
    void stopListening();
    // True when the message was queued.
    bool send(const std::string& text);
    void join();
    // After startListening: waits until the receive thread has made the system queue; false when
    // that failed or the thread is not running.
    bool waitCreated();

    const std::string& name() const { return m_name; }
    // The receive wait per attempt; tests shorten it.
    uint32_t receiveWaitMs = 1000;

private:
    enum class Creation { Pending, Created, Failed };
    void receiveLoop();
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
};

} // namespace TKE::IPC
