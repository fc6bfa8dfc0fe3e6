#include "TKE/UI/VideoViewer.h"

#include "Log/Log.h"

#include <algorithm>

namespace TKE::UI {

VideoViewer::VideoViewer()
    : shareWait([](std::unique_lock<std::mutex>& lock, std::condition_variable& cv, std::chrono::milliseconds timeout,
                   const std::function<bool()>& pred) { return cv.wait_for(lock, timeout, pred); })
{
    LOG_MA1("TKE::VideoViewer[%p]::VideoViewer()", static_cast<void*>(this));
}

VideoViewer::~VideoViewer()
{
    LOG_MA1("TKE::VideoViewer[%p]::~VideoViewer()", static_cast<void*>(this));
    if (m_shareTexture) m_shareTexture->requestUnregister();
    for (VideoSlot& slot : m_slots.slots)
        if (slot.texture) slot.texture->requestUnregister();
}

void VideoViewer::start()
{
    Texture::Ptr texture = createTexture();
    if (texture) texture->createSharedImage();
    setScreenShareTexture(std::move(texture));
}

void VideoViewer::stop()
{
    m_slotLock.lock();
    ++m_slots.version;
    m_slots.count = 0;
    m_alive.store(false, std::memory_order_release);
    m_slotLock.unlock();
    emptySlotsFrom(0);
    if (Texture::Ptr share = screenShareTexture()) share->requestUnregister();
    LOG_DBG("TKE::VideoViewer[%p] destroy video viewer (ref count %u) ...", static_cast<void*>(this),
            static_cast<unsigned>(refCount()));
}

void VideoViewer::emptySlotsFrom(uint32_t first)
{
    std::array<Texture::Ptr, kMaxSlots> dropped;
    m_slotLock.lock();
    // Slots a later setSlots gave out again are not emptied.
    first = std::max(first, m_slots.count);
    for (uint32_t i = first; i < kMaxSlots; ++i) {
        dropped[i] = std::move(m_slots.slots[i].texture);
        m_slots.slots[i] = {};
    }
    m_slotLock.unlock();
    for (Texture::Ptr& t : dropped)
        if (t) {
            // The slot shows nothing any more: its picture's memory goes now, not with the texture.
            t->i420.lock().release();
            t->i420.unlock();
            t->requestUnregister();
        }
}

void VideoViewer::setSlots(const std::vector<uint32_t>& callIds, uint32_t usedCount)
{
    uint32_t count = usedCount;
    if (count > kMaxSlots) {
        LOG_PNC("TKE:: too much used slots from roduzoz %u", usedCount);
        count = kMaxSlots;
    }
    if (callIds.size() < count) {
        LOG_PNC("TKE:: Receive %u slots with used value %u", static_cast<unsigned>(callIds.size()), usedCount);
        count = static_cast<uint32_t>(callIds.size());
    }

    // New textures for the slots that have none, made outside the lock.
    std::vector<bool> missing(count, false);
    m_slotLock.lock();
    for (uint32_t i = 0; i < count; ++i) missing[i] = !m_slots.slots[i].texture;
    m_slotLock.unlock();
    std::vector<Texture::Ptr> made;
    for (uint32_t i = 0; i < count; ++i)
        if (missing[i]) made.push_back(createTexture());

    size_t next = 0;
    m_slotLock.lock();
    if (!m_alive.load(std::memory_order_acquire)) {
        ++m_slots.version;
        m_slotLock.unlock();
        return; // made textures go here, outside the lock
    }
    for (uint32_t i = 0; i < count; ++i) {
        VideoSlot& slot = m_slots.slots[i];
        slot.callId = callIds[i];
        if (!slot.texture && next < made.size()) slot.texture = std::move(made[next++]);
    }
    ++m_slots.version;
    m_slots.count = count;
    m_slotLock.unlock();
    emptySlotsFrom(count);
}

void VideoViewer::onFrames(FrameLender& engine, const std::map<uint32_t, std::shared_ptr<qv::ViE::Frame>>& frames)
{
    for (const auto& [source, frame] : frames) {
        if (!frame) continue;
        if (source == kPreviewSource) {
            m_previewLock.lock();
            PreviewSink::Ptr preview = m_preview;
            m_previewLock.unlock();
            if (preview) preview->onFrame(frame, engine);
            continue;
        }
        m_slotLock.lock();
        const uint32_t count = m_slots.count;
        Texture::Ptr texture = source < count ? m_slots.slots[source].texture : nullptr;
        m_slotLock.unlock();
        if (source >= count) {
            LOG_PNC("TKE:: receive video frame for slot %u, but current slots count is %u", source, count);
            continue;
        }
        uint32_t width = 0, height = 0;
        if (frame->bss()) {
            if (texture) texture->setFrame(*frame);
        } else {
            std::shared_ptr<qv::ViE::Frame> locked = engine.lockFrame(frame->sourceType());
            if (!locked || locked->bss()) {
                LOG_WRN("TKE::VideoViewer fail lock render frame");
                if (locked) engine.releaseFrame(locked);
                continue;
            }
            if (texture) texture->setFrame(*locked);
            width = locked->width();
            height = locked->height();
            engine.releaseFrame(locked);
        }
        m_slotLock.lock();
        VideoSlot& slot = m_slots.slots[source];
        if (source < m_slots.count && (slot.width != width || slot.height != height)) {
            slot.width = width;
            slot.height = height;
            ++m_slots.version;
        }
        m_slotLock.unlock();
    }
}

void VideoViewer::onScreenShareImage(const ScreenShareImage& image)
{
    m_shareLock.lock();
    m_share.width = image.width;
    m_share.height = image.height;
    m_share.visible = image.visible;
    Texture::Ptr texture = m_shareTexture;
    m_shareLock.unlock();
    if (!texture || !texture->sharedImage) return;
    if (!image.pixels || size_t(image.stride) < size_t(image.width) * 4) {
        // Rows shorter than the picture: nothing could be drawn without reading past them.
        LOG_PNC("TKE:: screensharing image with stride %u for width %u not shown", image.stride, image.width);
        return;
    }
    SharedImage& shared = *texture->sharedImage;

    std::unique_lock<std::mutex> lock(shared.mutex);
    shared.data = image.pixels;
    shared.width = image.width;
    shared.height = image.height;
    shared.stride = image.stride;
    shared.drawn = false;
    texture->frameArrived();
    if (!shared.drawn && !shareWait(lock, shared.drawnCondition, kShareDrawTimeout, [&shared] { return shared.drawn; }))
        LOG_WRN("TKE:: screensharing image not draw, UI timedout");
    shared.data = nullptr;
    shared.width = shared.height = shared.stride = 0;
}

void VideoViewer::clearScreenShare()
{
    m_shareLock.lock();
    m_share.width = m_share.height = 0;
    m_share.visible = {};
    m_shareLock.unlock();
}

void VideoViewer::setPresenter(uint32_t presenterId)
{
    m_shareLock.lock();
    m_share.presenterId = presenterId;
    m_shareLock.unlock();
}

void VideoViewer::setCursorShape(CursorShape::Ptr shape)
{
    m_shareLock.lock();
    std::swap(m_share.cursorShape, shape);
    m_shareLock.unlock();
}

void VideoViewer::setCursorPositions(std::vector<std::pair<int32_t, int32_t>>& positions)
{
    m_cursorLock.lock();
    m_cursorPositions.swap(positions);
    m_cursorRead = 0;
    m_cursorLock.unlock();
}

std::pair<int32_t, int32_t> VideoViewer::nextCursorPos()
{
    std::pair<int32_t, int32_t> out{kNoCursorPos, kNoCursorPos};
    m_cursorLock.lock();
    if (m_cursorRead < m_cursorPositions.size())
        out = m_cursorPositions[m_cursorRead++];
    else if (!m_cursorPositions.empty())
        out = m_cursorPositions.back();
    m_cursorLock.unlock();
    return out;
}

void VideoViewer::setPreview(PreviewSink::Ptr preview)
{
    m_previewLock.lock();
    std::swap(m_preview, preview);
    m_previewLock.unlock();
}

VideoViewer::PreviewSink::Ptr VideoViewer::preview()
{
    m_previewLock.lock();
    PreviewSink::Ptr out = m_preview;
    m_previewLock.unlock();
    return out;
}

bool VideoViewer::copySlots(SlotList& snapshot)
{
    // Textures released after unlocking: a release may run a destructor.
    std::array<Texture::Ptr, kMaxSlots> dropped;
    m_slotLock.lock();
    if (m_slots.version == snapshot.version) {
        m_slotLock.unlock();
        return false;
    }
    const uint32_t oldCount = snapshot.count;
    const uint32_t count = std::min(m_slots.count, kMaxSlots);
    snapshot.count = count;
    snapshot.version = m_slots.version;
    for (uint32_t i = 0; i < count; ++i) {
        VideoSlot& mine = snapshot.slots[i];
        const VideoSlot& theirs = m_slots.slots[i];
        mine.width = theirs.width;
        mine.height = theirs.height;
        mine.callId = theirs.callId;
        if (!(mine.texture == theirs.texture)) {
            dropped[i] = std::move(mine.texture);
            mine.texture = theirs.texture;
        }
    }
    m_slotLock.unlock();
    for (uint32_t i = count; i < oldCount && i < kMaxSlots; ++i) snapshot.slots[i] = {};
    return true;
}

Texture::Ptr VideoViewer::screenShareTexture()
{
    m_shareLock.lock();
    Texture::Ptr out = m_shareTexture;
    m_shareLock.unlock();
    return out;
}

} // namespace TKE::UI
