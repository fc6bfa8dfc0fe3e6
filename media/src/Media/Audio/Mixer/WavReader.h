#pragma once
// Media::Audio::Mixer::WavReader: reads 16-bit PCM samples from a RIFF WAVE file (format PCM or
// extensible PCM, one or two channels, a rate a Frame can hold). The "fmt " and "data" chunks must
// start within the first 64 KiB; a data size past the end of the file is cut to the file. One
// thread at a time.
#include <cstdint>
#include <fstream>
#include <optional>
#include <span>
#include <string>

namespace Media::Audio::Mixer {

class WavReader {
public:
    struct Format {
        int sampleRate = 0;
        int channels = 0;
        uint64_t dataOffset = 0;
        uint64_t dataBytes = 0; // whole sample frames only
    };

    static constexpr size_t kMaxHeaderBytes = 64 * 1024;

    // Parses the start of a file of fileSize bytes; none for a malformed or unsupported header.
    [[nodiscard]] static std::optional<Format> parseHeader(std::span<const uint8_t> head, uint64_t fileSize);

    [[nodiscard]] bool open(const std::string& path);
    bool isOpen() const { return m_file.is_open(); }
    int sampleRate() const { return m_format.sampleRate; }
    int channels() const { return m_format.channels; }
    // Interleaved samples in the data chunk.
    uint64_t totalSamples() const { return m_format.dataBytes / 2; }

    // Reads up to out.size() interleaved samples; answers how many (0 at the end).
    size_t readSamples(std::span<int16_t> out);
    // Back to the first sample.
    bool rewind();

private:
    std::ifstream m_file;
    Format m_format;
    uint64_t m_read = 0;
};

} // namespace Media::Audio::Mixer
