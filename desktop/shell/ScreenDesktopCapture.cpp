/*
 * Answers which monitor is shared and keeps windows out of the picture, using a capture object
 * that m_source looks up anew on each call. Nothing caches that pointer, so a capture that has
 * started or gone since the last call is noticed on the next one. The monitor is read under the
 * capture's own lock, and the primary screen is used when no capture gives a usable rectangle.
 * Exclusions go into the local list first and then to the capture, if there is one at that moment.
 */
#include "ScreenDesktopCapture.h"

#include "QVDesktopCapture.h"
#include "QVDesktopCaptureThread.h"
#include "SILConfig.h"
#include "TKE/DisplayCaptureService.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <mutex>

namespace {

// Null as soon as the service, its thread or the thread's capture is missing; the methods below
// take null as no capture.
QVCapture::QVDesktopCapture* serviceCapture()
{
    TKE::DisplayCaptureService* service = TKE::DisplayCaptureService::instance();
    QVCapture::QVDesktopCaptureThread* thread = service ? service->captureThread() : nullptr;
    return thread ? thread->capture() : nullptr;
}

} // namespace

ScreenDesktopCapture::ScreenDesktopCapture() : m_source(serviceCapture) {}

ScreenDesktopCapture::ScreenDesktopCapture(Source source) : m_source(std::move(source)) {}

DesktopCapture::Monitor ScreenDesktopCapture::sharedMonitor() const
{
    Monitor m;
    if (QVCapture::QVDesktopCapture* capture = m_source ? m_source() : nullptr) {
        // Held until the return, so the configuration pointer and the monitor read through it are
        // covered together.
        std::lock_guard<std::recursive_mutex> guard(capture->captureLock());
        if (QVCapture::SILConfig* config = capture->mainConfig()) {
            const QVCapture::MonitorsList::Monitor& monitor = config->monitor();
            // A rectangle of zero width or height counts as no monitor and falls through to the
            // primary screen.
            if (monitor.width() > 0 && monitor.height() > 0) {
                m.rect = QRect(monitor.left, monitor.top, monitor.width(), monitor.height());
                // The presented area is in the picture's pixels, which are 1/96 inch only when the
                // capture scales to 96 dpi.
                m.dpiX = m.dpiY = config->getDpi();
                return m;
            }
        }
    }
    // The dpi fields keep their defaults here, and without any screen the rectangle does too.
    if (QScreen* screen = QGuiApplication::primaryScreen()) m.rect = screen->geometry();
    return m;
}

void ScreenDesktopCapture::excludeWindow(QWidget* window)
{
    // The list holds a window once, however often it is excluded.
    if (std::find(m_excluded.begin(), m_excluded.end(), window) == m_excluded.end()) m_excluded.push_back(window);
    // winId() creates the native window if the widget has none yet, so there is an id to pass on.
    if (QVCapture::QVDesktopCapture* capture = m_source ? m_source() : nullptr)
        capture->addExcludedWindow(static_cast<unsigned long>(window->winId()));
}

void ScreenDesktopCapture::includeWindow(QWidget* window)
{
    m_excluded.erase(std::remove(m_excluded.begin(), m_excluded.end(), window), m_excluded.end());
    if (QVCapture::QVDesktopCapture* capture = m_source ? m_source() : nullptr)
        capture->removeExcludedWindow(static_cast<unsigned long>(window->winId()));
}
