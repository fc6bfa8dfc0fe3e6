/*
 * Keeps a byte total beside the queue: what changes one changes the other. Acknowledging pops from
 * the front, which relies on ids being added ascending.
 */
#include "DevService/Sbc/SentFrames.h"

namespace DevService::Sbc {

void SentFrames::add(uint32_t id, const std::string& message)
{
    m_frames.emplace_back(id, message);
    m_bytes += message.size();
}

void SentFrames::acknowledge(uint32_t id)
{
    while (!m_frames.empty() && m_frames.front().first <= id) {
        m_bytes -= m_frames.front().second.size();
        m_frames.pop_front();
    }
}

void SentFrames::clear()
{
    m_frames.clear();
    m_bytes = 0;
}

} // namespace DevService::Sbc
