#pragma once
// Tallik::CallFlow::FlowItem: the row of one call-flow subscription of the account: its 70 x 70
// rounded avatar, its name on one line (elided), its bio under it when there is one, and a radio
// box showing whether it is the selected flow. Stateless: the caller rebuilds it.
#include "TKD/TkdSubscription.h"

#include <functional>

class QWidget;

namespace TKD {
class UiContext;
}

namespace Tallik::CallFlow {

class FlowItem {
public:
    static constexpr int kAvatarSize = 70;
    // Named "flow.item.<subscription id>"; onTap runs on a click anywhere on the row.
    static QWidget* build(TKD::UiContext& ctx, const TKD::TkdSubscription& flow, bool selected,
                          std::function<void()> onTap, QWidget* parent = nullptr);
};

} // namespace Tallik::CallFlow
