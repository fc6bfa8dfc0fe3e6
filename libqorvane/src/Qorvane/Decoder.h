#pragma once
// Qorvane::Decoder: the participant side's glue: a screen decoder made from each received
// parameter record, fed the received blocks, publishing the decoded image at each frame's end.
// A member of the participant stream; used on its data path, one thread at a time. Packets are
// outside input.
#include "QVCodec/ScreenDecoderImpl.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace DP::Net {
class Data;
} // namespace DP::Net

namespace Qorvane {

class Decoder {
public:
    // The decoded image as getFrame returns it (red, green, blue, alpha).
    struct Image {
        const uint8_t* pixels = nullptr;
        int32_t stride = 0;
        int32_t width = 0;
        int32_t height = 0;
    };

    Decoder();
    ~Decoder();
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;

    // One received stream packet; true when a complete frame was published.
    bool processData(DP::Net::Data& data);

    const Image& image() const noexcept { return m_image; }
    bool imageReady() const noexcept { return m_imageReady; }
    const std::vector<QVCodec::Rect>& contentRects() const noexcept { return m_contentRects; }

private:
    void refresh();

    std::unique_ptr<QVCodec::ScreenDecoderImpl> m_decoder;
    Image m_image;
    bool m_imageReady = false;
    std::vector<QVCodec::Rect> m_contentRects{QVCodec::Rect{}};
    std::vector<QVCodec::ScreenDecoderImpl::Payload> m_payloads;
};

} // namespace Qorvane
