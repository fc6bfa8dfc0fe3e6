// Exports of the display-capture bridges: the monitors and shareable items one sharing-choice
// surface shows. Queries read the bridge's lists on the UI thread; choices post to the
// display-capture service on the main thread with a reference of the bridge. A null handle or an
// index out of range is logged and answered with the family's zero value.
#include "tkd_api.h"

#include "Log/Log.h"
#include "TKD/ExportGuard.h"
#include "TKD/Handle.h"
#include "TKD/Text.h"
#include "TKD/UxDCBridge.h"
#include "TKE/Application.h"
#include "TKE/DisplayCaptureService.h"

#include <stdexcept>

using TKD::guarded;
using TKD::UxDCBridge;
using TKE::DisplayCaptureService;

namespace {

// The exports call this inside guarded, so a handle that objectOf rejects is dealt with there. An
// exception that got out of a noexcept export itself would end the process. The text names the
// kind of object the handle should stand for.
UxDCBridge& bridge(tkd_dcb* h)
{
    return TKD::objectOf<UxDCBridge>(h, "display-capture bridge");
}

// Runs op with the service and the bridge on the main thread; the task holds the bridge.
template <class Op>
void toService(UxDCBridge& b, Op op)
{
    // Without an application there is nothing to post to, and the request is dropped with no log
    // line and no sign to the caller.
    TKE::Application* app = TKE::Application::instance();
    if (!app) return;
    // The reference is taken here, on the calling thread, and not inside the task. tkd_dcb_destroy
    // may release the handle's reference before the task runs, and the raw pointer given to op
    // would then point at a freed bridge.
    UxDCBridge::Ptr held(&b);
    app->postToMain([held, op] {
        // The service is looked up when the task runs, not when it is posted, so a service that
        // has gone in the meantime turns the request into nothing. op is a const copy here, so it
        // can't be a mutable lambda.
        if (DisplayCaptureService* service = DisplayCaptureService::instance()) op(*service, held.get());
    });
}

} // namespace

tkd_dcb* tkd_dcb_create(tkd_queue* queue, uint32_t windowId, const tkd_dcb_UxLink* link, int32_t singleItems) noexcept
{
    return TKD::handleOf<tkd_dcb>(guarded<void*>(__func__, [&]() -> void* {
        auto* q = TKD::objectOrNull<TKE::UIQueue>(queue);
        // Thrown before the bridge is built, so there is nothing to free on this path.
        if (!q) throw std::invalid_argument("null UI queue");
        UxDCBridge::Link l;
        // A null link is allowed: l then keeps its default values and the bridge is built with
        // those.
        if (link) {
            l.index = link->index;
            l.onInfoChanged = link->onInfoChanged;
            l.onMonitorsChanged = link->onMonitorsChanged;
            l.onSharedItemsChanged = link->onSharedItemsChanged;
        }
        auto* b = new UxDCBridge(TKE::UIQueue::Ptr(q), windowId, l, singleItems != 0);
        // The bridge is started before the caller has its handle, so a link callback has to cope
        // with coming before tkd_dcb_setRefId was called.
        b->start();
        return b;
    }));
}

// Shuts the bridge down first and gives up the handle's reference last, because release() may free
// the object. Tasks posted by toService hold references of their own, so the bridge can outlive
// this call, but the handle must not be used again.
void tkd_dcb_destroy(tkd_dcb* h) noexcept
{
    guarded<void>(__func__, [&] {
        UxDCBridge& b = bridge(h);
        b.destroy();
        b.release();
    });
}

int32_t tkd_dcb_refId(tkd_dcb* h) noexcept
{
    return guarded<int32_t>(__func__, [&] { return bridge(h).refId(); });
}

void tkd_dcb_setRefId(tkd_dcb* h, int32_t refId) noexcept
{
    guarded<void>(__func__, [&] { bridge(h).setRefId(refId); });
}

uint32_t tkd_dcb_monitorsCount(tkd_dcb* h) noexcept
{
    return guarded<uint32_t>(__func__, [&] { return static_cast<uint32_t>(bridge(h).monitors().size()); });
}

tkd_dcb_MonitorInfo tkd_dcb_monitorInfo(tkd_dcb* h, uint32_t monitor) noexcept
{
    return guarded<tkd_dcb_MonitorInfo>(__func__, [&] {
        const UxDCBridge::MonitorInfo m = bridge(h).monitorInfo(monitor);
        // A missing name is the sign that the bridge has no such monitor. With two monitors,
        // indexes 0 and 1 give records, while 2 is logged as "monitor 2 of 2" and answered with an
        // empty record. The check also has to come before *m.name is read below.
        if (!m.name) {
            LOG_PNC("TKD:: monitor %u of %u asked for", monitor, static_cast<unsigned>(bridge(h).monitors().size()));
            return tkd_dcb_MonitorInfo{};
        }
        return tkd_dcb_MonitorInfo{
            m.x, m.y, static_cast<uint32_t>(m.width), static_cast<uint32_t>(m.height), m.textureId, TKD::view(*m.name)};
    });
}

