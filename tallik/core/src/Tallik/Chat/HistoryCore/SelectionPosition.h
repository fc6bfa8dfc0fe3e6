#pragma once
// Tallik::Chat::History::SelectionPosition: one end of a text selection: an offset in UTF-16
// code units and the side of a line break it belongs to. A plain value.
namespace Tallik::Chat::History {

enum class TextAffinity { upstream, downstream };

struct SelectionPosition {
    int offset = 0;
    TextAffinity affinity = TextAffinity::downstream;
    bool operator==(const SelectionPosition&) const = default;
};

} // namespace Tallik::Chat::History
