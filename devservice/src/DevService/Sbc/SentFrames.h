#pragma once
// DevService::Sbc::SentFrames: the frames a session sent that its client has not acknowledged yet,
// in order, kept to be sent again on a resume, with their size. Past maxBytes a client that
// acknowledges nothing is cut off by the owner (DevService::Sbc::Server) rather than kept on.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <utility>

namespace DevService::Sbc {

class SentFrames {
public:
    static constexpr size_t maxBytes = 2 * 1024 * 1024;

    void add(uint32_t id, const std::string& message);
    // Forgets the frames up to id.
    void acknowledge(uint32_t id);
    void clear();
    size_t size() const { return m_frames.size(); }
    size_t bytes() const { return m_bytes; }
    bool overflowing() const { return m_bytes > maxBytes; }
    auto begin() const { return m_frames.begin(); }
    auto end() const { return m_frames.end(); }

private:
    std::deque<std::pair<uint32_t, std::string>> m_frames;
    size_t m_bytes = 0;
};

} // namespace DevService::Sbc
