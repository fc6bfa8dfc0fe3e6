#pragma once
// Tallik::Calls::RecentPickRows: the scrolled white list the call pickers show of the selected
// persona's call history: a line per group with a radio mark at its end. Stateless; the lines do
// not follow later changes of the history. GUI thread only.
#include "TKD/TkdRecentItem.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class QScrollArea;

namespace TKD {
class UiContext;
}
namespace TKD::Zaz {
class ZazPhoneHistory;
}

namespace Tallik::Calls {

class RecentPickRows {
public:
    using History = std::shared_ptr<TKD::Zaz::ZazPhoneHistory>;
    using Checked = std::function<bool(uint32_t index, const TKD::TkdRecentItem& item)>;
    using OnTap = std::function<void(uint32_t index, const TKD::TkdRecentItem& item)>;

    // The selected persona's call history; null without a client or a persona.
    static History historyOf(TKD::UiContext& ctx);
    // A line per group of history (none when null), named rowName followed by the group's index,
    // its mark on while checked holds; a click on the line or its mark runs onTap.
    static QScrollArea* build(TKD::UiContext& ctx, const History& history, const Checked& checked, OnTap onTap,
                              const QString& rowName);
};

} // namespace Tallik::Calls
