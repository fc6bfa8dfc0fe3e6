#pragma once
// QVCapture::SILConfig: what one consumer of the capture shares: the monitor (index and a copy of its
// record), whole screen or selected items, whether unknown items count as shared, and a state per
// item: 0 not set yet, 1 not shared, 2 mixed group, 3 shared (a selection is stored as
// selected * 2 + 1). Reference-counted; a configuration other than the front's main one holds the
// front and leaves its list when destroyed. setMonitor and getMonitor take the front's capture
// lock; the other calls expect it held by the caller when a grab may run at the same time.
#include "MonitorsList.h"
#include "RefObj.h"
#include "SharedItemsList.h"

#include <cstdint>
#include <map>
#include <mutex>

namespace QVCapture {

class QVDesktopCapture;

class SILConfig : public RefObj {
public:
    using Item = SharedItemsList::Item;
    enum ItemState : int32_t { NotSet = 0, NotShared = 1, Mixed = 2, Shared = 3 };
    struct Entry {
        Item* item = nullptr;
        int32_t state = NotSet;
    };

    SILConfig(QVDesktopCapture* capture, bool isMain);
    ~SILConfig() override;

    int32_t getItemState(uint32_t id) const;
    void setItemState(uint32_t id, int32_t state);
    void setState(uint32_t id, bool selected);
    bool isItemSelected(uint32_t id) const;
    void selectAll();
    void assign(const SILConfig& other);
    int32_t setMonitor(int32_t index);
    int32_t getMonitor();
    bool refreshMonitor();
    uint32_t getDpi() const;
    bool isProcessShared(uint32_t processId) const;
    void itemAdded(Item* item);
    void itemRemoved(Item* item);
    void updateGroupState(Item* application);
    void clear() { m_states.clear(); }

    int32_t defaultState() const noexcept { return selectNewWindows ? Shared : NotShared; }
    const MonitorsList::Monitor& monitor() const noexcept { return m_monitor; }
    int32_t monitorIndex() const noexcept { return m_monitorIndex; }
    const std::map<uint32_t, Entry>& states() const noexcept { return m_states; }

    bool wholeScreen = true;
    bool selectNewWindows = true;

private:
    QVDesktopCapture* m_capture;
    std::recursive_mutex& m_captureLock;
    bool m_isMain;
    int32_t m_monitorIndex = 0;
    MonitorsList::Monitor m_monitor;
    std::map<uint32_t, Entry> m_states;
};

} // namespace QVCapture
