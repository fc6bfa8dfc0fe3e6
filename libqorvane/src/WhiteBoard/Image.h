#pragma once
// WhiteBoard::Image: the whiteboard's 32-bit picture (B, G, R, A in memory) with its background
// colour and a dirty flag, and the lock the painter takes for all its work.
#include <cstdint>
#include <mutex>
#include <vector>

namespace WhiteBoard {

class Image {
public:
    Image(int32_t width, int32_t height, uint32_t background);
    virtual ~Image() = default;

    void clear();
    void resize(int32_t width, int32_t height, uint32_t background);

    uint32_t* pixels() noexcept { return m_pixels.data(); }
    const uint32_t* pixels() const noexcept { return m_pixels.data(); }
    uint32_t& at(int32_t x, int32_t y) noexcept { return m_pixels[static_cast<size_t>(y) * m_width + x]; }
    int32_t width() const noexcept { return m_width; }
    int32_t height() const noexcept { return m_height; }
    int32_t stride() const noexcept { return 4 * m_width; }
    uint32_t background() const noexcept { return m_background; }
    bool dirty = false;
    std::mutex lock;

private:
    std::vector<uint32_t> m_pixels;
    int32_t m_width = 0;
    int32_t m_height = 0;
    uint32_t m_background = 0;
};

} // namespace WhiteBoard
