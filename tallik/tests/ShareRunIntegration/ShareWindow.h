#pragma once
// ShareRun::ShareWindow: a titled application window of one colour on an X display of a program
// (what the share chooser lists under "Choose apps"), on a connection of the test's own, with its
// process id in _NET_WM_PID. Kept on top by raise().
#include <cstdint>
#include <string>

namespace ShareRun {

class ShareWindow {
public:
    ShareWindow(const std::string& display, const std::string& title, int x, int y, int width, int height,
                uint32_t rgb);
    ~ShareWindow();
    ShareWindow(const ShareWindow&) = delete;
    ShareWindow& operator=(const ShareWindow&) = delete;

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
