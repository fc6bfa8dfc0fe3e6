#pragma once
// ForeignWindow: another process's window for the enumeration tests, over the shared Xvfb helper.
#include "QVCaptureTest/XvfbDisplay.h"

namespace QVCaptureTest {

using namespace QVCapture;

// Another process's window (qvcapture_test_window); the process ends with the object.
class ForeignWindow {
public:
    ForeignWindow(const char* title, const char* type, int x, int y, int w, int h)
        : m_child(std::vector<std::string>{QVCAPTURE_TEST_WINDOW, title, type, std::to_string(x), std::to_string(y),
                                           std::to_string(w), std::to_string(h)})
    {
        const std::string line = m_child.waitForLine([](const std::string& l) { return l.rfind("ready ", 0) == 0; });
        if (!line.empty()) window = std::strtoul(line.c_str() + 6, nullptr, 16);
    }
    pid_t pid() const { return m_child.pid(); }
    unsigned long window = 0;

private:
    TestUtil::ChildProcess m_child;
};

} // namespace QVCaptureTest
