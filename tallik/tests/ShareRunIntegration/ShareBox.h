#pragma once
// ShareRun::ShareBox: a plain window of one colour on an X display of a program (a known picture
// for the program to share), on a connection of the test's own. Kept on top by raise().
#include <cstdint>
#include <string>

namespace ShareRun {

class ShareBox {
public:
    // The box's place at the bottom right of A's 1280 x 800 screen: below the in-call screen's
    // buttons (a box over a button takes its clicks) and beside its hang-up button.
    static constexpr int kCornerX = 884, kCornerY = 620, kCornerWidth = 356, kCornerHeight = 170;

    ShareBox(const std::string& display, int x, int y, int width, int height, uint32_t rgb);
    ~ShareBox();
    ShareBox(const ShareBox&) = delete;
    ShareBox& operator=(const ShareBox&) = delete;

    bool ok() const { return m_display != nullptr; }
    // Above every window of the display again, painted.
    void raise();

private:
    void* m_display = nullptr; // Display*
    unsigned long m_window = 0;
    int m_width, m_height;
    uint32_t m_rgb;
};

} // namespace ShareRun
