#pragma once
// WhiteBoard::Graphics: the whiteboard's rasteriser: a soft round pen and eraser brush, stamps,
// and brush-stamped lines stepped with a 16.16 accumulator, drawing into one Image. Used under
// the image's lock; no allocation while drawing. Coordinates stay within +-2^20 (the items clamp
// them), so the sums stay in 32 bits.
#include "WhiteBoard/Image.h"

#include <cstdint>
#include <vector>

namespace WhiteBoard {

class Graphics {
public:
    struct Brush {
        uint32_t colour = 0;
        int32_t size = 0;
        std::vector<uint8_t> mask; // size x size
    };

    Graphics(Image& picture, bool forRemotePainter);
    virtual ~Graphics() = default;

    static Brush makeBrush(double diameter);
    // Weight 0-255 of colour into pixel.
    static uint32_t blend(uint32_t pixel, uint32_t colour, uint32_t weight) noexcept;

    void setPenColour(uint32_t colour) noexcept { m_pen.colour = colour; }
    void penStamp(int32_t x, int32_t y) { stamp(m_pen, x, y, false, m_pen.colour >> 24); }
    void eraserStamp(int32_t x, int32_t y) { stamp(m_eraser, x, y, true, 255); }
    void penLine(int32_t x, int32_t y, int32_t dx, int32_t dy) { line(m_pen, x, y, dx, dy, false); }
    void eraserLine(int32_t x, int32_t y, int32_t dx, int32_t dy) { line(m_eraser, x, y, dx, dy, true); }

    const Brush& pen() const noexcept { return m_pen; }
    const Brush& eraser() const noexcept { return m_eraser; }
    Image& picture() noexcept { return m_picture; }

private:
    void stamp(const Brush& b, int32_t x, int32_t y, bool erase, uint32_t alpha);
    void put(int32_t x, int32_t y, uint32_t colour, uint32_t weight, bool erase);
    void line(const Brush& b, int32_t x, int32_t y, int32_t dx, int32_t dy, bool erase);

    Image& m_picture;
    Brush m_pen;
    Brush m_eraser;
};

} // namespace WhiteBoard
