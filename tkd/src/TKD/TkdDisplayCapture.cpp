/*
 * Wraps one native display-capture bridge for a window and passes its change callbacks on to
 * listeners. create() enters the model in a per-window instance list, and the bridge names it by
 * its place there; the static callbacks turn that index back into a model through byIndex() and
 * then walk its listeners. Monitor data is read from the bridge on each call, while shared items
 * are cached in m_items, filled by __onSharedItemsChanged and read by sharedItemsList(). destroy()
 * unlists the model before the bridge goes, and a null m_handle then marks it as ended.
 */
#include "TKD/TkdDisplayCapture.h"

#include "TKD/Tkd.h"
#include "TKD/UiContext.h"

#include <algorithm>

namespace TKD {

namespace {

struct DisplayCaptureState {
    explicit DisplayCaptureState(UiContext&) {}
    FFIInstances<TkdDisplayCapture> instances;
};

FFIInstances<TkdDisplayCapture>& instancesOf(UiContext& ctx)
{
    return ctx.single<DisplayCaptureState>().instances;
}

} // namespace

TkdDisplayCapture::TkdDisplayCapture(UiContext& ctx, tkd_dcb* handle) : m_ctx(ctx), m_handle(handle) {}

TkdDisplayCapture::~TkdDisplayCapture() = default;

std::shared_ptr<TkdDisplayCapture> TkdDisplayCapture::create(UiContext& ctx, bool selectItems2Share)
{
    FFIInstances<TkdDisplayCapture>& list = instancesOf(ctx);
    tkd_dcb_UxLink link{};
    // The bridge needs its index before the model exists, so the present count is used: with two
    // models listed, the link carries 2. add() below has to give the model that same place, so
    // nothing may be listed in between.
    link.index = list.count();
    link.onInfoChanged = ctx.callables.get<&TkdDisplayCapture::__onInfoChanged>();
    link.onMonitorsChanged = ctx.callables.get<&TkdDisplayCapture::__onMonitorsChanged>();
    link.onSharedItemsChanged = ctx.callables.get<&TkdDisplayCapture::__onSharedItemsChanged>();
    tkd_dcb* handle =
        ctx.csb.dcb_create(ctx.channel.queue(), uint32_t(ctx.windowId()), &link, selectItems2Share ? 1 : 0);
    auto model = std::make_shared<TkdDisplayCapture>(ctx, handle);
    model->m_refId = list.add(model);
    return model;
}

int32_t TkdDisplayCapture::instanceCount(UiContext& ctx)
{
    return instancesOf(ctx).count();
}

// The id is kept on both sides, since destroy() asks the bridge for it and getRefId() answers from
// m_refId.
void TkdDisplayCapture::setRefId(int32_t id)
{
    m_refId = id;
    if (m_handle) m_ctx.csb.dcb_setRefId(m_handle, id);
}

bool TkdDisplayCapture::refreshPreview()
{
    return m_handle && m_ctx.csb.dcb_refreshPreview(m_handle) != 0;
}

// True means only that the bridge was asked; the items reach m_items when __onSharedItemsChanged
// names the monitor.
bool TkdDisplayCapture::requestSharedItems(uint32_t monitor, bool updateSelection)
{
    if (!m_handle) return false;
    m_ctx.csb.dcb_requestSharedItems(m_handle, monitor, updateSelection ? 1 : 0);
    return true;
}

uint32_t TkdDisplayCapture::monitorsCount() const
{
    return m_handle ? m_ctx.csb.dcb_monitorsCount(m_handle) : 0;
}

TkdMonitorInfo TkdDisplayCapture::monitor(uint32_t index) const
{
    if (!m_handle) return {int32_t(index), 0, 0, 0, 0};
    const tkd_dcb_MonitorInfo m = m_ctx.csb.dcb_monitorInfo(m_handle, index);
    return {int32_t(index), m.x, int64_t(m.width), int64_t(m.height), m.textureId};
}

// Each entry keeps its native index after sorting: native monitors at x 1920 and 0 come out with
// indexes 1 and 0. Pass that field, not the place in this vector, to monitor().
std::vector<TkdMonitorInfo> TkdDisplayCapture::monitors(bool sorted) const
{
    std::vector<TkdMonitorInfo> out;
    const uint32_t n = monitorsCount();
    out.reserve(n);
    for (uint32_t i = 0; i < n; ++i) out.push_back(monitor(i));
    if (sorted)
        std::stable_sort(out.begin(), out.end(),
                         [](const TkdMonitorInfo& a, const TkdMonitorInfo& b) { return a.x < b.x; });
    return out;
}

int32_t TkdDisplayCapture::selectedMonitor() const
{
    return m_handle ? m_ctx.csb.dcb_selectedMonitorIndex(m_handle) : -1;
}

void TkdDisplayCapture::selectMonitor(int32_t index)
{
    if (m_handle) m_ctx.csb.dcb_selectMonitor(m_handle, index);
}

std::vector<TkdSharedItemInfo> TkdDisplayCapture::sharedItemsList(int32_t monitor) const
{
    auto it = m_items.find(monitor);
    return it == m_items.end() ? std::vector<TkdSharedItemInfo>{} : it->second.items;
}

void TkdDisplayCapture::toggleItem(uint32_t itemId)
{
    if (m_handle) m_ctx.csb.dcb_togleSharedItem(m_handle, itemId);
}

void TkdDisplayCapture::selectSingleItem(uint32_t itemId)
{
    if (m_handle) m_ctx.csb.dcb_selectSingleItem(m_handle, itemId);
}

void TkdDisplayCapture::selectAllitemsOnMonitor(int32_t monitor)
{
    if (m_handle) m_ctx.csb.dcb_selectAllitemsOnMonitor(m_handle, monitor);
}

bool TkdDisplayCapture::isSelectNewWindows() const
{
    return m_handle && m_ctx.csb.dcb_isSelectNewWindows(m_handle) != 0;
}

void TkdDisplayCapture::setSelectNewWindows(bool on)
{
    if (m_handle) m_ctx.csb.dcb_setSelectNewWindows(m_handle, on ? 1 : 0);
}

void TkdDisplayCapture::destroy()
{
    if (!m_handle) return;
    FFIInstances<TkdDisplayCapture>& list = instancesOf(m_ctx);
    const int32_t ref = m_ctx.csb.dcb_refId(m_handle);
    // The entry is removed only if the bridge's id still leads to this very model, so a stale id
    // can't unlist another one.
    if (ref >= 0 && ref < list.count() && list.tryByRef(ref).get() == this) {
        m_refId = ref;
        list.remove(*this);
    }
    // Has to come before dcb_destroy and the null below, as it still writes the id through
    // m_handle.
    setRefId(-1);
    m_ctx.csb.dcb_destroy(m_handle);
    m_handle = nullptr;
    m_items.clear();
}

std::vector<TkdSharedItemInfo> TkdDisplayCapture::sharedItems(uint32_t monitor) const
{
    std::vector<TkdSharedItemInfo> out;
    if (!m_handle) return out;
    const uint32_t n = m_ctx.csb.dcb_sharedItemsCount(m_handle, monitor);
    out.reserve(n);
    for (uint32_t i = 0; i < n; ++i) {
        const tkd_dcb_SharedItemInfo s = m_ctx.csb.dcb_sharedItem(m_handle, monitor, i);
        out.push_back({Tkd::str(s.name), Tkd::str(s.iconSource), s.itemId, s.selected != 0});
    }
    // QString compares by character code, so "Zebra" comes before "apple"; equal titles keep the
    // bridge's order.
    std::stable_sort(out.begin(), out.end(),
                     [](const TkdSharedItemInfo& a, const TkdSharedItemInfo& b) { return a.title < b.title; });
    return out;
}

std::shared_ptr<TkdDisplayCapture> TkdDisplayCapture::byIndex(UiContext& ctx, int32_t index)
{
    FFIInstances<TkdDisplayCapture>& list = instancesOf(ctx);
    if (auto found = list.tryByRef(index)) return found;
    ctx.log.panic(QString("Bad display capture ref id %1 (have %2)").arg(index).arg(list.count()));
    return nullptr;
}

void TkdDisplayCapture::__onInfoChanged(UiContext& ctx, int32_t index)
{
    if (auto m = byIndex(ctx, index))
        m->m_listeners.forEach([](TkdDisplayCaptureListenerMixin* l) { l->onDCInfoChanged(); });
}

void TkdDisplayCapture::__onMonitorsChanged(UiContext& ctx, int32_t index)
{
    if (auto m = byIndex(ctx, index))
        m->m_listeners.forEach([](TkdDisplayCaptureListenerMixin* l) { l->onDCMonitorsChanged(); });
}

void TkdDisplayCapture::__onSharedItemsChanged(UiContext& ctx, int32_t index, int32_t monitor)
{
    auto m = byIndex(ctx, index);
    if (!m) return;
    // A negative monitor gets an empty list, as the cast would turn -1 into 4294967295. The entry
    // is replaced before the listeners run, so that they read the new items from
    // sharedItemsList().
    m->m_items[monitor] = DisplayInfo{monitor >= 0 ? m->sharedItems(uint32_t(monitor)) : std::vector<TkdSharedItemInfo>{}};
    m->m_listeners.forEach([](TkdDisplayCaptureListenerMixin* l) { l->onDCSharedItemsChanged(); });
}

} // namespace TKD
