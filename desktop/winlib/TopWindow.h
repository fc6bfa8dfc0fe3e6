#pragma once
// TopWindow: what the program's top-level windows share beyond Qt: centring on the monitor nearest
// to the window, from the work area's top left over the rest of the monitor, so that a taskbar at
// the bottom or right does not move the window off the monitor's middle. Thread: the GUI thread.
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

class TopWindow {
public:
    // Moves window (its frame) without resizing or activating it; without a monitor the window
    // stays where it is and the FLT line says so.
    static void centerOnMonitor(QWidget& window);
    // The frame's top left: work.left + ((monitor.right - work.left) - width) / 2, and the same
    // vertically, with right and bottom exclusive and each halving an arithmetic shift.
    static QPoint centredPosition(const QRect& monitor, const QRect& work, QSize frame);
};
