#include "ASIO/OutputQueue.h"

#include "Exception.h"
#include "Log/Log.h"
#include "Utils/IBuffer.h"

namespace ASIO {

OutputQueue::~OutputQueue()
{
    clear();
}

bool OutputQueue::push(Utils::IBuffer* buffer)
{
    bool wasEmpty = m_xSendQueue.empty();
    count += 1;
    bytes += buffer->size();
    m_xSendQueue.push_back(buffer);
    return wasEmpty;
}

uint32_t OutputQueue::pumpQueue()
{
    if (!m_inFlight.empty())
        LOG_PNC("OutputQueue::pumpQueue() sending buffer is not empty! Size = %u",
                static_cast<unsigned>(m_inFlight.size()));
    uint32_t flags = 0;
    // NOTE: entries already in flight stay; only the buffers behind them are added.
    std::size_t skip = m_inFlight.size();
    for (Utils::IBuffer* b : m_xSendQueue) {
        if (skip) {
            --skip;
            continue;
        }
        m_inFlight.emplace_back(b->data(), b->size());
        flags |= b->sendFlags;
    }
    return flags;
}

uint32_t OutputQueue::iosWriteComplete()
{
    if (m_inFlight.empty()) return 0;
    uint32_t flags = 0;
    for (const boost::asio::const_buffer& entry : m_inFlight) {
        if (m_xSendQueue.empty()) {
            LOG_PNC("OutputQueue::iosWriteComplete() - m_xSendQueue is empty !");
            m_inFlight.clear();
            throw Exception("Connection::iosWriteComplete() - m_xSendQueue is empty !");
        }
        Utils::IBuffer* b = m_xSendQueue.front();
        bytes -= b->size();
        count -= 1;
        if (b->size() != entry.size()) {
            int have = static_cast<int>(b->size());
            int sent = static_cast<int>(entry.size());
            LOG_PNC("OutputQueue::iosWriteComplete() - first buffer size is %i but transfered %i bytes", have, sent);
            m_xSendQueue.pop_front();
            b->release();
            m_inFlight.clear();
            throwExceptionf("OutputQueue::iosWriteComplete() - first buffer size is %i but transfered %i bytes", have,
                            sent);
        }
        m_xSendQueue.pop_front();
        flags |= b->sendFlags;
        b->release();
    }
    m_inFlight.clear();
    return flags;
}

void OutputQueue::clear()
{
    for (Utils::IBuffer* b : m_xSendQueue) b->release();
    m_xSendQueue.clear();
    m_inFlight.clear();
    count = 0;
    bytes = 0;
}

} // namespace ASIO
