#pragma once
// TKD::UxVideoPreview: a camera preview as a window's UI sees it: its texture comes from the
// window, and refresh (UI thread) announces the texture's new frames and answers whether the
// size or the registered id the UI last read changed.
#include "TKD/UxTexture.h"
#include "TKE/Conf/VideoPreview.h"

#include <cstdint>

namespace TKD {

class UxVideoPreview : public TKE::Conf::VideoPreview {
public:
    using Ptr = RefObj::Ptr<UxVideoPreview>;

    // The window must exist (throws otherwise).
    static Ptr make(uint32_t windowId);

    bool refresh();
    uint32_t reportedWidth() const noexcept { return m_width; }
    uint32_t reportedHeight() const noexcept { return m_height; }
    int64_t reportedTextureId() const noexcept { return m_textureId; }

private:
    explicit UxVideoPreview(UxTexture::Ptr texture);

    UxTexture* m_ux;
    uint32_t m_width = 0;
    uint32_t m_height = 0;
    int64_t m_textureId = 0;
};

} // namespace TKD
