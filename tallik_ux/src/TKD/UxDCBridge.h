#pragma once
// TKD::UxDCBridge: the display-capture bridge as the C interface holds it: the UI's link (its
// instance index and three callbacks), the window whose textures the previews are, and the texture
// ids last reported to the UI. Callbacks run on the window's UI thread (the bridge's tasks arrive
// through its queue); refreshPreview runs there too.
#include "TKD/UxTexture.h"
#include "TKE/UI/DCBridge.h"

#include <cstdint>
#include <string>
#include <vector>

namespace TKD {

class UxDCBridge : public TKE::UI::DCBridge {
public:
    using Ptr = RefObj::Ptr<UxDCBridge>;

    // The link the UI gives at creation; absent callbacks are skipped.
    struct Link {
        int64_t index = -1;
        void (*onInfoChanged)(int32_t index) = nullptr;
        void (*onMonitorsChanged)(int32_t index) = nullptr;
        void (*onSharedItemsChanged)(int32_t index, int32_t monitor) = nullptr;
    };
    // One monitor for the UI; the name stays valid while the monitor list is unchanged.
    struct MonitorInfo {
        int32_t x = 0, y = 0, width = 0, height = 0;
        int64_t textureId = 0;
        const std::string* name = nullptr;
    };

    UxDCBridge(TKE::UIQueue::Ptr queue, uint32_t windowId, const Link& link, bool selectItemsToShare);

    TKE::UI::Texture::Ptr createTexture() override;
    void onInfoChanged() override;
    void onMonitorsChanged(uint32_t previousCount) override;
    void onSharedItemsChanged(uint32_t monitor) override;

    int32_t refId() const noexcept { return static_cast<int32_t>(m_link.index); }
    void setRefId(int32_t index) noexcept { m_link.index = index; }
    // index below the monitor count.
    MonitorInfo monitorInfo(uint32_t index) const;
    // Refreshes every preview texture (registration and frame announcements go to the main thread)
    // and tells whether a registered id differs from the one last reported.
    bool refreshPreview();

protected:
    void unregisterPreview(const TKE::UI::Texture::Ptr& texture) override;

private:
    Link m_link;
    const uint32_t m_windowId;
    std::vector<int64_t> m_reportedIds;
};

} // namespace TKD
