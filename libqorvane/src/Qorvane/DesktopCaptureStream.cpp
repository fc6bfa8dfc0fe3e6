/*
 * Turns capture-thread callbacks into encoded pictures and whiteboard draw states. A tick's
 * beforeGrab sends the states that the previous tick put in the ring, then refills the ring from
 * the painter; onImage then tracks the picture size and encodes. So a state travels one tick
 * behind the painter change it describes, and m_statesSent carries the fact of a send from
 * beforeGrab to the next encode.
 */
#include "Qorvane/DesktopCaptureStream.h"

#include "Log/Log.h"
#include "Qorvane/CaptureThread.h"
#include "Qorvane/DCTaskThread.h"
#include "Utils/Clock.h"

namespace Qorvane {

DesktopCaptureStream::DesktopCaptureStream(AClient& client, std::string name)
    : AHostStream(client, std::move(name)), m_listener(std::make_unique<DCTListener>(*this))
{
    m_flushOnTimer = false; // the capture tick sends the painter's changes
    setTaskThread(RefObj::Ptr<ATaskThread>::adopt(new DCTaskThread()));
}

DesktopCaptureStream::~DesktopCaptureStream() = default;

bool DesktopCaptureStream::startListening()
{
    if (m_listening) return true;
    CaptureThread* capture = CaptureThread::instance();
    // Taken before registering, because callbacks on the other thread may start before addListener
    // returns.
    addRef(); // the listener's, dropped in removed()
    if (!capture || !capture->addListener(m_listener.get())) {
        LOG_WRN("Qorvane::DesktopCaptureStream[%p] no capture thread takes listeners", static_cast<void*>(this));
        release();
        return false;
    }
    m_listening = true;
    return true;
}

void DesktopCaptureStream::stopListening()
{
    if (!m_listening) return;
    // Only the flag changes here: the reference and the listener must outlive this call until
    // removed() runs on the capture thread.
    m_listening = false;
    if (CaptureThread* capture = CaptureThread::instance()) capture->removeListener(m_listener.get());
}

// Starting 2500 ms in the past lets the first not-ready warning out at once; the unsigned
// difference holds even if the subtraction wraps.
DesktopCaptureStream::DCTListener::DCTListener(DesktopCaptureStream& stream)
    : m_stream(stream), m_lastNotReadyMs(Utils::monotonicMs() - 2500)
{}

void DesktopCaptureStream::syncPainter()
{
    // With an id but no captured size yet nothing happens; the first picture brings the size and
    // calls this again.
    if (m_painterId && m_width > 0 && m_height > 0) {
        resizePainter(m_painterId, m_width, m_height, 0);
    } else if (!m_painterId && m_painter) {
        LOG_DBG("Qorvane::DesktopCaptureStream[%p] reset painter %p", static_cast<void*>(this),
                static_cast<void*>(m_painter.get()));
        resizePainter(0, 0, 0, 0);
    }
}

void DesktopCaptureStream::pushPending(const PendingState& state)
{
    // An unused ring has count and capacity both 0, so the first push allocates before the modulo
    // below could divide by zero.
    if (m_ringCount == m_ringCapacity) {
        const uint32_t capacity = m_ringCapacity + m_ringGrowth;
        auto ring = std::make_unique<PendingState[]>(capacity);
        // Copies oldest first, so order survives the move: with capacity 128 and read position 5,
        // slot 5 becomes entry 0 and slot 4 entry 127.
        for (uint32_t i = 0; i < m_ringCount; ++i) ring[i] = m_ring[(m_ringRead + i) % m_ringCapacity];
        m_ring = std::move(ring);
        m_ringCapacity = capacity;
        m_ringRead = 0;
        m_ringWrite = m_ringCount;
    }
    m_ring[m_ringWrite] = state;
    m_ringWrite = (m_ringWrite + 1) % m_ringCapacity;
    ++m_ringCount;
}

bool DesktopCaptureStream::popPending(PendingState& state)
{
    if (!m_ringCount) return false;
    state = m_ring[m_ringRead];
    m_ringRead = (m_ringRead + 1) % m_ringCapacity;
    --m_ringCount;
    return true;
}

bool DesktopCaptureStream::DCTListener::wantsFrames()
{
    return m_stream.m_stream != nullptr;
}

void DesktopCaptureStream::DCTListener::removed()
{
    // This may be the last reference, which destroys the stream and this listener with it, so
    // nothing may follow.
    m_stream.release();
}

void DesktopCaptureStream::DCTListener::beforeGrab()
{
    DesktopCaptureStream& s = m_stream;
    if (!s.m_stream || !s.m_painter) return;
    // What the last tick took over: its picture went out, now its states follow. The flag stays
    // set until a picture is encoded, so the frame that carries the block is not skipped.
    PendingState p;
    while (s.popPending(p)) {
        LOG_DBG("Qorvane::DesktopCaptureStream[%p] set draw state for user %u to %u.%u", static_cast<void*>(&s), p.user,
                p.state.id, p.state.version);
        // The payload is two 32-bit words, id then version; the property key is the user with the
        // top bit set, so user 5 gives 0x80000005.
        const uint32_t value[2] = {p.state.id, p.state.version};
        s.m_stream->sendProperty(reinterpret_cast<const uint8_t*>(value), 8, p.user | 0x80000000u);
        m_statesSent = true;
    }
    {
        std::lock_guard<std::mutex> lock(s.m_painter->picture().lock);
        WhiteBoard::State state;
        while (const uint32_t user = s.m_painter->takeChangedUser(state)) s.pushPending({user, state});
        // Read under the same lock as the states, so the count covers exactly the changes taken
        // over.
        s.m_flushedChangeCount = s.m_painter->changeCount();
    }
    s.answerLocalDrawInfo();
}

void DesktopCaptureStream::DCTListener::onImage(const Picture* picture, uint32_t)
{
    if (m_stream.m_stream && picture && picture->pixels) {
        if (picture->width != m_stream.m_width || picture->height != m_stream.m_height) {
            // Stored before the notification, since syncPainter sizes the painter from these
            // members.
            m_stream.m_width = picture->width;
            m_stream.m_height = picture->height;
            m_stream.onImageSizeChanged();
        }
        m_stream.encodePicture(*picture, m_statesSent);
        m_statesSent = false;
        return;
    }
    const uint64_t now = Utils::monotonicMs();
    if (now - m_lastNotReadyMs < 2500) return;
    m_lastNotReadyMs = now;
    LOG_WRN("Qorvane::DesktopCaptureStream not ready or IMG is NULL (%p, %p)",
            static_cast<void*>(m_stream.m_stream.get()), static_cast<const void*>(picture));
}

} // namespace Qorvane
