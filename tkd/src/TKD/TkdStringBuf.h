#pragma once
// TKD::TkdStringBuf: a byte buffer in the C heap that grows to the longest text loaded and never
// shrinks; the log's one buffer. No terminator is written.
#include <QString>

#include <cstdint>

namespace TKD {

class TkdStringBuf {
public:
    TkdStringBuf() = default;
    TkdStringBuf(const TkdStringBuf&) = delete;
    TkdStringBuf& operator=(const TkdStringBuf&) = delete;
    ~TkdStringBuf() { destroy(); }

    // Copies text as UTF-8 to the start of the buffer, growing it to exactly the byte count when
    // that is larger.
    void load(const QString& text);
    // Takes a new buffer of exactly size bytes (nothing when size equals the capacity).
    void create(int64_t size);
    void destroy();

    const char* data() const { return m_data; }
    int64_t capacity() const { return m_capacity; }
    int64_t length() const { return m_length; }

private:
    char* m_data = nullptr;
    int64_t m_capacity = 0;
    int64_t m_length = 0;
};

} // namespace TKD
