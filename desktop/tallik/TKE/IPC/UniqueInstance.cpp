#include "TKE/IPC/UniqueInstance.h"

#include "Log/Log.h"
#include "Log/Redact.h"

#include <unistd.h>

namespace TKE::IPC {

UniqueInstance::UniqueInstance(std::unique_ptr<UniqueObject> object) : m_object(std::move(object)) {}

UniqueInstance::~UniqueInstance()
{
    m_queue.reset();
    m_object.reset();
}

std::string UniqueInstance::queueName(const std::string& uniqueName)
{
    return "MQ_" + uniqueName + "_" + std::to_string(::getuid());
}

bool UniqueInstance::startListening(const std::string& uniqueName)
{
    m_queue = std::make_unique<MessageQueue>(queueName(uniqueName), kMaxMessageSize, kMaxMessages);
    if (m_object && !m_object->isOwner()) return false;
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
