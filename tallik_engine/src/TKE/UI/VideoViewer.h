#pragma once
// TKE::UI::VideoViewer: the conference's video as the media side keeps it: a versioned list of at
// most 25 slots (VideoSlot: a texture, its picture's size, the owner's call id) under the list's spin
// lock, the screen-share texture, and under the viewer's spin lock the screen-share size,
// presenter, visible rectangle and remote cursor shape; the queue of remote cursor positions and
// the attached camera preview under locks of their own. No operation holds two of the four.
// Threads: setSlots, onFrames and the presenter and cursor setters on the engine thread,
// onScreenShareImage on the screen-sharing decoder's, readers (the C interface) on the UI thread.
// Textures are made and released outside the slot lock.
#include "RefObj.h"
#include "TKE/UI/CursorShape.h"
#include "TKE/UI/FrameLender.h"
#include "TKE/UI/Texture.h"
#include "TKE/UI/VideoSlot.h"

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace TKE::UI {

class SpinLock {
public:
    void lock() noexcept
    {
        while (m_flag.test_and_set(std::memory_order_acquire)) {}
    }
    void unlock() noexcept { m_flag.clear(std::memory_order_release); }

private:
    std::atomic_flag m_flag = ATOMIC_FLAG_INIT;
};

class VideoViewer : public RefObj {
public:
    using Ptr = RefObj::Ptr<VideoViewer>;
    static constexpr uint32_t kMaxSlots = 25;
    // The local camera's source number.
    static constexpr uint32_t kPreviewSource = 256;
    // What nextCursorPos answers with no position.
    static constexpr int32_t kNoCursorPos = 1000000;
    static constexpr std::chrono::milliseconds kShareDrawTimeout{1000};

    // Whoever shows the local camera's frames (source 256) while attached: a camera preview.
    class PreviewSink : public RefObj {
    public:
        using Ptr = RefObj::Ptr<PreviewSink>;
        virtual void onFrame(const std::shared_ptr<qv::ViE::Frame>& frame, FrameLender& engine) = 0;
    };

    // One decoded shared-screen image: the decoder's pixels (4 bytes each) and the visible part.
    struct ScreenShareImage {
        const uint8_t* pixels = nullptr;
        uint32_t stride = 0;
        uint32_t width = 0;
        uint32_t height = 0;
        std::array<int32_t, 4> visible{};
    };

    // Waits on the hand-off until pred or the timeout (false: timed out). Tests give their own clock.
    using ShareWait = std::function<bool(std::unique_lock<std::mutex>&, std::condition_variable&,
                                         std::chrono::milliseconds, const std::function<bool()>& pred)>;

    VideoViewer();
    ~VideoViewer() override;

    struct SlotList {
        uint32_t version = 0;
        uint32_t count = 0;
        std::array<VideoSlot, kMaxSlots> slots;
    };
    struct ScreenShare {
        uint32_t width = 0;
        uint32_t height = 0;
        uint32_t presenterId = 0;
        std::array<int32_t, 4> visible{};
        CursorShape::Ptr cursorShape;
    };

    // A new texture of the window that shows the viewer.
    virtual Texture::Ptr createTexture() = 0;
    // Shows the viewer's window in front (the interface layer posts it to the main thread).
    virtual void bringToFront() {}

    // The screen-share texture with its hand-off buffer.
    void start();
    // Slot count 0, not alive, every texture unregistered.
    void stop();
    bool alive() const noexcept { return m_alive.load(std::memory_order_acquire); }

    // The owners of the slots in use (at most 25, at most callIds.size()).
    void setSlots(const std::vector<uint32_t>& callIds, uint32_t usedCount);
    // Render frames by source: slots below the count take a copy of the lent frame; source 256
    // goes to the attached preview.
    void onFrames(FrameLender& engine, const std::map<uint32_t, std::shared_ptr<qv::ViE::Frame>>& frames);
    // Lends the image to the UI until it was drawn or kShareDrawTimeout passed; the decoder may
    // reuse the pixels once this returns.
    void onScreenShareImage(const ScreenShareImage& image);
    void clearScreenShare();
    void setPresenter(uint32_t presenterId);
    void setCursorShape(CursorShape::Ptr shape);
    // Takes the caller's positions, gives back the previous ones; reading starts anew.
    void setCursorPositions(std::vector<std::pair<int32_t, int32_t>>& positions);
    // The next queued position; the last one again when all were read; (1000000, 1000000) when none.
    std::pair<int32_t, int32_t> nextCursorPos();
    void setPreview(PreviewSink::Ptr preview);
    PreviewSink::Ptr preview();

    Texture::Ptr screenShareTexture();
    ShareWait shareWait;

    // The interface layer's refresh: when snapshot's version is behind, it takes the count, the
    // version and the slots below the count (textures referenced anew where they differ), and the
    // slots it held above the new count are emptied. True when it changed.
    bool copySlots(SlotList& snapshot);

    // Producer side: replace the slot list (its version moves) and the screen-share values.
    void setSlots(const SlotList& slots)
    {
        m_slotLock.lock();
        m_slots = slots;
        m_slotLock.unlock();
    }
    void setScreenShare(const ScreenShare& share)
    {
        m_shareLock.lock();
        m_share = share;
        m_shareLock.unlock();
    }
    void setScreenShareTexture(Texture::Ptr texture)
    {
        m_shareLock.lock();
        std::swap(m_shareTexture, texture);
        m_shareLock.unlock();
    }

protected:
    std::atomic<bool> m_alive{true};
    SpinLock m_slotLock;
    SlotList m_slots;
    SpinLock m_shareLock;
    ScreenShare m_share;
    Texture::Ptr m_shareTexture; // under m_shareLock

private:
    void emptySlotsFrom(uint32_t first);

    SpinLock m_previewLock;
    PreviewSink::Ptr m_preview;
    SpinLock m_cursorLock;
    std::vector<std::pair<int32_t, int32_t>> m_cursorPositions;
    uint32_t m_cursorRead = 0;
};

} // namespace TKE::UI
