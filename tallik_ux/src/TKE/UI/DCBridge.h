#pragma once
// TKE::UI::DCBridge: one surface on which the user chooses what to share: the monitors with a live
// preview texture each and, per monitor, the shareable items with their selection. Lists arrive
// as tasks posted to the window's UI queue and are changed only on its UI thread; the selected
// monitor, the select-new-windows flag and the monitor count are atomic, since the main thread
// and the capture thread read them; the previews are guarded by the preview spin lock (textures
// are made and unregistered outside it). Reference-counted: the UI, the display-capture service
// and posted tasks hold it. A subclass (the C interface's) supplies the textures and the UI
// callbacks.
#include "RefObj.h"
#include "TKE/UI/Texture.h"
#include "TKE/UI/VideoViewer.h"
#include "TKE/UIQueue.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace QVCapture {
struct CaptureFrame;
} // namespace QVCapture

namespace TKE::UI {

class DCBridge : public RefObj {
public:
    using Ptr = RefObj::Ptr<DCBridge>;

    struct Monitor {
        std::string name;
        int32_t x = 0, y = 0, width = 0, height = 0;
    };
    struct SharedItem {
        std::string title;
        std::string appPath;
        uint32_t id = 0;
        bool selected = false;
    };
    // A monitor's preview: the texture with its ARGB image.
    struct Preview {
        Texture::Ptr texture;
        explicit operator bool() const noexcept { return texture.get() != nullptr; }
        // Capture thread: a quarter of the frame's width and height into the texture, filtered
        // bilinearly (strides checked; the block grows, never shrinks), then a new frame number.
        // False for a frame too small or unsound.
        bool scaleFrom(const QVCapture::CaptureFrame& frame) const;
    };

    DCBridge(UIQueue::Ptr queue, bool selectItemsToShare);
    ~DCBridge() override;

    virtual Texture::Ptr createTexture() = 0;
    virtual void onInfoChanged() {}
    virtual void onMonitorsChanged(uint32_t /*previousCount*/) {}
    virtual void onSharedItemsChanged(uint32_t /*monitor*/) {}
    // Registers with the display-capture service (posted to the main thread).
    virtual void start();
    // Stops UI tasks from touching the bridge, has the service drop it and unregisters the previews.
    virtual void destroy();

    // Capture thread and service.
    Preview previewTexture(uint32_t monitor);
    Preview existingPreview(uint32_t monitor);
    void dropPreview(uint32_t monitor);
    size_t previewCount();
    // Main thread: posts a list to the UI queue as an UpdateMonitorsList or UpdateSharedItemsList
    // task (dropped there once the bridge is destroyed).
    void postMonitors(std::vector<Monitor> monitors);
    void postSharedItems(std::vector<SharedItem> items, int32_t monitor, bool updateSelection);

    // UI thread.
    void setMonitors(std::vector<Monitor> monitors);
    void setSharedItems(std::vector<SharedItem> items, uint32_t monitor);
    const std::vector<Monitor>& monitors() const noexcept { return m_monitors; }
    size_t sharedItemsCount(uint32_t monitor) const;
    // An all-zero record when either index is out of range; valid while that list is unchanged.
    const SharedItem& sharedItem(uint32_t monitor, uint32_t index) const;

    UIQueue* queue() const noexcept { return m_queue.get(); }
    bool isAlive() const noexcept { return m_alive.load(); }
    bool selectItemsToShare() const noexcept { return m_selectItemsToShare; }
    uint32_t monitorCount() const noexcept { return m_monitorCount.load(); }
    int32_t selectedMonitor() const noexcept { return m_selectedMonitor.load(); }
    void selectMonitor(int32_t index) noexcept { m_selectedMonitor.store(index); }
    bool selectNewWindows() const noexcept { return m_selectNewWindows.load() != 0; }
    void setSelectNewWindowsFlag(bool on) noexcept { m_selectNewWindows.store(on ? 1 : 0); }

protected:
    // Unregisters a preview's texture from the UI engine (the C interface's subclass).
    virtual void unregisterPreview(const Texture::Ptr& /*texture*/) {}

private:
    UIQueue::Ptr m_queue;
    std::atomic<bool> m_alive{true};
    const bool m_selectItemsToShare;
    std::vector<Monitor> m_monitors;
    std::atomic<uint32_t> m_monitorCount{0};
    SpinLock m_previewLock;
    std::vector<Preview> m_previews;
    std::vector<std::vector<SharedItem>> m_sharedItems;
    std::atomic<int32_t> m_selectedMonitor{-1};
    std::atomic<int32_t> m_selectNewWindows{0};
};

} // namespace TKE::UI
