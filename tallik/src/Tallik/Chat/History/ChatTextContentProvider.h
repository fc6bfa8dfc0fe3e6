#pragma once
// Tallik::Chat::History::ChatTextContentProvider: what a selected piece of a chat text adds to
// copied text: given the text's full plain text and the piece's start <= end (UTF-16 offsets),
// a text or none.
#include <QString>

#include <functional>
#include <optional>

namespace Tallik::Chat::History {

using ChatTextContentProvider = std::function<std::optional<QString>(const QString& text, int start, int end)>;

} // namespace Tallik::Chat::History
