#pragma once
// TKE::UI::VideoViewer: the conference's video as the media side keeps it: a versioned list of at
// most 25 slots (a texture and three values each) under the list's spin lock, the screen-share
// texture, and under the viewer's spin lock the screen-share size, presenter, visible rectangle
// and remote cursor shape. Producers change them from their threads; readers copy under the locks.
#include "RefObj.h"
#include "TKE/UI/Texture.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <utility>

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

    struct Slot {
        Texture::Ptr texture;
        std::array<uint32_t, 3> values{};
    };
    struct SlotList {
        uint32_t version = 0;
        uint32_t count = 0;
        std::array<Slot, kMaxSlots> slots;
    };
    struct ScreenShare {
        uint32_t width = 0;
        uint32_t height = 0;
        uint32_t presenterId = 0;
        std::array<int32_t, 4> visible{};
        RefObj::Ptr<RefObj> cursorShape;
    };

    // A new texture of the window that shows the viewer.
    virtual Texture::Ptr createTexture() = 0;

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
    SpinLock m_slotLock;
    SlotList m_slots;
    SpinLock m_shareLock;
    ScreenShare m_share;
    Texture::Ptr m_shareTexture; // under m_shareLock
};

} // namespace TKE::UI
