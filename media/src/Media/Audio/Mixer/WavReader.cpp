#include "Media/Audio/Mixer/WavReader.h"

#include "Media/Audio/Frame.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace Media::Audio::Mixer {

namespace {

constexpr int kMaxChunks = 64;
constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;

uint16_t le16(const uint8_t* p)
{
    return uint16_t(p[0] | (p[1] << 8));
}
uint32_t le32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

} // namespace

std::optional<WavReader::Format> WavReader::parseHeader(std::span<const uint8_t> head, uint64_t fileSize)
{
    if (head.size() < 12 || head.size() > fileSize || std::memcmp(head.data(), "RIFF", 4) != 0 ||
        std::memcmp(head.data() + 8, "WAVE", 4) != 0)
        return std::nullopt;
    Format format;
    bool haveFormat = false;
    uint64_t pos = 12;
    for (int chunk = 0; chunk < kMaxChunks; ++chunk) {
        if (pos + 8 > head.size()) return std::nullopt;
        const uint8_t* h = head.data() + pos;
        const uint64_t size = le32(h + 4);
        const uint64_t body = pos + 8;
        if (std::memcmp(h, "fmt ", 4) == 0) {
            if (size < 16 || body + size > head.size()) return std::nullopt;
            const uint8_t* f = head.data() + body;
            const uint16_t tag = le16(f);
            const int channels = le16(f + 2);
            const uint32_t rate = le32(f + 4);
            const uint16_t blockAlign = le16(f + 12);
            const uint16_t bits = le16(f + 14);
            if (tag == kFormatExtensible) {
                if (size < 40 || le16(f + 24) != kFormatPcm) return std::nullopt;
            } else if (tag != kFormatPcm) {
                return std::nullopt;
            }
            if (bits != 16 || rate > uint32_t(Frame::kMaxSampleRate) || !Frame::validFormat(int(rate), channels) ||
                blockAlign != channels * 2)
                return std::nullopt;
            format.sampleRate = int(rate);
            format.channels = channels;
            haveFormat = true;
        } else if (std::memcmp(h, "data", 4) == 0) {
            if (!haveFormat || body > fileSize) return std::nullopt;
            const uint64_t frameBytes = uint64_t(format.channels) * 2;
            const uint64_t bytes = std::min(size, fileSize - body);
            format.dataOffset = body;
            format.dataBytes = bytes - bytes % frameBytes;
            return format;
        }
        pos = body + size + (size & 1);
    }
    return std::nullopt;
}

bool WavReader::open(const std::string& path)
{
    m_file.close();
    m_format = {};
    m_read = 0;
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) return false;
    const auto end = file.tellg();
    if (end < 0) return false;
    const uint64_t fileSize = uint64_t(end);
    std::vector<uint8_t> head(size_t(std::min<uint64_t>(fileSize, kMaxHeaderBytes)));
    file.seekg(0);
    if (!file.read(reinterpret_cast<char*>(head.data()), std::streamsize(head.size()))) return false;
    std::optional<Format> format = parseHeader(head, fileSize);
    if (!format) return false;
    file.seekg(std::streamoff(format->dataOffset));
    if (!file) return false;
    m_format = *format;
    m_file = std::move(file);
    return true;
}

size_t WavReader::readSamples(std::span<int16_t> out)
{
    if (!m_file.is_open()) return 0;
    const uint64_t left = totalSamples() - m_read;
    const size_t want = size_t(std::min<uint64_t>(left, out.size()));
    // NOTE: samples are little-endian on disk and in memory on the hosts we build for.
    m_file.read(reinterpret_cast<char*>(out.data()), std::streamsize(want * 2));
    const size_t got = size_t(m_file.gcount()) / 2;
    m_read += got;
    if (got < want) m_file.clear();
    return got;
}

bool WavReader::rewind()
{
    if (!m_file.is_open()) return false;
    m_file.clear();
    m_file.seekg(std::streamoff(m_format.dataOffset));
    m_read = 0;
    return bool(m_file);
}

} // namespace Media::Audio::Mixer
