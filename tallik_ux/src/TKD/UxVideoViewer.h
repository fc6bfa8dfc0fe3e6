#pragma once
// TKD::UxVideoViewer: the conference viewer as the UI last saw it. refresh() (UI thread) copies
// the slot list when its version moved, refreshes every slot texture and the screen-share
// texture, copies the screen-share values, rectangle and cursor shape, and answers whether
// anything the UI shows changed. Textures come from the owner window.
#include "TKD/UxTexture.h"
#include "TKD/UxWindow.h"
#include "TKE/UI/VideoViewer.h"

#include <array>

namespace TKD {

class UxVideoViewer : public TKE::UI::VideoViewer {
public:
    using Ptr = RefObj::Ptr<UxVideoViewer>;

    explicit UxVideoViewer(UxWindow::Ptr owner);
    ~UxVideoViewer() override;

    TKE::UI::Texture::Ptr createTexture() override;
    // Posts the owner's bring-to-front to the main thread.
    void bringToFront() override;
    bool refresh();

    // The snapshot (UI thread).
    const SlotList& slots() const noexcept { return m_snapshot; }
    const ScreenShare& screenShare() const noexcept { return m_shareSnapshot; }
    int64_t announcedSlotId(uint32_t slot) const noexcept { return m_slotIds[slot]; }
    int64_t announcedScreenShareId() const noexcept { return m_shareId; }

private:
    static bool refreshTexture(const TKE::UI::Texture::Ptr& texture, int64_t& announcedId);

    SlotList m_snapshot;
    std::array<int64_t, kMaxSlots> m_slotIds{};
    int64_t m_shareId = 0;
    ScreenShare m_shareSnapshot;
    UxWindow::Ptr m_owner;
};

} // namespace TKD
