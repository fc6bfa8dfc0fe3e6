/*
 * Ties native reference counts to the lifetime of UI models: a registration pairs a handle with a
 * weak pointer, and a timed doGC() sweeps out the pairs whose model has expired and releases their
 * handles.
 */
#include "TKD/TkdGC.h"

#include "TKD/UiContext.h"

namespace TKD {

void TkdGC::init()
{
    if (m_timer) return;
    m_timer = m_ctx.scheduler().every(kPeriodMs, [this] { m_ctx.guard("GC", [this] { doGC(); }); });
}

// With addRef false the entry takes over a reference the caller already has, because the sweep
// releases one in either case.
void TkdGC::addContactHandle(tkd_zaz_cnt* handle, std::weak_ptr<const void> model, bool addRef)
{
    if (!handle) {
        m_ctx.log.debug("GC.addContact ignore invalid contact");
        return;
    }
    if (addRef) m_ctx.zaz.cnt_addRef(handle);
    m_contacts.push_back({handle, std::move(model)});
}

void TkdGC::addMessageHandle(tkd_zaz_msg* handle, std::weak_ptr<const void> model)
{
    if (!handle) return;
    m_ctx.zaz.msg_addRef(handle);
    m_messages.push_back({handle, std::move(model)});
}

template <class H, class Release>
void TkdGC::sweep(std::vector<Watcher<H>>& list, Release release)
{
    size_t i = 0;
    while (i < list.size()) {
        if (!list[i].model.expired()) {
            ++i;
            continue;
        }
        H* handle = list[i].handle;
        // The last entry fills the gap, so i stays put to test it next; the list's order is not
        // kept.
        list[i] = list.back();
        list.pop_back();
        release(handle);
    }
}

void TkdGC::doGC()
{
    sweep(m_contacts, [this](tkd_zaz_cnt* h) { m_ctx.zaz.cnt_release(h); });
    sweep(m_messages, [this](tkd_zaz_msg* h) {
        m_ctx.log.debug(QString("GC release unused message 0x%1").arg(reinterpret_cast<quintptr>(h), 0, 16));
        m_ctx.zaz.msg_release(h);
    });
    // The count is logged on the first pass and then on every 101st, about 505 s apart.
    if (m_reportCountdown > 0) {
        --m_reportCountdown;
        return;
    }
    m_ctx.log.debug(QString("Remain %1 active contacts objects").arg(m_contacts.size()));
    m_reportCountdown = 100;
}

std::vector<tkd_zaz_cnt*> TkdGC::contactHandles() const
{
    std::vector<tkd_zaz_cnt*> out;
    for (const ContactWatcher& w : m_contacts) out.push_back(w.handle);
    return out;
}

} // namespace TKD
