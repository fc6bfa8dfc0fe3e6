#pragma once
// DesktopTest::writeWav: a WAV file of silence, 8 kHz, 16-bit mono, ms long.
#include <cstdint>
#include <fstream>
#include <string>

namespace DesktopTest {

inline void writeWav(const std::string& path, uint32_t ms)
{
    const uint32_t samples = 8000 * ms / 1000, bytes = samples * 2;
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(8000);
    u32(16000);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    out << std::string(bytes, '\0');
}

} // namespace DesktopTest
