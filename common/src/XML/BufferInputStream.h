#pragma once
// XML::BufferInputStream: an input stream over memory the caller owns and keeps alive while it
// is read. Zero bytes are ordinary characters.
#include "XML/InputStream.h"

#include <cstdint>
#include <string>

namespace XML {

class BufferInputStream : public InputStream {
public:
    BufferInputStream(const void* data, uint32_t size, std::string name = "XML Data");

    const char* name() const override { return m_name.c_str(); }
    int read(char& out) override;

private:
    const char* m_data;
    uint32_t m_size;
    uint32_t m_pos = 0;
    std::string m_name;
};

} // namespace XML
