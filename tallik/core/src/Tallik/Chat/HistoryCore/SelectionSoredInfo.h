#pragma once
// Tallik::Chat::History::SelectionSoredInfo: one remembered selection of a text: its ends and the
// length of the text it was made in (a text of another length does not take it back).
#include "Tallik/Chat/HistoryCore/SelectionPosition.h"

namespace Tallik::Chat::History {

struct SelectionSoredInfo {
    SelectionPosition start;
    SelectionPosition end;
    int textLength = 0;
    bool operator==(const SelectionSoredInfo&) const = default;
};

} // namespace Tallik::Chat::History
