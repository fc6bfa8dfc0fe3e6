/*
 * Builds the bytes of a WAVE file in memory from a WavSpec, low byte first. The defaults describe
 * a consistent 16 kHz mono file of 16-bit samples, so a test edits just the field it wants to
 * vary. The fields go out as given, even when they contradict the samples, which is how broken
 * headers are made.
 */
#pragma once
// Builds RIFF WAVE bytes for the reader and source tests.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace MediaTest {

inline void put16(std::vector<uint8_t>& b, uint16_t v)
{
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
inline void put32(std::vector<uint8_t>& b, uint32_t v)
{
    put16(b, uint16_t(v));
    put16(b, uint16_t(v >> 16));
}
inline void putId(std::vector<uint8_t>& b, const char* id)
{
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(id[i]));
}

struct WavSpec {
    uint16_t tag = 1;
    uint16_t channels = 1;
    uint32_t rate = 16000;
    uint16_t bits = 16;
    int blockAlign = -1;    // -1: channels * 2
    std::string extraChunk; // written before "fmt " when not empty (id + body)
    bool dataFirst = false;
    int64_t dataSize = -1; // -1: the real size
    std::vector<int16_t> samples;
};

inline std::vector<uint8_t> wavBytes(const WavSpec& s)
{
    std::vector<uint8_t> fmt;
    put16(fmt, s.tag);
    put16(fmt, s.channels);
    put32(fmt, s.rate);
    put32(fmt, s.rate * s.channels * 2);
    put16(fmt, uint16_t(s.blockAlign < 0 ? s.channels * 2 : s.blockAlign));
    put16(fmt, s.bits);
    // The 22 counts what follows it: 2 bytes of bits, 4 zero bytes, 2 of sub-format and 14 zeros.
    // The fmt body grows from 16 to 40 bytes.
    if (s.tag == 0xFFFE) {
        put16(fmt, 22);
        put16(fmt, s.bits);
        put32(fmt, 0);
        put16(fmt, 1); // PCM sub-format
        fmt.resize(fmt.size() + 14, 0);
    }
    std::vector<uint8_t> out;
    putId(out, "RIFF");
    put32(out, 0);
    putId(out, "WAVE");
    if (!s.extraChunk.empty()) {
        putId(out, s.extraChunk.substr(0, 4).c_str());
        const std::string body = s.extraChunk.substr(4);
        put32(out, uint32_t(body.size()));
        out.insert(out.end(), body.begin(), body.end());
        // The pad byte is not part of the size: "LISTabc" writes size 3, three bytes and one zero.
        if (body.size() & 1) out.push_back(0);
    }
    auto putData = [&] {
        putId(out, "data");
        put32(out, s.dataSize < 0 ? uint32_t(s.samples.size() * 2) : uint32_t(s.dataSize));
        for (int16_t v : s.samples) put16(out, uint16_t(v));
    };
    if (s.dataFirst) putData();
    putId(out, "fmt ");
    put32(out, uint32_t(fmt.size()));
    out.insert(out.end(), fmt.begin(), fmt.end());
    if (!s.dataFirst) putData();
    // The RIFF size leaves out the id and the size field itself, and is known only once all chunks
    // are written.
    const uint32_t riff = uint32_t(out.size() - 8);
    std::memcpy(out.data() + 4, &riff, 4);
    return out;
}

} // namespace MediaTest
