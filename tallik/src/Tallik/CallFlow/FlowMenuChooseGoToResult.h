#pragma once
// Tallik::CallFlow::FlowMenuChooseGoToResult: a target picked on the go-to chooser: another flow
// (key: its subscription id in decimal) or a menu of this flow (key: the menu's key).
#include <QString>

namespace Tallik::CallFlow {

struct FlowMenuChooseGoToResult {
    bool isFlow = false;
    QString key;
    bool operator==(const FlowMenuChooseGoToResult&) const = default;
};

} // namespace Tallik::CallFlow
