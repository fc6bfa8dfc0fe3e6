#pragma once
// QVCodec::ScreenDecoderImpl: a participant's copy of a shared screen: configured from the host's
// parameter record, decodes block payloads into their tiles, drops payloads older than a tile
// shows, tracks the area changed since the last frame boundary and the box of opaque content.
// Payloads and records are outside input and checked. decodeBlocks() decodes a packet's payloads
// on a small worker pool and then places them in order, as decodeBlock() one by one would. Made by
// the participant's decoder glue for each parameter record; one thread at a time.
#include "QVCodec/ScreenDecoder.h"
#include "QVCodec/TileDecoder.h"
#include "QVCodec/WorkerPool.h"

#include <memory>

namespace QVCodec {

class ScreenDecoderImpl : public ScreenDecoder {
public:
    // Largest image a parameter record may ask for: the largest screen a sender announces
    // (7680 x 4320, either way round).
    static constexpr int32_t kMaxSide = 7680;
    static constexpr int64_t kMaxPixels = int64_t{7680} * 4320;

    ScreenDecoderImpl();
    ~ScreenDecoderImpl() override;

    void setBackgroundColors(uint32_t first, uint32_t second) override;
    bool setParams(const std::vector<uint8_t>& bytes) override;
    bool setParams(const uint8_t* data, size_t size, bool ownImage) override;
    void setFrameBuffer(uint8_t* pixels, int32_t stride) override;
    int32_t getFrame(uint8_t** pixels, int32_t* stride, int32_t* width, int32_t* height,
                  std::vector<Rect>* rects) override;
    bool decodeBlock(uint32_t id, const std::vector<uint8_t>& bytes, Rect* rect, Rect* tileRect) override;
    bool decodeBlock(uint32_t id, const uint8_t* data, size_t size, Rect* rect, Rect* tileRect) override;
    // One payload of a packet; data stays valid for the call.
    struct Payload {
        uint32_t id = 0;
        const uint8_t* data = nullptr;
        size_t size = 0;
    };
    // The same as decodeBlock() on each payload in order (results left out).
    void decodeBlocks(const std::vector<Payload>& payloads);
    // Threads decodeBlocks() decodes on, the caller's included: 1 to 4 (4, or fewer on a machine
    // with fewer cores, by default).
    void setThreads(int32_t threads);
    int32_t threads() const noexcept { return m_pool->threads(); }
    // The pool's CPU time per thread, for measuring what the pool reaches.
    const WorkerPool& pool() const noexcept { return *m_pool; }
    void* nativeHandle() override { return nullptr; }
    int32_t frameNumber() const override { return m_currentFrame; }

    int32_t width() const noexcept { return m_width; }
    int32_t height() const noexcept { return m_height; }
    int32_t blockCount() const noexcept { return m_cols * m_rows; }
    const uint8_t* image() const noexcept { return m_image; }

private:
    // A decoded tile of decodeBlocks().
    struct Decoded {
        bool ok = false;
        std::vector<uint32_t> pixels;
    };

    Rect tileArea(int32_t t) const noexcept;
    void composePending() noexcept;
    // Tiles whose box was taken when composed are scanned again (the image changed under them).
    void rescanBoxes() noexcept;
    // decodeBlock() with the payload already decoded into decoded when it is set.
    bool place(uint32_t id, const uint8_t* data, size_t size, Rect* rect, Rect* tileRect, Decoded* decoded);

    int32_t m_pending = -1;
    const uint32_t* m_pendingPixels = nullptr; // m_tileBuffer or a decoded tile
    std::vector<uint32_t> m_tileBuffer;
    std::unique_ptr<WorkerPool> m_pool;
    std::vector<TileDecoder> m_workerTiles; // one per pool thread
    std::vector<Decoded> m_decoded;
    Rect m_changedRect;
    int32_t m_blockSize = 0;
    int32_t m_currentFrame = -1;
    std::vector<int32_t> m_blockFrames;
    int32_t m_width = 0, m_height = 0, m_cols = 0, m_rows = 0;
    uint8_t* m_image = nullptr;
    int32_t m_stride = 0;
    bool m_ownImage = false;
    // Per tile: 0 no opaque pixel, 1 all opaque, 2 to be scanned, 3 opaque within m_tileBoxes.
    std::vector<uint8_t> m_blockStates;
    std::vector<Rect> m_tileBoxes;
    uint32_t m_backgroundColors[2] = {0x00CCD1CC, 0x00666B66};
    int32_t m_quality = 2;
    int32_t m_colorBits = 8;
    TileDecoder m_tiles;
};

} // namespace QVCodec
