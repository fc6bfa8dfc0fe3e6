/*
 * Keeps one selection per text key in a hash map: a save overwrites, and a read returns a copy
 * while the text length still matches.
 */
#include "Tallik/Chat/HistoryCore/SelectionMemory.h"

namespace Tallik::Chat::History {

void SelectionMemory::saveInfo(SelectionKey key, SelectionPosition start, SelectionPosition end, int textLength)
{
    m_info[key] = SelectionSoredInfo{start, end, textLength};
}

std::optional<SelectionSoredInfo> SelectionMemory::getInfo(SelectionKey key, int textLength) const
{
    const auto it = m_info.find(key);
    // A length mismatch leaves the entry stored.
    if (it == m_info.end() || it->second.textLength != textLength) return std::nullopt;
    return it->second;
}

void SelectionMemory::clearInfo(SelectionKey key)
{
    m_info.erase(key);
}

void SelectionMemory::clearSrotedInfo()
{
    m_info.clear();
}

} // namespace Tallik::Chat::History
