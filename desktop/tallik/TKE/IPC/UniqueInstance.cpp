#include "TKE/IPC/UniqueInstance.h"

#include "Log/Log.h"
#include "Log/Redact.h"

#include <new>

#include <sys/stat.h>
#include <unistd.h>

namespace TKE::IPC {

namespace {

// Earlier versions kept the hand-over queue in /dev/shm as "MQ_<name>_<uid>": the owner of the
// name removes one of this user's that a run left there.
void removeEarlierQueue(const std::string& uniqueName)
{
    const std::string path = "/dev/shm/MQ_" + uniqueName + "_" + std::to_string(::getuid());
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::getuid()) ::unlink(path.c_str());
}

} // namespace

UniqueInstance::UniqueInstance(std::unique_ptr<UniqueObject> object, std::string folder)
    : m_object(std::move(object)), m_folder(std::move(folder))
{}

UniqueInstance::~UniqueInstance()
{
    m_queue.reset();
    m_object.reset();
}

std::string UniqueInstance::queueName(const std::string& uniqueName)
{
    return "MQ_" + uniqueName;
}

std::string UniqueInstance::queuePath(const std::string& uniqueName) const
{
    return m_folder + "/" + queueName(uniqueName);
}

bool UniqueInstance::startListening(const std::string& uniqueName)
{
    m_queue.reset(new (std::nothrow) MessageQueue(queuePath(uniqueName), kMaxMessageSize, kMaxMessages));
    if (!m_queue) {
        LOG_FLT("[UniqueInstance] MQ hasn't been created - can't start listening");
        return false;
    }
    if (m_object && !m_object->isOwner()) return false;
    removeEarlierQueue(uniqueName);
    m_queue->setListener(this);
    m_queue->startListening();
    return true;
}

bool UniqueInstance::sendMessage(const std::string& text)
{
    if (!m_queue) {
        LOG_FLT("[UniqueInstance] MQ hasn't been created - can't send the message: %s", Log::textSize(text).c_str());
        return false;
    }
    return m_queue->send(text);
}

void UniqueInstance::stopListening()
{
    if (m_queue) m_queue->stopListening();
}

void UniqueInstance::close()
{
    if (m_queue) m_queue->join();
}

void UniqueInstance::onMessage(const std::string& text)
{
    if (m_handOver) m_handOver(text);
}

} // namespace TKE::IPC
