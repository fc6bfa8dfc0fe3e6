#pragma once
// Tallik::Chat::History::ChatTextKey: which message and which of its texts a chat text is (the
// message's ts and a part code); the core's SelectionKey, under which selections are remembered.
#include "Tallik/Chat/HistoryCore/SelectionKey.h"

#include <QHashFunctions>

namespace Tallik::Chat::History {

using ChatTextKey = SelectionKey;

inline size_t qHash(const ChatTextKey& key, size_t seed = 0) noexcept
{
    return ::qHash(key.hash(), seed);
}

} // namespace Tallik::Chat::History
