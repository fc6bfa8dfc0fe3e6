#include "TKE/Conf/CursorCapture.h"

#include "Log/Log.h"
#include "QVDesktopCaptureThread.h"
#include "SSE/QVPacket.h"

namespace TKE::Conf {

CursorCapture::CursorCapture(Sink& sink, boost::asio::io_context& context, Source source)
    : m_sink(sink),
      m_timer(ASIO::Timer::Ptr::adopt(new ASIO::Timer(context))),
      m_source(source ? std::move(source) : Source([] { return QVCapture::QVDesktopCaptureThread::instance(); }))
{
    LOG_MA1("TKE::Conf::CursorCapture[%p]::CursorCapture()", static_cast<void*>(this));
}

CursorCapture::~CursorCapture()
{
    m_timer->stop();
    LOG_MA1("TKE::Conf::CursorCapture[%p]::~CursorCapture()", static_cast<void*>(this));
}

void CursorCapture::start()
{
    m_timer->startRepeating(kPeriodMs, [this] { tick(); });
}

void CursorCapture::stop()
{
    m_timer->stop();
}

void CursorCapture::tick()
{
    QVCapture::QVDesktopCaptureThread* thread = m_source();
    if (!thread) return;
    // A query that fails leaves the record alone: the hidden position goes out then too.
    QVCapture::QVDesktopCaptureThread::CursorPos pos;
    pos.x = pos.y = kHidden;
    thread->getCursorPos(pos);
    m_sink.setCursorPositions({{pos.x, pos.y}});
    if (!m_sendShape.exchange(false, std::memory_order_relaxed) && !pos.shapeChanged) return;
    QVCapture::QVDesktopCaptureThread::ShapeRecord shape;
    if (!thread->getCursorShape(shape)) {
        // No picture to send: the next sample asks again.
        m_sendShape = true;
        return;
    }
    std::vector<uint8_t> property;
    qv::SSE::QVPacket::writeCursorShape(property, shape.hotX, shape.hotY, shape.png);
    m_sink.setProperty(qv::SSE::QVPacket::kCursorShape, property);
}

} // namespace TKE::Conf
