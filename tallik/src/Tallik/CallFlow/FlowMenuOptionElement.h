#pragma once
// Tallik::CallFlow::FlowMenuOptionElement: one row of a menu panel, 62 high: the round key badge
// (accent with the key's letter, or light blue with a plus for the add row), the label and a
// chevron. Click and context-menu actions as given (none for the add row's context menu).
#include <QPointF>
#include <QString>
#include <QWidget>

#include <functional>

namespace TKD {
class UiContext;
}

namespace Tallik::CallFlow {

class FlowMenuOptionElement {
public:
    static constexpr int kHeight = 62;
    static constexpr int kBadge = 30;

    static QWidget* build(TKD::UiContext& ctx, const QString& keyText, const QString& label, bool addRow,
                          std::function<void()> onClick, std::function<void(QPointF windowPos)> onContextMenu = {});
};

} // namespace Tallik::CallFlow
