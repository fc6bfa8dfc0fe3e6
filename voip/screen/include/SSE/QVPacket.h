#pragma once
// qv::SSE::QVPacket: the framed record carried in a screen-share stream property (start magic,
// type, payload, end magic), and the cursor-shape payload (type 0x452). A view into the caller's
// buffer; owns nothing. Packets come from other nodes: every length is checked.
#include <cstdint>
#include <vector>

namespace qv::SSE {

class QVPacket {
public:
    static constexpr uint32_t kStartMagic = 0x0000AAAA;
    static constexpr uint32_t kEndMagic = 0x0000BBBB;
    static constexpr uint32_t kCursorShape = 0x452;

    struct CursorShape {
        const uint8_t* image = nullptr;
        uint32_t length = 0;
        int32_t x = 0;
        int32_t y = 0;
    };

    [[nodiscard]] bool open(const uint8_t* data, uint32_t size);
    [[nodiscard]] bool getCursorShape(CursorShape& out) const;
    static void writeCursorShape(std::vector<uint8_t>& out, int32_t x, int32_t y, const std::vector<uint8_t>& image);

    uint32_t type = 0;
    uint32_t payloadSize = 0;
    const uint8_t* payload = nullptr;
};

} // namespace qv::SSE
