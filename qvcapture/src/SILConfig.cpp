#include "SILConfig.h"

#include "Log/Log.h"
#include "QVDesktopCapture.h"

namespace QVCapture {

SILConfig::SILConfig(QVDesktopCapture* capture, bool isMain)
    : m_capture(capture), m_captureLock(capture->captureLock()), m_isMain(isMain)
{
    LOG_MA1("SILConfig::SILConfig(%p)", static_cast<void*>(this));
    if (!m_isMain) m_capture->addRef();
}

SILConfig::~SILConfig()
{
    LOG_MA1("SILConfig::~SILConfig(%p)", static_cast<void*>(this));
    if (!m_isMain) {
        m_capture->removeConfig(this);
        m_capture->release();
    }
}

int32_t SILConfig::getItemState(uint32_t id) const
{
    auto it = m_states.find(id);
    if (it == m_states.end()) {
        LOG_PNC("SILConfig::getItemState(%u) - item not found", id);
        return defaultState();
    }
    return it->second.state;
}

void SILConfig::setItemState(uint32_t id, int32_t state)
{
    auto it = m_states.find(id);
    if (it == m_states.end()) {
        LOG_PNC("SILConfig::setItemState(%u) - item not found", id);
        return;
    }
    it->second.state = state;
}

bool SILConfig::isItemSelected(uint32_t id) const
{
    auto it = m_states.find(id);
    return it == m_states.end() ? selectNewWindows : it->second.state == Shared;
}

void SILConfig::selectAll()
{
    for (auto& e : m_states) e.second.state = Shared;
}

void SILConfig::assign(const SILConfig& other)
{
    if (&other == this) return;
    m_states = other.m_states;
    m_monitorIndex = other.m_monitorIndex;
    m_monitor = other.m_monitor;
    wholeScreen = other.wholeScreen;
    selectNewWindows = other.selectNewWindows;
}

void SILConfig::itemAdded(Item* item)
{
    auto it = m_states.find(item->id);
    if (it != m_states.end()) {
        it->second.item = item;
        return;
    }
    Entry e{item, item->kind == SharedItemsList::kWindow ? defaultState() : 0};
    if (item->parent) {
        // A parent without an entry counts with the default state.
        const int32_t parentState = getItemState(item->parent->id);
        if (parentState == NotShared || parentState == Shared) e.state = parentState;
    }
    m_states[item->id] = e;
}

void SILConfig::itemRemoved(Item* item)
{
    auto it = m_states.find(item->id);
    if (it != m_states.end() && it->second.item == item) m_states.erase(it);
}

void SILConfig::updateGroupState(Item* application)
{
    auto common = [](int32_t acc, int32_t s) { return acc < 0 ? s : (acc == s ? acc : int32_t(Mixed)); };
    int32_t appState = -1;
    for (Item* process : application->children) {
        int32_t ps = -1;
        for (Item* w : process->children) ps = common(ps, getItemState(w->id));
        if (ps < 0) ps = defaultState();
        setItemState(process->id, ps);
        appState = common(appState, ps);
    }
    setItemState(application->id, appState < 0 ? defaultState() : appState);
}

void SILConfig::setState(uint32_t id, bool selected)
{
    const int32_t value = selected ? Shared : NotShared;
    auto it = m_states.find(id);
    if (it == m_states.end() || !it->second.item) {
        LOG_PNC("SILConfig::setState(%u, %u) - item not found!", id, selected ? 1u : 0u);
        return;
    }
    Item* item = it->second.item;
    it->second.state = value;
    if (item->kind == SharedItemsList::kWindow) {
        if (item->parent && item->parent->parent) updateGroupState(item->parent->parent);
    } else if (item->kind == SharedItemsList::kProcess) {
        for (Item* w : item->children) setItemState(w->id, value);
        if (item->parent) updateGroupState(item->parent);
    } else {
        for (Item* p : item->children) {
            setItemState(p->id, value);
            for (Item* w : p->children) setItemState(w->id, value);
        }
    }
}

bool SILConfig::isProcessShared(uint32_t processId) const
{
    for (const auto& p : m_capture->sharedItems()->current().processes) {
        if (p->processId != processId) continue;
        auto it = m_states.find(p->id);
        if (it != m_states.end() && (it->second.state == NotShared || it->second.state == Shared))
            return it->second.state == Shared;
        break;
    }
    return selectNewWindows;
}

bool SILConfig::refreshMonitor()
{
    const auto& list = m_capture->monitors()->monitors();
    const int32_t n = static_cast<int32_t>(list.size());
    if (m_monitorIndex >= 0 && m_monitorIndex < n) {
        m_monitor = list[m_monitorIndex];
        return true;
    }
    if (n == 0) return false;
    m_monitorIndex = 0;
    m_monitor = list[0];
    return true;
}

int32_t SILConfig::setMonitor(int32_t index)
{
    std::lock_guard<std::recursive_mutex> guard(m_captureLock);
    m_capture->monitors()->refresh();
    m_monitorIndex = index < 0 ? 0 : index;
    refreshMonitor();
    if (m_isMain) m_capture->setCursorArea(m_monitor);
    return m_monitorIndex;
}

int32_t SILConfig::getMonitor()
{
    std::lock_guard<std::recursive_mutex> guard(m_captureLock);
    refreshMonitor();
    return m_monitorIndex;
}

uint32_t SILConfig::getDpi() const
{
    return m_capture->scaleTo96Dpi() ? m_monitor.dpiX : 96;
}

} // namespace QVCapture
