/*
 * Holds the last loaded text as raw bytes; readers must take length(), not capacity(), as its end.
 */
#include "TKD/TkdStringBuf.h"

#include "TKD/Utf8Text.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace TKD {

void TkdStringBuf::load(const QString& text)
{
    const QByteArray utf8 = Utf8Text::encode(text);
    m_length = utf8.size();
    // With a capacity of 10, a 4-byte text reuses the buffer, while a 12-byte one replaces it with
    // 12 bytes.
    if (m_capacity < m_length) create(m_length);
    if (m_length > 0) std::memcpy(m_data, utf8.constData(), static_cast<size_t>(m_length));
}

void TkdStringBuf::create(int64_t size)
{
    if (size == m_capacity) return;
    // The old bytes are dropped, not carried over; load copies the whole text afterwards.
    destroy();
    char* fresh = static_cast<char*>(std::malloc(size > 0 ? static_cast<size_t>(size) : 1));
    if (!fresh) throw std::bad_alloc();
    m_data = fresh;
    m_capacity = size;
}

void TkdStringBuf::destroy()
{
    if (m_capacity <= 0) return;
    std::free(m_data);
    m_capacity = 0;
    m_data = nullptr;
}

} // namespace TKD
