#pragma once
// QVCodec::ScreenEncoderImpl: codes successive captures of one image: keeps its copy of the last coded
// image, finds the changed tiles under the process-wide compare mode (adapted by default to its
// own output rate), codes each changed tile once into its payload slot and queues it for the
// sender. A frame's changed tiles are found and coded on a small worker pool; each tile's payload
// is the same whatever the thread count. Made by the host's encoder glue per image size; one
// thread at a time.
#include "QVCodec/ScreenEncoder.h"
#include "QVCodec/TileEncoder.h"
#include "QVCodec/TransferQueue.h"
#include "QVCodec/WorkerPool.h"

#include <memory>

namespace QVCodec {

class ScreenEncoderImpl : public ScreenEncoder {
public:
    ScreenEncoderImpl();
    ~ScreenEncoderImpl() override;

    void setOnDemand() override;
    bool setSize(int32_t width, int32_t height) override;
    bool setBlockSize(int32_t size) override;
    void setColorBits(int32_t bits) override;
    void setQuality(bool lossy, int32_t quality) override;
    void getParams(std::vector<uint8_t>& bytes) const override;
    int32_t countChangedBlocks(const uint8_t* pixels, int32_t stride, Rect* rect) override;
    void encodeFrame(const uint8_t* pixels, int32_t stride, const Rect& rect) override;
    void setOpaqueInput(bool opaque) override { m_opaqueInput = opaque; }
    void invalidateOneBlock() override;
    bool nextBlock(uint32_t* id, std::vector<uint8_t>& bytes) override;
    void invalidateAll() override;
    uint64_t frameCounter() const override { return m_frameCounter; }
    int32_t blockCount() const override { return m_cols * m_rows; }
    bool nextChangedBlock(Cursor& cursor) override;
    int32_t encodeBlock(int32_t index, std::vector<uint8_t>& bytes) override;

    // Threads that code one frame's tiles, the caller's included: 1 to 4 (4, or fewer on a
    // machine with fewer cores, by default).
    void setThreads(int32_t threads);
    int32_t threads() const noexcept { return m_pool->threads(); }
    // The pool's CPU time per thread, for measuring what the pool reaches.
    const WorkerPool& pool() const noexcept { return *m_pool; }

    int32_t width() const noexcept { return m_width; }
    int32_t height() const noexcept { return m_height; }
    int32_t quality() const noexcept { return m_quality; }
    int32_t bwBalance() const noexcept { return m_bwBalance; }
    int32_t compareType() const noexcept { return m_compareType; }
    const std::vector<uint8_t>& frame() const noexcept { return m_frame; }
    // The tile's decoded look as the decoder will show it (red, green, blue, alpha), from its
    // stored payload's coding; empty before the tile was coded. For tests.
    std::vector<uint32_t> reconstruction(int32_t index);

    // The steady millisecond clock; tests replace it.
    uint32_t (*clock)() = &steadyMs;
    static uint32_t steadyMs() noexcept;

private:
    Rect tileRect(int32_t index) const noexcept;
    void resizeStore();
    bool isBlockChanged(const uint8_t* pixels, int32_t stride, int32_t index) const noexcept;
    void copyTile(const uint8_t* pixels, int32_t stride, int32_t index) noexcept;
    void updateBalance();
    // One thread's tile coder and its buffers.
    struct Scratch {
        TileEncoder tiles;
        std::vector<uint8_t> work;
        std::vector<uint32_t> reduced;
    };
    // Codes the tile from frame into its store slot (unless on demand); the payload size, or -1
    // when it fits nowhere. Touches only the tile's own area, slot and size: tiles code at once.
    int32_t codeTile(int32_t index, std::vector<uint8_t>* bytes, uint32_t* recon, Scratch& scratch);

    uint32_t m_lastFullCheckMs = 0;
    uint32_t m_lastMediumCheckMs = 0;
    int32_t m_compareType = 4;
    int32_t m_bwBalance = 0;
    uint32_t m_lastEncodeMs = 0;
    int32_t m_blockSize = 32;
    size_t m_slotSize = 16384;
    int32_t m_width = 0, m_height = 0, m_cols = 0, m_rows = 0;
    std::vector<uint8_t> m_frame; // stride 4 * width
    Rect m_lastRect;
    uint64_t m_frameCounter = 0;
    std::vector<int32_t> m_blockSizes;
    std::vector<uint8_t> m_blockStore;
    TransferQueue m_queue;
    int32_t m_quality = 3;
    int32_t m_colorBits = 5;
    bool m_firstFrame = true;
    bool m_onDemand = false;
    bool m_opaqueInput = false; // the input's alpha bytes are read as 255

    std::unique_ptr<WorkerPool> m_pool;
    std::vector<Scratch> m_scratch; // one per pool thread
    std::vector<int32_t> m_candidates, m_results;
};

} // namespace QVCodec
