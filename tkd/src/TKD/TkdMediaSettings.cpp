/*
 * Wraps one native media-settings bridge per object and routes its change reports back to that
 * object. create() gives the bridge an index into the context's instance list; the bridge later
 * passes the index to __onStateChanged, which finds the object and tells its listeners. Other
 * methods forward to the bridge through the handle. Once destroy() has cleared the handle, getters
 * answer defaults and setters do nothing. The instance list and the last effect are shared by the
 * objects of one context.
 */
#include "TKD/TkdMediaSettings.h"

#include "TKD/FFIInstances.h"
#include "TKD/UiContext.h"

namespace TKD {

namespace {

struct MediaSettingsState {
    explicit MediaSettingsState(UiContext&) {}
    FFIInstances<TkdMediaSettings> instances;
    QString lastEffect = "blur";
};

// Formats a pointer in base 16 for the log: address 255 gives "0xff".
QString addr(const void* p)
{
    return QString("0x%1").arg(reinterpret_cast<quintptr>(p), 0, 16);
}

} // namespace

std::shared_ptr<TkdMediaSettings> TkdMediaSettings::create(UiContext& ctx)
{
    FFIInstances<TkdMediaSettings>& list = ctx.single<MediaSettingsState>().instances;
    tkd_msb_UxLink link{};
    // Read before add(), so the count does not include the new object: with two in the list, the
    // new one gets index 2.
    link.index = list.count();
    link.onStateChanged = ctx.callables.get<&TkdMediaSettings::__onStateChanged>();
    auto settings = std::make_shared<TkdMediaSettings>(ctx, ctx.csb.msb_create(ctx.channel.queue(), &link));
    // When the native side gives no bridge, the caller still gets an object, not a null pointer.
    // It stays out of the list and answers defaults.
    if (settings->m_handle) list.add(settings);
    return settings;
}

void TkdMediaSettings::destroyAllInstances(UiContext& ctx)
{
    FFIInstances<TkdMediaSettings>& list = ctx.single<MediaSettingsState>().instances;
    // Takes index 0 each time, because destroy() removes the object and stepping an index would
    // skip entries. The shared pointer keeps the object alive until its destroy() has returned.
    while (std::shared_ptr<TkdMediaSettings> first = list.tryByRef(0)) {
        const int32_t before = list.count();
        first->destroy();
        // An object left in the list has no handle any more, so its next destroy() would return at
        // once and the loop would never end.
        if (list.count() == before) break; // its bridge lost its index: it cannot leave the list
    }
}

// The index is stored in the bridge, not in this object, so it can be read only while the bridge
// exists; -1 means there is none.
int TkdMediaSettings::getRefId() const
{
    return m_handle ? m_ctx.csb.msb_getRefId(m_handle) : -1;
}

void TkdMediaSettings::setRefId(int id)
{
    if (m_handle) m_ctx.csb.msb_setRefId(m_handle, id);
}

void TkdMediaSettings::refreshDevices()
{
    if (m_handle) m_ctx.csb.msb_refresh(m_handle);
}

uint32_t TkdMediaSettings::devicesCount(TkdMediaDeviceType type)
{
    if (!m_handle) return 0;
    switch (type) {
    case TkdMediaDeviceType::audioInput: return m_ctx.csb.msb_audioInDevicesCount(m_handle);
    case TkdMediaDeviceType::audioOutput: return m_ctx.csb.msb_audioOutDevicesCount(m_handle);
    case TkdMediaDeviceType::videoInput: break;
    }
    // The camera case leaves the switch and ends here, so the function returns a value on each
    // path.
    return m_ctx.csb.msb_videoInDevicesCount(m_handle);
}

std::vector<TkdMediaDeviceInfo> TkdMediaSettings::devicesList(TkdMediaDeviceType type)
{
    std::vector<TkdMediaDeviceInfo> out;
    // The count is 0 without a bridge, so the loop body never runs with a null handle.
    const uint32_t n = devicesCount(type);
    for (uint32_t i = 0; i < n; ++i) {
        tkd_msb_DeviceInfo d{};
        if (type == TkdMediaDeviceType::audioInput)
            d = m_ctx.csb.msb_audioInDevice(m_handle, i);
        else if (type == TkdMediaDeviceType::audioOutput)
            d = m_ctx.csb.msb_audioOutDevice(m_handle, i);
        else
            d = m_ctx.csb.msb_videoInDevice(m_handle, i);
        out.push_back({Tkd::str(d.id), Tkd::str(d.name)});
    }
    return out;
}

TkdMediaDeviceInfo TkdMediaSettings::currentDevice(TkdMediaDeviceType type)
{
    if (!m_handle) return TkdMediaDeviceInfo::dummy();
    switch (type) {
    case TkdMediaDeviceType::audioInput:
        return {Tkd::str(m_ctx.csb.msb_currentAudioInDeviceId(m_handle)),
                Tkd::str(m_ctx.csb.msb_currentAudioInDeviceName(m_handle))};
    case TkdMediaDeviceType::audioOutput:
        return {Tkd::str(m_ctx.csb.msb_currentAudioOutDeviceId(m_handle)),
                Tkd::str(m_ctx.csb.msb_currentAudioOutDeviceName(m_handle))};
    case TkdMediaDeviceType::videoInput: break;
    }
    return {Tkd::str(m_ctx.csb.msb_currentVideoInDeviceId(m_handle)),
            Tkd::str(m_ctx.csb.msb_currentVideoInDeviceName(m_handle))};
}

void TkdMediaSettings::selectDevice(TkdMediaDeviceType type, const QString& id)
{
    if (!m_handle) return;
    if (type == TkdMediaDeviceType::audioInput)
        m_ctx.csb.msb_selectAudioInDevice(m_handle, m_ctx.tkd.tmpStr1(id));
    else if (type == TkdMediaDeviceType::audioOutput)
        m_ctx.csb.msb_selectAudioOutDevice(m_handle, m_ctx.tkd.tmpStr1(id));
    else
        m_ctx.csb.msb_selectVideoInDevice(m_handle, m_ctx.tkd.tmpStr1(id));
}

// A result of 0 can also mean that there is no bridge.
int32_t TkdMediaSettings::inDeviceVolume()
{
    return m_handle ? m_ctx.csb.msb_inDeviceVolume(m_handle) : 0;
}
int32_t TkdMediaSettings::outDeviceVolume()
{
    return m_handle ? m_ctx.csb.msb_outDeviceVolume(m_handle) : 0;
}

void TkdMediaSettings::setInDeviceVolume(int32_t percent)
{
    if (m_handle) m_ctx.csb.msb_setInDeviceVolume(m_handle, percent);
}

void TkdMediaSettings::setOutDeviceVolume(int32_t percent)
{
    if (m_handle) m_ctx.csb.msb_setOutDeviceVolume(m_handle, percent);
}

bool TkdMediaSettings::noiseReduction()
{
    return m_handle && m_ctx.csb.msb_noiseReduction(m_handle) != 0;
}

void TkdMediaSettings::setNoiseReduction(bool on)
{
    if (m_handle) m_ctx.csb.msb_setNoiseReduction(m_handle, on ? 1 : 0);
}

bool TkdMediaSettings::isAutomaticAdjustLevelOn()
{
    return m_handle && m_ctx.csb.msb_isAutomaticAdjustLevelOn(m_handle) != 0;
}

void TkdMediaSettings::setAutomaticAdjustLevel(bool on)
{
    if (m_handle) m_ctx.csb.msb_setAutomaticAdjustLevel(m_handle, on ? 1 : 0);
}

QString TkdMediaSettings::currentVirtualBackgroundEffect()
{
    return m_handle ? Tkd::str(m_ctx.csb.msb_currentVirtualBackgroundEffect(m_handle)) : QString();
}

void TkdMediaSettings::selectVirtualBackgroundEffect(const QString& name)
{
    if (m_handle) m_ctx.csb.msb_selectVirtualBackgroundEffect(m_handle, m_ctx.tkd.tmpStr1(name));
}

// This query also has an effect: it stores what it sees. If "beach" is found on here, turning the
// background off and on again selects "beach". Seeing "none" or an empty text leaves the stored
// effect as it was.
bool TkdMediaSettings::isVirtualBackgroundOn()
{
    const QString effect = currentVirtualBackgroundEffect();
    if (effect.isEmpty() || effect == "none") return false;
    m_ctx.single<MediaSettingsState>().lastEffect = effect;
    return true;
}

// The stored effect belongs to the context, so one object can turn on an effect that was seen
// through another.
void TkdMediaSettings::turnVirtualBackground(bool on)
{
    selectVirtualBackgroundEffect(on ? m_ctx.single<MediaSettingsState>().lastEffect : QString("none"));
}

void TkdMediaSettings::destroy()
{
    if (!m_handle) return;
    m_ctx.log.debug("Destroy msb " + addr(m_handle));
    // Must come before msb_destroy: the list finds the object by the index kept in the bridge. The
    // handle is cleared last, which makes a second destroy() return at the top.
    m_ctx.single<MediaSettingsState>().instances.remove(*this);
    m_ctx.csb.msb_destroy(m_handle);
    m_handle = nullptr;
}

void TkdMediaSettings::__onStateChanged(UiContext& ctx, int32_t index)
{
    FFIInstances<TkdMediaSettings>& list = ctx.single<MediaSettingsState>().instances;
    std::shared_ptr<TkdMediaSettings> self = list.tryByRef(index);
    // An index without an object is logged and the report dropped, as there is nobody to tell.
    if (!self) {
        ctx.log.panic(QString("Bad ref id %1 (have %2 of MediaSettings").arg(index).arg(list.count()));
        return;
    }
    // Listeners are plain pointers that this class does not own, so a listener has to call
    // delListener before it is deleted.
    self->m_listeners.forEach([](TkdMediaSettingsListenerMixin* l) { l->onMSStateChanged(); });
}

} // namespace TKD