int32_t tkd_dcb_refreshPreview(tkd_dcb* h) noexcept
{
    return guarded<int32_t>(__func__, [&] { return bridge(h).refreshPreview() ? 1 : 0; });
}

// Takes no handle, since the mode belongs to the service and not to one bridge. It asks the
// service directly on the calling thread, and a missing service reads as 0, the same as the mode
// being off.
int32_t tkd_dcb_isSISMode() noexcept
{
    return guarded<int32_t>(__func__, [] {
        const DisplayCaptureService* service = DisplayCaptureService::instance();
        return service && service->isSISMode() ? 1 : 0;
    });
}

// Posts the request and returns nothing; the monitors are read afterwards through
// tkd_dcb_monitorsCount and tkd_dcb_monitorInfo.
void tkd_dcb_requestMonitors(tkd_dcb* h) noexcept
{
    guarded<void>(__func__,
                  [&] { toService(bridge(h), [](DisplayCaptureService& s, UxDCBridge* b) { s.requestMonitors(b); }); });
}

// Any nonzero again becomes true and reaches the service as its updateSelection argument. Both
// values are copied into the task, since this call's arguments are gone when it runs.
void tkd_dcb_requestSharedItems(tkd_dcb* h, uint32_t monitor, int32_t again) noexcept
{
    guarded<void>(__func__, [&] {
        const bool updateSelection = again != 0;
        toService(bridge(h), [monitor, updateSelection](DisplayCaptureService& s, UxDCBridge* b) {
            s.requestSharedItems(static_cast<int32_t>(monitor), updateSelection, b);
        });
    });
}

uint32_t tkd_dcb_sharedItemsCount(tkd_dcb* h, uint32_t monitor) noexcept
{
    return guarded<uint32_t>(__func__, [&] { return static_cast<uint32_t>(bridge(h).sharedItemsCount(monitor)); });
}

tkd_dcb_SharedItemInfo tkd_dcb_sharedItem(tkd_dcb* h, uint32_t monitor, uint32_t item) noexcept
{
    return guarded<tkd_dcb_SharedItemInfo>(__func__, [&] {
        UxDCBridge& b = bridge(h);
        // The bound is checked before sharedItem() is called, because that returns a reference and
        // has no way to say "none". With three items, 0 to 2 pass and 3 is logged; a count of zero
        // lets no item through.
        if (item >= b.sharedItemsCount(monitor)) {
            LOG_PNC("TKD:: shared item %u of monitor %u asked for", item, monitor);
            return tkd_dcb_SharedItemInfo{};
        }
        const TKE::UI::DCBridge::SharedItem& s = b.sharedItem(monitor, item);
        return tkd_dcb_SharedItemInfo{TKD::view(s.title), TKD::view(s.appPath), s.id, s.selected ? 1 : 0};
    });
}

// Goes straight to the bridge on the calling thread, unlike the item choices below, which are
// posted to the service.
void tkd_dcb_selectMonitor(tkd_dcb* h, int32_t monitor) noexcept
{
    guarded<void>(__func__, [&] { bridge(h).selectMonitor(monitor); });
}

int32_t tkd_dcb_selectedMonitorIndex(tkd_dcb* h) noexcept
{
    return guarded<int32_t>(__func__, [&] { return bridge(h).selectedMonitor(); });
}

void tkd_dcb_selectAllitemsOnMonitor(tkd_dcb* h, int32_t monitor) noexcept
{
    guarded<void>(__func__, [&] {
        toService(bridge(h),
                  [monitor](DisplayCaptureService& s, UxDCBridge* b) { s.selectAllItemsOnMonitor(monitor, b); });
    });
}

// Takes an item id, not a position in the list. The id is not checked against the bridge's list
// here but handed to the service as it is.
void tkd_dcb_selectSingleItem(tkd_dcb* h, uint32_t itemId) noexcept
{
    guarded<void>(__func__, [&] {
        toService(bridge(h), [itemId](DisplayCaptureService& s, UxDCBridge* b) { s.selectSingleItem(itemId, b); });
    });
}

void tkd_dcb_togleSharedItem(tkd_dcb* h, uint32_t itemId) noexcept
{
    guarded<void>(__func__, [&] {
        toService(bridge(h), [itemId](DisplayCaptureService& s, UxDCBridge* b) { s.toggleItem(itemId, b); });
    });
}

int32_t tkd_dcb_isSelectNewWindows(tkd_dcb* h) noexcept
{
    return guarded<int32_t>(__func__, [&] { return bridge(h).selectNewWindows() ? 1 : 0; });
}

void tkd_dcb_setSelectNewWindows(tkd_dcb* h, int32_t on) noexcept
{
    guarded<void>(__func__, [&] {
        UxDCBridge& b = bridge(h);
        const bool set = on != 0;
        // The bridge's own flag is set at once and the service is told later on the main thread.
        // The flag therefore changes even when toService drops the request because no application
        // exists.
        b.setSelectNewWindowsFlag(set);
        toService(b, [set](DisplayCaptureService& s, UxDCBridge* held) { s.setSelectNewWindows(set, held); });
    });
}
