#pragma once
// qv::ViE::RenderStream: the pictures of one video source for the UI, in two back frames of the
// engine's render-frame pool. A new picture is copied into the write frame; lockFrame points the
// stream's one render-frame record at it and makes the other back frame the write frame, so the
// writer never waits for the reader: a locked back frame is never written, and a size change
// while locked replaces only the write frame (the locked one follows at unlock). A write frame
// whose picture is still held by a copy of the record outside gets a new picture first, so a copy
// stays whole however long it is kept. Pictures of the own session (or of the local camera) are
// mirrored left to right while self-mirroring is on. Two 10 s rates: frames received and frames
// handed out (a bss source counts in neither). Any thread; one lock per stream, and the process
// counter of picture sequence numbers inside it.

#include "Media/Video/VideoFrame.h"
#include "ViE/Frame.h"
#include "ViE/RateMeter.h"
#include "ViE/RenderSource.h"
#include "ViE/StreamSource.h"
#include "Utils/Mutex.h"

#include <cstdint>
#include <memory>
#include <mutex>

namespace qv::ViE {

class RenderFrameRegistry;
class RenderStream;

// Where render streams register (the channel, for its renderer) and tell of a first new picture.
class RenderStreamHost {
public:
    virtual ~RenderStreamHost() = default;
    virtual void registerStream(RenderStream* stream) = 0;
    virtual void unregisterStream(RenderStream* stream) = 0;
    virtual void setFrameReady() = 0;
};

class RenderStream : public RenderSource {
public:
    static constexpr uint32_t kRateWindowSeconds = 10;

    // host: may be null (nothing registers); pool: the engine's when null; ownSessionId: whose
    // pictures are mirrored besides the local camera's.
    RenderStream(RenderStreamHost* host, const StreamSource& source, uint32_t ownSessionId,
                 RenderFrameRegistry* pool = nullptr, RateMeter::Clock clock = {});
    virtual ~RenderStream();
    RenderStream(const RenderStream&) = delete;
    RenderStream& operator=(const RenderStream&) = delete;

    StreamSource source() const override { return m_source; }
    virtual void renderFrame(const Media::Video::VideoFrame& frame);

    // The record pointed at the newest picture (the same record each time), or empty without one.
    std::shared_ptr<Frame> lockFrame() override;
    bool unlockFrame(const std::shared_ptr<Frame>& frame) override;
    // A new record without picture when a picture arrived since the last peek, else empty.
    std::shared_ptr<Frame> peekFrame() override;
    std::shared_ptr<Frame> currentFrame() const override;
    void frameSize(uint32_t& width, uint32_t& height) const;
    bool isLocked() const override;
    int32_t receivedFrameRate() const override;
    int32_t renderedFrameRate() const;
    uint64_t sequence() const;

    void setSelfMirroring(bool on) override;
    void setRenderFormat(uint32_t format);
    uint32_t renderFormat() const;
    void markUpdated();
    bool updated() const;
    // A 640x480 black picture.
    void showBlack() override;
    void attach();
    void detach();

private:
    Media::Video::VideoFrame* takeFrame(int32_t width, int32_t height);
    void giveFrame(Media::Video::VideoFrame* frame);
    Media::Video::VideoFrame* lockedFrame() const { return m_write == m_a ? m_b : m_a; }

    RenderStreamHost* const m_host;
    const StreamSource m_source;
    const uint32_t m_ownSessionId;
    RenderFrameRegistry* const m_pool;
    mutable Utils::Mutex m_lock;
    bool m_selfMirroring = true;
    std::shared_ptr<Frame> m_record;
    Media::Video::VideoFrame* m_a = nullptr;
    Media::Video::VideoFrame* m_b = nullptr;
    Media::Video::VideoFrame* m_write = nullptr;
    bool m_written = false; // the write frame holds a picture
    Media::Video::VideoFrame m_black;
    uint32_t m_format = 0;
    bool m_updated = false;
    bool m_fresh = false;
    bool m_locked = false;
    uint32_t m_width = 0;
    uint32_t m_height = 0;
    uint64_t m_sequence = 0;
    RateMeter m_received;
    RateMeter m_rendered;
};

} // namespace qv::ViE
