#include "TKD/UxDCBridge.h"

#include "Log/Log.h"
#include "TKD/UxWindow.h"

namespace TKD {

UxDCBridge::UxDCBridge(TKE::UIQueue::Ptr queue, uint32_t windowId, const Link& link, bool selectItemsToShare)
    : DCBridge(std::move(queue), selectItemsToShare), m_link(link), m_windowId(windowId)
{}

TKE::UI::Texture::Ptr UxDCBridge::createTexture()
{
    UxWindow::Ptr window = UxWindow::find(m_windowId);
    if (!window) {
        LOG_PNC("TKD:: fail get window #%u", m_windowId);
        return {};
    }
    return TKE::UI::Texture::Ptr(window->createTexture().get());
}

void UxDCBridge::onInfoChanged()
{
    if (m_link.onInfoChanged) m_link.onInfoChanged(refId());
}

void UxDCBridge::onMonitorsChanged(uint32_t)
{
    if (m_link.onMonitorsChanged) m_link.onMonitorsChanged(refId());
}

void UxDCBridge::onSharedItemsChanged(uint32_t monitor)
{
    if (m_link.onSharedItemsChanged) m_link.onSharedItemsChanged(refId(), static_cast<int32_t>(monitor));
}

UxDCBridge::MonitorInfo UxDCBridge::monitorInfo(uint32_t index) const
{
    MonitorInfo info;
    if (index >= monitors().size()) return info;
    const Monitor& m = monitors()[index];
    info.x = m.x;
    info.y = m.y;
    info.width = m.width;
    info.height = m.height;
    info.textureId = index < m_reportedIds.size() ? m_reportedIds[index] : 0;
    info.name = &m.name;
    return info;
}

bool UxDCBridge::refreshPreview()
{
    bool changed = false;
    const size_t n = previewCount();
    if (m_reportedIds.size() < n) m_reportedIds.resize(n, 0);
    for (size_t i = 0; i < n; ++i) {
        Preview p = existingPreview(static_cast<uint32_t>(i));
        if (!p) continue;
        auto* texture = static_cast<UxTexture*>(p.texture.get());
        texture->refresh();
        const int64_t id = texture->textureId();
        if (id != m_reportedIds[i]) {
            m_reportedIds[i] = id;
            changed = true;
        }
    }
    return changed;
}

void UxDCBridge::unregisterPreview(const TKE::UI::Texture::Ptr& texture)
{
    if (texture) static_cast<UxTexture*>(texture.get())->requestUnregister();
}

} // namespace TKD
