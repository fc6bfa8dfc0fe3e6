/*
 * Connects a UI-side bridge to the display-capture service and stores what comes back. Starting
 * and destroying are posted to the main thread, while monitor and item lists return through UI
 * tasks. Preview textures sit in a vector indexed by monitor and guarded by a spin lock, which is
 * released before textures are created or unregistered.
 */
#include "TKE/UI/DCBridge.h"

#include "CaptureFrame.h"
#include "Log/Log.h"
#include "TKE/Application.h"
#include "TKE/DisplayCaptureService.h"
#include "TKE/UITask/UpdateMonitorsList.h"
#include "TKE/UITask/UpdateSharedItemsList.h"

#include <mutex>

namespace TKE::UI {

bool DCBridge::Preview::scaleFrom(const QVCapture::CaptureFrame& frame) const
{
    if (!texture || !frame.isSound()) return false;
    if (!texture->createImage().scaleFrom(frame.pixels, frame.width, frame.height, frame.stride, frame.opaque))
        return false;
    // Announced only after scaling succeeded, so a rejected image doesn't count as a frame.
    texture->frameArrived();
    return true;
}

DCBridge::DCBridge(UIQueue::Ptr queue, bool selectItemsToShare)
    : m_queue(std::move(queue)), m_selectItemsToShare(selectItemsToShare)
{
    LOG_MA1("TKE::UI::DCBridge[%p]::DCBridge()", static_cast<void*>(this));
}

DCBridge::~DCBridge()
{
    LOG_MA1("TKE::UI::DCBridge[%p]::~DCBridge()", static_cast<void*>(this));
}

namespace {

// Runs fn with a reference of the bridge on the main thread.
void toMain(DCBridge* bridge, std::function<void(DisplayCaptureService&, DCBridge*)> fn)
{
    Application* app = Application::instance();
    if (!app) return;
    // Taken before posting, so the bridge outlives a caller that lets go of it before the task
    // runs. Without an application the request is dropped.
    DCBridge::Ptr self(bridge);
    app->postToMain([self, fn] {
        if (DisplayCaptureService* service = DisplayCaptureService::instance()) fn(*service, self.get());
    });
}

} // namespace

void DCBridge::start()
{
    // The service's entry holds its own reference, so a started bridge lives on until destroy has
    // it removed.
    toMain(this, [](DisplayCaptureService& s, DCBridge* b) { s.addBridge(DCBridge::Ptr(b)); });
}

void DCBridge::destroy()
{
    m_alive = false;
    toMain(this, [](DisplayCaptureService& s, DCBridge* b) { s.removeBridge(b); });
    for (size_t i = 0;; ++i) {
        Preview p;
        {
            // Locks for one slot at a time and copies it, so unregisterPreview runs without the
            // lock. The size is read anew each round.
            std::lock_guard<SpinLock> guard(m_previewLock);
            if (i >= m_previews.size()) break;
            p = m_previews[i];
        }
        if (p) unregisterPreview(p.texture);
    }
}

// Returns the monitor's preview, creating it on first use. If no texture can be made the result is
// empty and a later call tries again.
DCBridge::Preview DCBridge::previewTexture(uint32_t monitor)
{
    {
        std::lock_guard<SpinLock> guard(m_previewLock);
        if (m_previews.size() <= monitor) m_previews.resize(monitor + 1);
        if (m_previews[monitor]) return m_previews[monitor];
    }
    Preview made;
    made.texture = createTexture();
    if (!made.texture) return {};
    made.texture->createImage();
    std::lock_guard<SpinLock> guard(m_previewLock);
    // The lock was free during creation, so size and slot are checked again; a preview stored
    // meanwhile wins over the new one.
    if (m_previews.size() <= monitor) m_previews.resize(monitor + 1);
    if (!m_previews[monitor]) m_previews[monitor] = made;
    return m_previews[monitor];
}

DCBridge::Preview DCBridge::existingPreview(uint32_t monitor)
{
    std::lock_guard<SpinLock> guard(m_previewLock);
    return monitor < m_previews.size() ? m_previews[monitor] : Preview{};
}

void DCBridge::dropPreview(uint32_t monitor)
{
    Preview p;
    {
        std::lock_guard<SpinLock> guard(m_previewLock);
        if (monitor >= m_previews.size() || !m_previews[monitor]) return;
        p = std::move(m_previews[monitor]);
        // The slot is emptied but stays, so the other monitors keep their indexes.
        m_previews[monitor] = Preview{};
    }
    unregisterPreview(p.texture);
}

size_t DCBridge::previewCount()
{
    // Counts slots, empty ones included: a first preview for monitor 2 gives 3.
    std::lock_guard<SpinLock> guard(m_previewLock);
    return m_previews.size();
}

void DCBridge::postMonitors(std::vector<Monitor> monitors)
{
    UITask::UpdateMonitorsList::post(
        UITask::UpdateMonitorsList::Ptr::adopt(new UITask::UpdateMonitorsList(std::move(monitors), this)));
}

void DCBridge::postSharedItems(std::vector<SharedItem> items, int32_t monitor, bool updateSelection)
{
    UITask::UpdateSharedItemsList::post(UITask::UpdateSharedItemsList::Ptr::adopt(
        new UITask::UpdateSharedItemsList(std::move(items), this, monitor, updateSelection)));
}

void DCBridge::setMonitors(std::vector<Monitor> monitors)
{
    // Saved before the swap, because onMonitorsChanged is told the old count.
    const uint32_t previous = static_cast<uint32_t>(m_monitors.size());
    m_monitors.swap(monitors);
    m_monitorCount.store(static_cast<uint32_t>(m_monitors.size()));
    onMonitorsChanged(previous);
}

void DCBridge::setSharedItems(std::vector<SharedItem> items, uint32_t monitor)
{
    // Lists may arrive for a higher monitor first; the ones skipped start out empty.
    if (m_sharedItems.size() <= monitor) m_sharedItems.resize(monitor + 1);
    m_sharedItems[monitor].swap(items);
    onSharedItemsChanged(monitor);
}

size_t DCBridge::sharedItemsCount(uint32_t monitor) const
{
    return monitor < m_sharedItems.size() ? m_sharedItems[monitor].size() : 0;
}

const DCBridge::SharedItem& DCBridge::sharedItem(uint32_t monitor, uint32_t index) const
{
    // Stands in for an index out of range, so the returned reference is valid either way. A
    // reference to a real item lasts until that monitor's list is replaced.
    static const SharedItem none;
    if (monitor >= m_sharedItems.size() || index >= m_sharedItems[monitor].size()) return none;
    return m_sharedItems[monitor][index];
}

} // namespace TKE::UI
