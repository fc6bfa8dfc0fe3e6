#include "TKE/UploadData.h"

#include "Log/Log.h"
#include "Utils/functions.h"

#include <algorithm>

namespace TKE {

UploadData::~UploadData()
{
    close();
}

bool UploadData::open()
{
    close();
    m_file = Utils::fopenUtf8(m_path.c_str(), "rb");
    if (!m_file) return false;
    off_t end = -1;
    if (::fseeko(m_file, 0, SEEK_END) == 0) end = ::ftello(m_file);
    if (end < 0 || ::fseeko(m_file, 0, SEEK_SET) != 0) {
        close();
        return false;
    }
    m_size = static_cast<uint64_t>(end);
    m_position = 0;
    LOG_DBG("File [%s] size is %llu bytes", m_path.c_str(), static_cast<unsigned long long>(m_size));
    return true;
}

bool UploadData::close()
{
    bool wasOpen = m_file != nullptr;
    if (m_file) std::fclose(m_file);
    m_file = nullptr;
    m_size = 0;
    m_position = 0;
    return wasOpen;
}

Utils::Buffer* UploadData::readChunk()
{
    if (!m_file || m_position >= m_size) return nullptr;
    uint32_t want = static_cast<uint32_t>(std::min<uint64_t>(kChunkSize, m_size - m_position));
    auto* buffer = new Utils::Buffer(kChunkSize);
    uint32_t got = 0;
    while (got < want) {
        size_t n = std::fread(buffer->data() + got, 1, want - got, m_file);
        if (n == 0) break;
        got += static_cast<uint32_t>(n);
    }
    if (got == 0) {
        buffer->release();
        return nullptr;
    }
    buffer->resize(got);
    m_position += got;
    return buffer;
}

} // namespace TKE
