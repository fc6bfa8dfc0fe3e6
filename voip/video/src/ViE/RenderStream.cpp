/*
 * Passes pictures from a producer to a renderer through two back frames. renderFrame copies each
 * picture into the write frame and tells the host; lockFrame lends that picture in a shared record
 * and turns writing to the other frame, so the lent one isn't overwritten; unlockFrame ends the
 * loan. m_lock guards all this state, and the host is called without it. m_updated drives the
 * host's notifications, while m_fresh tells lockFrame that a new picture has come.
 */
#include "ViE/RenderStream.h"

#include "Log/Log.h"
#include "ViE/Engine.h"
#include "ViE/RenderFrameRegistry.h"

#include <libyuv/planar_functions.h>

namespace qv::ViE {

namespace {

Utils::Mutex g_sequenceLock;
// Shared by all streams, so sequence numbers are unique across them; the first is 1.
uint64_t g_sequence = 0;

uint64_t nextSequence()
{
    Utils::MutexLock lock(g_sequenceLock);
    return ++g_sequence;
}

void copyPlane(const uint8_t* from, int fromStride, uint8_t* to, int toStride, int width, int height, bool mirror)
{
    if (mirror) {
        libyuv::MirrorPlane(from, fromStride, to, toStride, width, height);
        return;
    }
    libyuv::CopyPlane(from, fromStride, to, toStride, width, height);
}

} // namespace

RenderStream::RenderStream(RenderStreamHost* host, const StreamSource& source, uint32_t ownSessionId,
                           RenderFrameRegistry* pool, RateMeter::Clock clock)
    : m_host(host),
      m_source(source),
      m_ownSessionId(ownSessionId),
      m_pool(pool),
      m_received(kRateWindowSeconds, clock),
      m_rendered(kRateWindowSeconds, std::move(clock))
{}

RenderStream::~RenderStream()
{
    // A stream is detached before it goes; whatever it still holds goes back to the pool.
    giveFrame(m_a);
    giveFrame(m_b);
}

Media::Video::VideoFrame* RenderStream::takeFrame(int32_t width, int32_t height)
{
    // The stream's own pool goes before the engine here and in giveFrame, so a pooled frame
    // returns to its pool.
    if (m_pool) return m_pool->allocRenderFrame(width, height);
    if (Engine* engine = Engine::instance()) return engine->allocRenderFrame(width, height);
    static RenderFrameRegistry fallback;
    return fallback.allocRenderFrame(width, height);
}

void RenderStream::giveFrame(Media::Video::VideoFrame* frame)
{
    if (!frame) return;
    if (m_pool) return m_pool->releaseRenderFrame(frame);
    if (Engine* engine = Engine::instance()) return engine->releaseRenderFrame(frame);
    delete frame;
}

void RenderStream::renderFrame(const Media::Video::VideoFrame& frame)
{
    const Media::Video::I420Buffer* picture = frame.buffer.get();
    if (!picture) return;
    const int32_t width = picture->width(), height = picture->height();
    bool notify;
    {
        Utils::MutexLock lock(m_lock);
        // Streams with the bss flag are left out of both frame rates.
        if (!m_source.bss) m_received.add(1);
        if (!m_write || m_write->width() != width || m_write->height() != height) {
            // With nothing lent, both frames can be replaced at the new size. During a loan only
            // the write frame is; the lent one keeps its old size until unlockFrame.
            if (!m_locked) {
                giveFrame(m_a);
                giveFrame(m_b);
                m_a = m_b = nullptr;
                m_a = takeFrame(width, height);
                m_b = takeFrame(width, height);
                m_write = m_a;
            } else {
                Media::Video::VideoFrame* fresh = takeFrame(width, height);
                giveFrame(m_write);
                (m_write == m_a ? m_a : m_b) = fresh;
                m_write = fresh;
            }
        }
        // A copy of the record lent earlier still shows this picture: it keeps it, we take another.
        if (m_write->buffer->refCount() > 1) m_write->buffer = Media::Video::I420Buffer::Create(width, height);
        Media::Video::I420Buffer& to = *m_write->buffer;
        // Only the user's own picture, or one without a source type, is mirrored. Owner 0 never
        // counts as the user, even if the own session id is still 0.
        const bool mirror = m_selfMirroring && ((m_source.owner != 0 && m_source.owner == m_ownSessionId) ||
                                                m_source.type == kNoSourceType);
        copyPlane(picture->dataY(), picture->strideY(), to.mutableY(), to.strideY(), width, height, mirror);
        // The colour planes are mirrored along with the brightness plane, or colours would land on
        // the wrong side.
        copyPlane(picture->dataU(), picture->strideU(), to.mutableU(), to.strideU(), picture->chromaWidth(),
                  picture->chromaHeight(), mirror);
        copyPlane(picture->dataV(), picture->strideV(), to.mutableV(), to.strideV(), picture->chromaWidth(),
                  picture->chromaHeight(), mirror);
        m_write->timestamp_us = frame.timestamp_us;
        m_write->rtp_timestamp = frame.rtp_timestamp;
        m_written = true;
        m_sequence = nextSequence();
        m_width = uint32_t(width);
        m_height = uint32_t(height);
        m_fresh = true;
        // The host is told only when the flag goes from clear to set. Further pictures before the
        // next peekFrame replace the waiting one without another call.
        notify = !m_updated;
        m_updated = true;
    }
    // Called after m_lock is released, so the host can call back into the stream.
    if (notify && m_host) m_host->setFrameReady();
}

// Gives null until a picture has been written. Without a new one it lends the same record again,
// so its sequence number shows the renderer that nothing changed.
std::shared_ptr<Frame> RenderStream::lockFrame()
{
    Utils::MutexLock lock(m_lock);
    std::shared_ptr<Frame> result;
    if (m_write && (m_written || m_record)) {
        if (m_fresh && m_written) {
            if (!m_record) {
                m_record = std::make_shared<Frame>();
                m_record->setOwner(m_source.owner);
                m_record->setSourceType(m_source.type);
                m_record->setBss(m_source.bss);
            }
            // The record shares the buffer instead of copying it. The reference it holds is what
            // makes renderFrame take another buffer when this one is still in use.
            m_record->setBuffer(m_write->buffer, m_format);
            m_record->setSequence(m_sequence);
            // Writing moves to the other frame: if m_a was just lent, the next picture goes into
            // m_b.
            m_write = m_write == m_a ? m_b : m_a;
            m_written = false;
        }
        m_locked = true;
        result = m_record;
    }
    m_fresh = false;
    // Repeated loans of the same picture count as well, so this rate can exceed the received one.
    if (result && !m_source.bss) m_rendered.add(1);
    return result;
}

// Returns false and keeps the loan when the frame given isn't the lent one.
bool RenderStream::unlockFrame(const std::shared_ptr<Frame>& frame)
{
    Utils::MutexLock lock(m_lock);
    if (!m_locked) {
        LOG_EVT("Can't unlock render frame(%p): no locked frames at all", static_cast<const void*>(frame.get()));
        return false;
    }
    Media::Video::VideoFrame* locked = lockedFrame();
    // The comparison is by picture buffer, so another record showing the same buffer is accepted
    // too.
    if (!frame || !locked || frame->picture().get() != locked->buffer.get()) {
        LOG_EVT("Render frame(%p) isn't locked", static_cast<const void*>(frame.get()));
        return false;
    }
    // The picture size changed during the loan, say from 640 x 480 to 1280 x 720, and renderFrame
    // replaced only its write frame. The returned one is replaced now, so both match again.
    if (uint32_t(locked->width()) != m_width || uint32_t(locked->height()) != m_height) {
        Media::Video::VideoFrame* fresh = takeFrame(int32_t(m_width), int32_t(m_height));
        giveFrame(locked);
        (locked == m_a ? m_a : m_b) = fresh;
    }
    m_locked = false;
    return true;
}

// Describes the waiting picture by owner, type and size only, without lending it.
std::shared_ptr<Frame> RenderStream::peekFrame()
{
    Utils::MutexLock lock(m_lock);
    std::shared_ptr<Frame> result;
    if (m_write && m_updated && (m_written || m_record)) {
        result = std::make_shared<Frame>();
        result->setOwner(m_source.owner);
        result->setSourceType(m_source.type);
        result->setBss(m_source.bss);
        result->setSize(m_width, m_height);
    }
    // Clearing the flag lets the next picture notify the host again. m_fresh stays set, so
    // lockFrame still delivers this one.
    m_updated = false;
    return result;
}

// The record last lent, or null before the first loan and after detach; it neither locks nor
// counts as rendered.
std::shared_ptr<Frame> RenderStream::currentFrame() const
{
    Utils::MutexLock lock(m_lock);
    return m_record;
}

void RenderStream::frameSize(uint32_t& width, uint32_t& height) const
{
    Utils::MutexLock lock(m_lock);
    width = m_width;
    height = m_height;
}

bool RenderStream::isLocked() const
{
    Utils::MutexLock lock(m_lock);
    return m_locked;
}

int32_t RenderStream::receivedFrameRate() const
{
    Utils::MutexLock lock(m_lock);
    return m_received.rate();
}

int32_t RenderStream::renderedFrameRate() const
{
    Utils::MutexLock lock(m_lock);
    return m_rendered.rate();
}

uint64_t RenderStream::sequence() const
{
    Utils::MutexLock lock(m_lock);
    return m_sequence;
}

void RenderStream::setSelfMirroring(bool on)
{
    Utils::MutexLock lock(m_lock);
    m_selfMirroring = on;
}

void RenderStream::setRenderFormat(uint32_t format)
{
    Utils::MutexLock lock(m_lock);
    // Takes effect when lockFrame next puts a new picture into the record; the current record
    // keeps its format.
    if (format != m_format) m_format = format;
}

uint32_t RenderStream::renderFormat() const
{
    Utils::MutexLock lock(m_lock);
    return m_format;
}

// Makes peekFrame report the last lent picture once more. The host isn't called, and nothing
// happens before the first loan.
void RenderStream::markUpdated()
{
    Utils::MutexLock lock(m_lock);
    if (m_record) m_updated = true;
}

bool RenderStream::updated() const
{
    Utils::MutexLock lock(m_lock);
    return m_updated;
}

void RenderStream::showBlack()
{
    Media::Video::VideoFrame black;
    {
        Utils::MutexLock lock(m_lock);
        // The black picture is made on first use and kept for later calls.
        if (!m_black.buffer) {
            m_black.buffer = Media::Video::I420Buffer::Create(640, 480);
            Media::Video::I420Buffer& b = *m_black.buffer;
            std::memset(b.mutableY(), 0, size_t(b.strideY()) * b.height());
            // In YUV, black is brightness 0 with both colour planes at their neutral middle, 128;
            // zeros there would show green.
            std::memset(b.mutableU(), 128, size_t(b.strideU()) * b.chromaHeight());
            std::memset(b.mutableV(), 128, size_t(b.strideV()) * b.chromaHeight());
        }
        black = m_black;
    }
    // renderFrame takes m_lock itself, so it runs after the block above has released it.
    renderFrame(black);
}

void RenderStream::attach()
{
    if (m_host) m_host->registerStream(this);
}

void RenderStream::detach()
{
    // Unregistering comes first, while the frames still exist, and outside m_lock.
    if (m_host) m_host->unregisterStream(this);
    Utils::MutexLock lock(m_lock);
    m_record.reset();
    // A locked picture stays with its holder through the record's reference on it, so both back
    // frames go back to the pool either way.
    if (m_locked)
        LOG_EVT("%s", m_write == m_b ? "BackFrame1 is still locked" : "BackFrame2 is still locked");
    else
        LOG_EVT("All back frames are unlocked");
    giveFrame(m_a);
    giveFrame(m_b);
    m_a = m_b = m_write = nullptr;
    m_written = false;
    m_locked = false;
    // With the flag clear, the first picture after another attach notifies the host. The last size
    // and sequence number are kept.
    m_updated = false;
}

} // namespace qv::ViE
