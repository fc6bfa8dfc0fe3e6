#pragma once
// Tallik::Chat::History::SelectionMemory: the selections of the history's texts by key, so a
// selection survives its text being destroyed and built again (scrolled out and back, rebuilt
// items). One per window; the selection region empties it whenever it clears its selection and
// the history when it resets. Thread: the UI thread of its window.
#include "Tallik/Chat/HistoryCore/SelectionKey.h"
#include "Tallik/Chat/HistoryCore/SelectionSoredInfo.h"

#include <optional>
#include <unordered_map>

namespace Tallik::Chat::History {

class SelectionMemory {
public:
    // Remembers a selection under key, replacing an earlier one.
    void saveInfo(SelectionKey key, SelectionPosition start, SelectionPosition end, int textLength);
    // The key's selection when it was made in a text of textLength; none otherwise.
    std::optional<SelectionSoredInfo> getInfo(SelectionKey key, int textLength) const;
    void clearInfo(SelectionKey key);
    void clearSrotedInfo();

    size_t size() const { return m_info.size(); }

private:
    std::unordered_map<SelectionKey, SelectionSoredInfo> m_info;
};

} // namespace Tallik::Chat::History
