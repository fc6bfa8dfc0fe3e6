/*
 * Shows a border window while the screen is shared and moves it with the presented area.
 * startPresenter creates the border, showSharedArea places it, and stopPresenter or the destructor
 * deletes it. The pointer is global to the process, so a later start reuses an existing border.
 */
#include "WinDisplayCaptureService.h"

#include "BorderOnlyWindow.h"
#include "Log/Log.h"
#include "TKE/Application.h"

namespace {

BorderOnlyWindow* g_border = nullptr;

} // namespace

WinDisplayCaptureService::WinDisplayCaptureService(DesktopCapture& capture) : m_capture(capture) {}

WinDisplayCaptureService::~WinDisplayCaptureService()
{
    if (g_border) destroyBorder();
}

BorderOnlyWindow* WinDisplayCaptureService::border()
{
    return g_border;
}

void WinDisplayCaptureService::startPresenter()
{
    DisplayCaptureService::startPresenter();
    const DesktopCapture::Monitor monitor = m_capture.sharedMonitor();
    if (g_border) return;
    g_border = new BorderOnlyWindow(monitor.rect);
    g_border->show();
    g_border->raise();
    // The exclusion is made once per border; destroyBorder undoes it before deleting the window,
    // while the pointer is still valid.
    if (TKE::Application::isRunning()) m_capture.excludeWindow(g_border);
}

void WinDisplayCaptureService::showSharedArea(int32_t x, int32_t y, int32_t width, int32_t height)
{
    if (!g_border) {
        LOG_PNC("BorderOnlyWindow is NULL");
        return;
    }
    const DesktopCapture::Monitor monitor = m_capture.sharedMonitor();
    // The area counts in units of 1/96 inch, the border in pixels. At 144 dpi the factor is 1.5:
    // on a monitor whose left edge is 1920, x = 100 becomes 150 + 1920 = 2070 and a width of 800
    // becomes 1200. Fractions are cut off.
    const float fx = static_cast<float>(monitor.dpiX) / 96.0f;
    const float fy = static_cast<float>(monitor.dpiY) / 96.0f;
    g_border->setGeometry(static_cast<int>(static_cast<float>(x) * fx) + monitor.rect.left(),
                          static_cast<int>(static_cast<float>(y) * fy) + monitor.rect.top(),
                          static_cast<int>(static_cast<float>(width) * fx),
                          static_cast<int>(static_cast<float>(height) * fy));
    g_border->show();
    g_border->raise();
}

void WinDisplayCaptureService::onPresentedArea(int32_t x, int32_t y, int32_t width, int32_t height)
{
    showSharedArea(x, y, width, height);
}

void WinDisplayCaptureService::stopPresenter()
{
    DisplayCaptureService::stopPresenter();
    if (!g_border) {
        LOG_PNC("BorderOnlyWindow is NULL already");
        return;
    }
    destroyBorder();
}

void WinDisplayCaptureService::destroyBorder()
{
    if (TKE::Application::isRunning()) m_capture.includeWindow(g_border);
    delete g_border;
    g_border = nullptr;
}
