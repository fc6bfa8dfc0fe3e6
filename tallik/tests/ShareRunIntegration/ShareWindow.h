#pragma once
// ShareRun::ShareWindow: a titled application window of one colour on an X display of a program
// (what the share chooser lists under "Choose apps"), made by a process of its own
// (tallik_share_window): a window picked in the chooser shares its whole application, which must
// not be the test's. The test's own connection keeps it on top (raise()).
#include "TestSupport/ChildProcess.h"

#include <cstdint>
#include <memory>
#include <string>

namespace ShareRun {

class ShareWindow {
public:
    ShareWindow(const std::string& display, const std::string& title, int x, int y, int width, int height,
                uint32_t rgb);
    ~ShareWindow();
    ShareWindow(const ShareWindow&) = delete;
    ShareWindow& operator=(const ShareWindow&) = delete;

    bool ok() const { return m_display != nullptr && m_window != 0; }
    // What the window's process printed (when it did not come up).
    std::string output() const { return m_process ? m_process->output() : std::string(); }
    // Above every window of the display again, painted.
    void raise();

private:
    std::unique_ptr<TestUtil::ChildProcess> m_process;
    void* m_display = nullptr; // Display*
    unsigned long m_window = 0;
};

} // namespace ShareRun
