#pragma once
// Qorvane::Encoder: the host side's glue between captured pictures and the screen-share stream:
// one screen encoder per image size, the parameter record and queued blocks sent through the
// attached stream, frames closed, encode times kept. A member of the host stream, which must not
// let encode and resend overlap (no lock here).
#include "Qorvane/Picture.h"
#include "QVCodec/ScreenEncoderImpl.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace DP::Net {
class QVStream;
} // namespace DP::Net

namespace Qorvane {

class Encoder {
public:
    // The whiteboard host's painted image (B, G, R, A, stride 4 * width).
    struct OwnImage {
        std::vector<uint8_t> pixels;
        int32_t width = 0;
        int32_t height = 0;
    };

    Encoder();
    ~Encoder();
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;

    void encode(const Picture& picture, bool closeFrame, bool forceBlock);
    void encodeOwnImage(bool forceBlock);
    // A stream was attached while an encoder exists: it gets the record and every stored tile.
    void resend();

    void setStream(DP::Net::QVStream* stream) noexcept { m_stream = stream; }
    DP::Net::QVStream* stream() const noexcept { return m_stream; }
    bool hasEncoder() const noexcept { return m_encoder != nullptr; }
    OwnImage& ownImage() noexcept { return m_ownImage; }

    uint32_t encodedImages() const noexcept { return m_encodedImages; }
    uint32_t sentFrames() const noexcept { return m_sentFrames; }
    uint32_t minMs() const noexcept { return m_minMs; }
    uint32_t maxMs() const noexcept { return m_maxMs; }
    uint32_t lastMs() const noexcept { return m_lastMs; }
    uint32_t avgMs() const noexcept { return m_avgMs; }

    // The steady millisecond clock; tests replace it.
    uint32_t (*clock)() = &QVCodec::ScreenEncoderImpl::steadyMs;

private:
    void sendQueued();
    void addDuration(uint32_t d) noexcept;

    std::unique_ptr<QVCodec::ScreenEncoderImpl> m_encoder;
    DP::Net::QVStream* m_stream = nullptr;
    int32_t m_width = 0;
    int32_t m_height = 0;
    OwnImage m_ownImage;
    bool m_closeFrame = false;
    uint32_t m_encodedImages = 0;
    uint32_t m_sentFrames = 0;
    uint32_t m_minMs = 0, m_maxMs = 0, m_lastMs = 0, m_avgMs = 0;
    std::array<uint32_t, 100> m_durations{};
    uint64_t m_durationSum = 0;
    uint32_t m_samples = 0;
};

} // namespace Qorvane
