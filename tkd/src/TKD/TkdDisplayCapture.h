#pragma once
// TKD::TkdDisplayCapture: the UI's model of one display-capture bridge: the monitors that can be
// shared with their preview textures, the shareable items of each monitor (sorted by title) and
// the user's selection. Its place in the window's instance list is the index the bridge names in
// every callback; a stale index is logged and dropped. After destroy every operation gives its
// empty result. Thread: its UI thread.
#include "TKD/FFIInstances.h"
#include "TKD/TkdOrderedSet.h"
#include "tkd_api.h"

#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace TKD {

class UiContext;

struct TkdMonitorInfo {
    int32_t index = 0; // position in the native list
    int32_t x = 0;
    int64_t width = 0;
    int64_t height = 0;
    int64_t textureId = 0; // 0 until the preview texture is registered
    bool operator==(const TkdMonitorInfo&) const = default;
};

struct TkdSharedItemInfo {
    QString title;
    QString appPath; // where the screens fetch the application's icon
    uint32_t itemId = 0;
    bool selected = false;
    bool operator==(const TkdSharedItemInfo&) const = default;
};

// The shareable items of one monitor, as last reported.
struct DisplayInfo {
    std::vector<TkdSharedItemInfo> items;
};

class TkdDisplayCaptureListenerMixin {
public:
    virtual ~TkdDisplayCaptureListenerMixin() = default;
    virtual void onDCInfoChanged() {}
    virtual void onDCMonitorsChanged() {}
    virtual void onDCSharedItemsChanged() {}
};

class TkdDisplayCapture {
public:
    TkdDisplayCapture(UiContext& ctx, tkd_dcb* handle);
    ~TkdDisplayCapture();
    TkdDisplayCapture(const TkdDisplayCapture&) = delete;
    TkdDisplayCapture& operator=(const TkdDisplayCapture&) = delete;

    // A new bridge for the window; with selectItems2Share the user picks single windows.
    static std::shared_ptr<TkdDisplayCapture> create(UiContext& ctx, bool selectItems2Share = false);
    static int32_t instanceCount(UiContext& ctx);

    tkd_dcb* handle() const { return m_handle; }
    void addListener(TkdDisplayCaptureListenerMixin* l) { m_listeners.add(l); }
    void delListener(TkdDisplayCaptureListenerMixin* l) { m_listeners.remove(l); }

    bool refreshPreview();
    bool requestSharedItems(uint32_t monitor, bool updateSelection);
    uint32_t monitorsCount() const;
    // Left to right (by x) unless sorted is false: then in the native order.
    std::vector<TkdMonitorInfo> monitors(bool sorted = true) const;
    TkdMonitorInfo monitor(uint32_t index) const;
    int32_t selectedMonitor() const;
    void selectMonitor(int32_t index);
    std::vector<TkdSharedItemInfo> sharedItemsList(int32_t monitor) const;
    void toggleItem(uint32_t itemId);
    void selectSingleItem(uint32_t itemId);
    void selectAllitemsOnMonitor(int32_t monitor);
    bool isSelectNewWindows() const;
    void setSelectNewWindows(bool on);
    void destroy();

    int32_t getRefId() const { return m_refId; }
    void setRefId(int32_t id);

    static void __onInfoChanged(UiContext& ctx, int32_t index);
    static void __onMonitorsChanged(UiContext& ctx, int32_t index);
    static void __onSharedItemsChanged(UiContext& ctx, int32_t index, int32_t monitor);

private:
    static std::shared_ptr<TkdDisplayCapture> byIndex(UiContext& ctx, int32_t index);
    std::vector<TkdSharedItemInfo> sharedItems(uint32_t monitor) const;

    UiContext& m_ctx;
    tkd_dcb* m_handle;
    int32_t m_refId = -1;
    TkdOrderedSet<TkdDisplayCaptureListenerMixin*> m_listeners;
    std::map<int32_t, DisplayInfo> m_items;
};

} // namespace TKD
