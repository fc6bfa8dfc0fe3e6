#include "TopWindow.h"

#include "Log/Log.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

QPoint TopWindow::centredPosition(const QRect& monitor, const QRect& work, QSize frame)
{
    const int right = monitor.x() + monitor.width(), bottom = monitor.y() + monitor.height();
    return QPoint(work.x() + (((right - work.x()) - frame.width()) >> 1),
                  work.y() + (((bottom - work.y()) - frame.height()) >> 1));
}

void TopWindow::centerOnMonitor(QWidget& window)
{
    const QRect frame = window.frameGeometry();
    QScreen* screen = QGuiApplication::screenAt(frame.center());
    if (!screen) screen = window.screen();
    if (!screen) {
        LOG_FLT("Can't get monitor info %p, 0x%08X", static_cast<void*>(&window), 0u);
        return;
    }
    window.move(centredPosition(screen->geometry(), screen->availableGeometry(), frame.size()));
}
