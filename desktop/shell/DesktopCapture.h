#pragma once
// DesktopCapture: what the screen-sharing border needs of the desktop capture: the monitor being
// shared (its rectangle and the resolution its coordinates are given in) and the windows kept out
// of the captured picture. Thread: the GUI thread.
#include <QRect>

class QWidget;

class DesktopCapture {
public:
    struct Monitor {
        QRect rect;
        double dpiX = 96;
        double dpiY = 96;
    };

    virtual ~DesktopCapture() = default;
    virtual Monitor sharedMonitor() const = 0;
    virtual void excludeWindow(QWidget* window) = 0;
    virtual void includeWindow(QWidget* window) = 0;
};
