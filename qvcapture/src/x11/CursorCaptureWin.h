#pragma once
// QVCapture::CursorCaptureWin: where the pointer is and what the cursor looks like, over XFixes on a
// connection of its own. getPosition reads the cursor image (position, serial and pixels) and
// tells whether the shape changed since the last delivered one; getShape turns that image into a
// PNG with its hot spot, scaled for the capture's DPI in passes of at most 0.75. X cursors are
// all colour images (ARGB, no inverting pixels), so every shape is built as a coloured one. A pointer on
// another screen, or no X server, is the hidden cursor (-1000000, -1000000; a transparent pixel).
// Not thread-safe: one polling thread calls both, getPosition first.
#include <cstdint>
#include <memory>
#include <vector>

namespace QVCapture {

class XDisplay;

class CursorCaptureWin {
public:
    struct Position {
        int32_t x = 0, y = 0;
        bool shapeChanged = false;
    };
    static constexpr int32_t kHidden = -1000000;

    CursorCaptureWin();
    virtual ~CursorCaptureWin();
    void getPosition(Position& pos);
    bool getShape(std::vector<uint8_t>& png, int32_t& hotX, int32_t& hotY, uint32_t dpi);
    // A cursor image (width x height BGRA pixels, straight alpha, stride width x 4) as PNG into png.
    static bool encodePng(const std::vector<uint8_t>& bgra, uint32_t width, uint32_t height, std::vector<uint8_t>& png);

private:
    std::shared_ptr<XDisplay> m_display;
    bool m_showing = false;
    unsigned long m_serial = 0, m_lastShape = 0;
    uint32_t m_width = 0, m_height = 0;
    int32_t m_hotX = 0, m_hotY = 0;
    std::vector<uint8_t> m_bgra;
};

} // namespace QVCapture
