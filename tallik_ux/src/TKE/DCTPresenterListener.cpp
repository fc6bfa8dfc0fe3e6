/*
 * Compares the clip rectangle of each grabbed image with the last one seen and, on a difference,
 * posts its position and size to the main thread for the display-capture service.
 */
#include "TKE/DCTPresenterListener.h"

#include "Log/Log.h"
#include "TKE/Application.h"
#include "TKE/DisplayCaptureService.h"

namespace TKE {

DCTPresenterListener::DCTPresenterListener()
{
    LOG_MA1("TKE::DCTPresenterListener[%p]::DCTPresenterListener()", static_cast<void*>(this));
}

DCTPresenterListener::~DCTPresenterListener()
{
    LOG_MA1("TKE::DCTPresenterListener[%p]::~DCTPresenterListener()", static_cast<void*>(this));
}

void DCTPresenterListener::onCapture(QVCapture::CaptureFrame* frame, uint32_t)
{
    if (!frame || !Application::isRunning()) return;
    if (frame->clipLeft == m_left && frame->clipTop == m_top && frame->clipRight == m_right &&
        frame->clipBottom == m_bottom)
        return;
    m_left = frame->clipLeft;
    m_top = frame->clipTop;
    m_right = frame->clipRight;
    m_bottom = frame->clipBottom;
    Application* app = Application::instance();
    if (!app) return;
    const int32_t x = m_left, y = m_top, w = m_right - m_left, h = m_bottom - m_top;
    // The task carries plain numbers, not this listener, which may have deleted itself before the
    // task runs. Edges 100 and 740 give a width of 640.
    app->postToMain([x, y, w, h] {
        if (!Application::isRunning()) return;
        if (DisplayCaptureService* s = DisplayCaptureService::instance()) s->onPresentedArea(x, y, w, h);
    });
}

} // namespace TKE
