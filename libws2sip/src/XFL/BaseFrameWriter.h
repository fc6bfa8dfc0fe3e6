#pragma once
// XFL::BaseFrameWriter: builds the text of a session's next frame. The first 64 characters of the
// buffer are reserved for the opening tag, so flush() closes a frame without moving its
// elements. Element writers append through out(). Thread: the session's.
#include <cstdint>
#include <string>

namespace XFL {

class BaseSession;

class BaseFrameWriter {
public:
    static constexpr uint32_t kReserved = 64;
    // An element writer flushes first when the buffer holds more than this.
    static constexpr uint32_t kFlushAt = 0x6000;

    explicit BaseFrameWriter(BaseSession& session);
    virtual ~BaseFrameWriter() = default;

    // Closes the current frame, hands it to the session and starts the next one.
    void flush();
    // The buffer to append the next element to (flushed first when it is full enough).
    std::string& out();
    // The elements written since the last flush.
    std::string pending() const { return m_text.substr(kReserved); }

protected:
    BaseSession& m_session;
    std::string m_text;
};

} // namespace XFL
