#pragma once
// ScreenDesktopCapture: the desktop capture of the display-capture service's capture thread: the
// main configuration's monitor, at the resolution the captured area is reported in, and windows
// kept out of the picture by their X window. Without a running capture (no X server, thread not
// started) the primary screen at 96 dpi and a remembered exclusion list stand in.
#include "DesktopCapture.h"

#include <functional>
#include <vector>

namespace QVCapture {
class QVDesktopCapture;
} // namespace QVCapture

class ScreenDesktopCapture : public DesktopCapture {
public:
    using Source = std::function<QVCapture::QVDesktopCapture*()>;
    // The default source is the process-wide display-capture service's capture.
    ScreenDesktopCapture();
    explicit ScreenDesktopCapture(Source source);

    Monitor sharedMonitor() const override;
    void excludeWindow(QWidget* window) override;
    void includeWindow(QWidget* window) override;

    const std::vector<QWidget*>& excluded() const { return m_excluded; }

private:
    Source m_source;
    std::vector<QWidget*> m_excluded;
};
