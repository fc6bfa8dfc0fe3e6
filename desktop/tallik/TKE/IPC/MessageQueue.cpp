#include "TKE/IPC/MessageQueue.h"

#include "Log/Log.h"
#include "Log/Redact.h"
#include "Log/Logger.h"

#include <boost/interprocess/ipc/message_queue.hpp>
#include <boost/interprocess/permissions.hpp>
#include <boost/date_time/posix_time/posix_time_types.hpp>

#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace bip = boost::interprocess;

namespace TKE::IPC {

namespace {

constexpr unsigned kPriority = 0;

// The queue lives in /dev/shm, where any user may create names: a queue that another user made
// (or could have made writable to all) is never written to.
bool ownedByThisUser(const std::string& name)
{
    struct stat st {};
    std::string path = "/dev/shm/" + name;
    if (::lstat(path.c_str(), &st) != 0) return true; // missing: the open reports it
    return S_ISREG(st.st_mode) && st.st_uid == ::getuid();
}

} // namespace

MessageQueue::MessageQueue(std::string name, uint32_t maxMessageSize, uint32_t maxMessages)
    : m_name(std::move(name)), m_maxMessageSize(maxMessageSize), m_maxMessages(maxMessages)
{
}

MessageQueue::~MessageQueue()
{
    stopListening();
    join();
}

void MessageQueue::setListener(MessageQueueListener* listener)
{
    std::lock_guard<std::recursive_mutex> g(m_listenerLock);
    m_listener = listener;
}

void MessageQueue::startListening()
{
    if (m_thread.joinable()) return;
    m_running.exchange(true);
    m_thread = std::thread([this] { receiveLoop(); });
}

void MessageQueue::stopListening()
{
    m_running.exchange(false);
    std::lock_guard<std::recursive_mutex> g(m_listenerLock);
    m_listener = nullptr;
}

void MessageQueue::join()
{
    if (m_thread.joinable()) m_thread.join();
}

void MessageQueue::setCreation(Creation c)
{
    std::lock_guard<std::mutex> g(m_stateLock);
    if (m_creation == Creation::Created && c == Creation::Failed) return; // the loop's end
    m_creation = c;
    m_stateChanged.notify_all();
}

bool MessageQueue::waitCreated()
{
    std::unique_lock<std::mutex> g(m_stateLock);
    if (!m_thread.joinable()) return m_creation == Creation::Created;
    m_stateChanged.wait(g, [this] { return m_creation != Creation::Pending; });
    return m_creation == Creation::Created;
}

void MessageQueue::receiveLoop()
{
    Log::Logger::setThreadName("APP_MQ");
    try {
        bip::message_queue::remove(m_name.c_str());
    } catch (...) {
    }
    try {
        bip::permissions perm(0600);
        bip::message_queue mq(bip::create_only, m_name.c_str(), m_maxMessages, m_maxMessageSize, perm);
        setCreation(Creation::Created);
        std::vector<char> buffer(m_maxMessageSize);
        while (m_running.load()) {
            bip::message_queue::size_type received = 0;
            unsigned priority = 0;
            auto until = boost::posix_time::microsec_clock::universal_time() +
                         boost::posix_time::milliseconds(receiveWaitMs);
            if (!mq.timed_receive(buffer.data(), buffer.size(), received, priority, until))
                continue;
            std::string text(buffer.data(), received);
            {
                std::lock_guard<std::recursive_mutex> g(m_listenerLock);
                if (m_listener) m_listener->onMessage(text);
            }
            LOG_INF("TKE::IPC::MessageQueue message received: %s", Log::textSize(text).c_str());
        }
    } catch (const bip::interprocess_exception& e) {
        LOG_FLT("TKE::IPC::MessageQueue couldn't create message queue [%s]: %s", m_name.c_str(), e.what());
    }
    setCreation(Creation::Failed);
    LOG_INF("TKE::IPC message handler finished");
}

bool MessageQueue::send(const std::string& text)
{
    if (!ownedByThisUser(m_name)) {
        LOG_FLT("TKE::IPC::MessageQueue couldn't open message queue [%s]: %s", m_name.c_str(),
                "not owned by this user");
        return false;
    }
    try {
        bip::message_queue mq(bip::open_only, m_name.c_str());
        if (mq.try_send(text.data(), text.size(), kPriority)) {
            LOG_INF("[MessageQueue] the message has been sent: %s", Log::textSize(text).c_str());
            return true;
        }
        LOG_FLT("TKE::IPC::MessageQueue couldn't send message: %s", Log::textSize(text).c_str());
    } catch (const bip::interprocess_exception& e) {
        LOG_FLT("TKE::IPC::MessageQueue couldn't open message queue [%s]: %s", m_name.c_str(), e.what());
    }
    return false;
}

} // namespace TKE::IPC
