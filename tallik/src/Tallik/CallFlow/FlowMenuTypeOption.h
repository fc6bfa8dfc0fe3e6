#pragma once
// Tallik::CallFlow::FlowMenuTypeOption: the card of one option type: its icon, title and one-line
// grey description, optionally a chevron; a tap hands the type to the callback.
#include "Tallik/CallFlow/FlowMenuOptionType.h"

#include <QWidget>

#include <functional>

namespace TKD {
class UiContext;
}

namespace Tallik::CallFlow {

class FlowMenuTypeOption {
public:
    static QWidget* create(TKD::UiContext& ctx, std::function<void(FlowMenuOptionType)> onTap, FlowMenuOptionType type,
                           bool showChevron = false);
};

} // namespace Tallik::CallFlow
