#include "XML/BufferInputStream.h"

namespace XML {

BufferInputStream::BufferInputStream(const void* data, uint32_t size, std::string name)
    : m_data(static_cast<const char*>(data)), m_size(data ? size : 0), m_name(std::move(name))
{
    if (m_name.empty()) m_name = "XML Data";
}

int BufferInputStream::read(char& out)
{
    if (m_pos >= m_size) return 0;
    out = m_data[m_pos++];
    return 1;
}

} // namespace XML
