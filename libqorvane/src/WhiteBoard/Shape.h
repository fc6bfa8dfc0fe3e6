#pragma once
// WhiteBoard::Shape: a small bitmap drawn as an outline and filled: lines in the fill colour from
// the pen position (lineTo), then each row filled between its edges (fill). Steep lines are not
// drawn (only their end point is set). Pixels are B, G, R, A; 0 is empty.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace WhiteBoard {

class Shape {
public:
    Shape(int32_t width, int32_t height, uint32_t colour);
    virtual ~Shape() = default;

    // Empties the bitmap (every pixel 0).
    void clear();
    void moveTo(int32_t x, int32_t y) noexcept;
    // Draws from the pen position to (x, y) in the fill colour and moves the pen there.
    void lineTo(int32_t x, int32_t y);
    // Fills every row between its first and second edge, third and fourth, and so on; a row left
    // open at its end is taken back.
    void fill();

    uint32_t colour() const noexcept { return m_colour; }
    void setColour(uint32_t colour) noexcept { m_colour = colour; }
    int32_t width() const noexcept { return m_width; }
    int32_t height() const noexcept { return m_height; }
    int32_t stride() const noexcept { return 4 * m_width; }
    const std::vector<uint32_t>& bitmap() const noexcept { return m_bitmap; }
    uint32_t at(int32_t x, int32_t y) const noexcept { return m_bitmap[static_cast<size_t>(y) * m_width + x]; }
    bool dirty = false;

private:
    void set(int32_t x, int32_t y) noexcept;

    std::vector<uint32_t> m_bitmap;
    int32_t m_width, m_height;
    uint32_t m_colour;
    int32_t m_penX = 0, m_penY = 0;
};

} // namespace WhiteBoard
