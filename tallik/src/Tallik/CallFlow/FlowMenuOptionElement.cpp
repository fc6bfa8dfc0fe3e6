/*
 * Builds the row from badge, label and chevron, then attaches a single link to the row as a whole,
 * which carries both the click and the context-menu action. Nothing is kept here: the actions live
 * in the link's options.
 */
#include "Tallik/CallFlow/FlowMenuOptionElement.h"

#include "Tallik/CallFlow/FlowUi.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Controls/Link.h"

#include <QHBoxLayout>

namespace Tallik::CallFlow {

namespace KitColors = Widgets::KitColors;

QWidget* FlowMenuOptionElement::build(TKD::UiContext& ctx, const QString& keyText, const QString& label, bool addRow,
                                      std::function<void()> onClick, std::function<void(QPointF)> onContextMenu)
{
    auto* row = new QWidget;
    row->setFixedHeight(kHeight);
    row->setObjectName(addRow ? QString("flow.menu.add") : "flow.menu.option." + keyText);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(16, 0, 16, 0);
    h->setSpacing(12);
    h->addWidget(addRow ? FlowUi::badge(ctx, {}, kBadge, KitColors::lightAccent, "assets/img/plus.svg")
                        : FlowUi::badge(ctx, keyText, kBadge, KitColors::accent));
    QWidget* text = FlowUi::text(label, KitColors::darkText);
    text->setObjectName("flow.menu.option.label");
    h->addWidget(FlowUi::chevronRow(ctx, text), 1);
    Widgets::Link::Options o;
    o.onTap = std::move(onClick);
    // Without this test an empty function would be wrapped, and calling it on a right click would
    // throw std::bad_function_call.
    if (onContextMenu) {
        o.onContextMenu = [row, onContextMenu](QPointF global) {
            // The link reports a global position, while the callback expects one relative to the
            // row's window.
            QWidget* window = row->window();
            onContextMenu(window ? QPointF(window->mapFromGlobal(global.toPoint())) : global);
        };
    }
    Widgets::Link::attach(row, std::move(o));
    return row;
}

} // namespace Tallik::CallFlow
