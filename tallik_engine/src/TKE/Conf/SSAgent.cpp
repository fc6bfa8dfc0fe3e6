/*
 * Routes screen-sharing reports from the engine's threads to the call's current viewer. Each
 * callback takes its own reference to the viewer under the spin lock and calls the viewer only
 * after unlocking, so a viewer swapped out meanwhile stays alive until that call is done. Cursor
 * shapes and positions go through onEngineThread, while images are passed on directly in the
 * calling thread. The last shape and a missed-image flag bridge the time without a viewer:
 * setViewer replays the shape, and wantsImage reports that a picture has to be sent again.
 */
#include "TKE/Conf/SSAgent.h"

#include "Log/Log.h"
#include "SSE/QVPacket.h"

#include <boost/asio/post.hpp>

#include <utility>

namespace TKE::Conf {

SSAgent::SSAgent(boost::asio::io_context* context, CursorCapture::Source source)
    : m_context(context), m_source(std::move(source))
{
    LOG_MA1("TKE::Conf::SSAgent[%p]::SSAgent()", static_cast<void*>(this));
}

// The capture is stopped first. The two references are moved into locals, so whatever their
// release destroys is destroyed at the closing brace, outside the spin lock.
SSAgent::~SSAgent()
{
    LOG_MA1("TKE::Conf::SSAgent[%p]::~SSAgent()", static_cast<void*>(this));
    stopCursorCapture();
    m_lock.lock();
    UI::VideoViewer::Ptr viewer = std::move(m_viewer);
    UI::CursorShape::Ptr shape = std::move(m_shape);
    m_lock.unlock();
}

// With a context the call is queued and never runs inside this function, even when the caller is
// already on the engine thread. Whatever fn captures must therefore own its data.
template <class F>
void SSAgent::onEngineThread(F&& fn)
{
    if (m_context)
        boost::asio::post(*m_context, std::forward<F>(fn));
    else
        fn();
}

UI::VideoViewer::Ptr SSAgent::viewer()
{
    m_lock.lock();
    UI::VideoViewer::Ptr viewer = m_viewer;
    m_lock.unlock();
    return viewer;
}

void SSAgent::setViewer(UI::VideoViewer::Ptr viewer)
{
    UI::CursorShape::Ptr shape;
    m_lock.lock();
    // After the swap the parameter holds the former viewer, which keeps it alive past the unlock.
    std::swap(m_viewer, viewer);
    if (m_viewer) shape = m_shape;
    UI::VideoViewer::Ptr current = m_viewer;
    m_lock.unlock();
    if (viewer.get() != current.get())
        LOG_EVT("TKE::Conf::SSAgent[%p] viewer %p to %p", static_cast<void*>(this), static_cast<void*>(viewer.get()),
                static_cast<void*>(current.get()));
    // The old viewer is released here, after the lock.
    viewer = nullptr;
    // A viewer attached in mid-session gets the last known shape here, since the presenter may not
    // send another one until the cursor changes. Setting the same viewer again repeats the shape
    // without logging a change.
    if (current && shape) current->setCursorShape(std::move(shape));
}

void SSAgent::startCursorCapture(CursorCapture::Sink& sink)
{
    // The pointer is read without the lock because only the engine thread writes it. The context
    // check must come before the dereference in the next statement.
    if (m_cursorCapture || !m_context) return;
    auto capture = std::make_unique<CursorCapture>(sink, *m_context, m_source);
    // Started before it is published, so onQVStreamStarted cannot reach a capture that is not yet
    // running.
    capture->start();
    m_lock.lock();
    m_cursorCapture = std::move(capture);
    m_lock.unlock();
}

void SSAgent::stopCursorCapture()
{
    m_lock.lock();
    // Taking the pointer out under the lock hides the capture from onQVStreamStarted, then stop
    // and destruction run unlocked. A second call finds null and does nothing, so the destructor
    // may call this at any time.
    std::unique_ptr<CursorCapture> capture = std::move(m_cursorCapture);
    m_lock.unlock();
    if (capture) capture->stop();
}

void SSAgent::onQVStreamStarted(uint32_t /*sessionId*/)
{
    m_lock.lock();
    // The lock is held across the call on purpose: it keeps stopCursorCapture from taking and
    // destroying the capture while it is in use.
    if (m_cursorCapture) m_cursorCapture->resendShape();
    m_lock.unlock();
}

void SSAgent::onRemotePainterID(uint32_t /*painterId*/)
{
    LOG_DBG("TKE::Conf::SSAgent::onRemotePainterID()");
}

void SSAgent::onQVStreamStopped(uint32_t /*sessionId*/)
{
    LOG_DBG("TKE::Conf::SSAgent::onQVStreamStopped()");
}

void SSAgent::onQVDataAvailable(const uint8_t* /*data*/, uint32_t /*size*/, uint32_t /*senderSessionId*/)
{
    LOG_DBG("TKE::Conf::SSAgent::onQVDataAvailable()");
}

// The packet must open, be a cursor shape and decode; failing any of these returns early and
// leaves the previous shape in place.
void SSAgent::onQVPropertyChanged(uint32_t propertyId, const uint8_t* data, uint32_t size)
{
    LOG_DBG("TKE::Conf::SSAgent::onQVPropertyChanged(0x%08X)", propertyId);
    qv::SSE::QVPacket packet;
    if (!packet.open(data, size)) {
        LOG_PNC("TKE:: Fail open QV packet for property 0x%08X ( %u )", propertyId, propertyId);
        return;
    }
    if (packet.type != qv::SSE::QVPacket::kCursorShape) {
        LOG_WRN("TKE:: Ignore QV propery packet %u", packet.type);
        return;
    }
    qv::SSE::QVPacket::CursorShape cursor;
    if (!packet.getCursorShape(cursor)) {
        LOG_PNC("TKE:: Fail decode cursor shape QV packet");
        return;
    }
    LOG_EVT("TKE:: receivenew  cursor shape is %p (%u bytes) hs: %u x %u", static_cast<const void*>(cursor.image),
            cursor.length, static_cast<uint32_t>(cursor.x), static_cast<uint32_t>(cursor.y));
    auto shape = UI::CursorShape::Ptr::adopt(
        new UI::CursorShape(cursor.image, cursor.length, cursor.x, cursor.y));
    m_lock.lock();
    // The shape is stored even when no viewer is attached, for setViewer to hand over later. The
    // former one is carried out in old, so that its release happens after the unlock.
    UI::CursorShape::Ptr old = std::exchange(m_shape, shape);
    UI::VideoViewer::Ptr viewer = m_viewer;
    m_lock.unlock();
    old = nullptr;
    if (!viewer) return;
    onEngineThread([viewer = std::move(viewer), shape = std::move(shape)]() mutable {
        viewer->setCursorShape(std::move(shape));
    });
}

void SSAgent::onCursorPositions(const std::vector<qv::ScreenSharingEngine::Cursor>& cursors)
{
    UI::VideoViewer::Ptr viewer = this->viewer();
    if (!viewer) return;
    // The positions are copied because the posted call may run after the caller's vector is gone.
    std::vector<std::pair<int32_t, int32_t>> positions;
    positions.reserve(cursors.size());
    for (const auto& c : cursors) positions.emplace_back(c.x, c.y);
    onEngineThread([viewer = std::move(viewer), positions = std::move(positions)]() mutable {
        viewer->setCursorPositions(positions);
    });
}

void SSAgent::onScreenImage(const Qorvane::Decoder::Image& image)
{
    // Sizes are signed here and unsigned in the viewer's struct: a width of -1 would turn into
    // 4294967295 in the casts below.
    if (image.width <= 0 || image.height <= 0 || image.stride <= 0) return;
    UI::VideoViewer::Ptr viewer = this->viewer();
    // Without a viewer the picture goes nowhere: the stream is asked for it again once one comes.
    const bool missedBefore = m_missedImage.exchange(!viewer, std::memory_order_relaxed);
    if (!viewer) {
        // The exchange returned the earlier value, so a run of images without a viewer warns once:
        // of three in a row only the first logs. An image that finds a viewer resets the flag, and
        // the next gap warns again.
        if (!missedBefore) LOG_WRN("TKE::Conf::SSAgent[%p] screen image without a viewer", static_cast<void*>(this));
        return;
    }
    UI::VideoViewer::ScreenShareImage shared;
    // The pixels are not copied; the viewer gets the decoder's pointer within this call.
    shared.pixels = image.pixels;
    shared.stride = static_cast<uint32_t>(image.stride);
    shared.width = static_cast<uint32_t>(image.width);
    shared.height = static_cast<uint32_t>(image.height);
    // The decoder delivers the whole shared area.
    shared.visible = {0, 0, image.width, image.height};
    viewer->onScreenShareImage(shared);
}

bool SSAgent::wantsImage()
{
    // Stays true after a viewer is attached until the next valid image arrives and clears the flag
    // in onScreenImage.
    return m_missedImage.load(std::memory_order_relaxed) && viewer();
}

void SSAgent::onPainterReady(const qv::ScreenSharingEngine::Painter& /*painter*/)
{
    LOG_DBG("TKE::Conf::SSAgent::onPainterReady()");
}

void SSAgent::onWhiteBoardImageChanged()
{
    LOG_DBG("TKE::Conf::SSAgent::onWhiteBoardImageChanged()");
}

void SSAgent::onDrawInfoReceived(const qv::ScreenSharingEngine::DrawInfo& /*info*/)
{
    LOG_DBG("TKE::Conf::SSAgent::onDrawInfoReceived()");
}

} // namespace TKE::Conf
