/*
 * Builds the card of one option type from its infoOf entry, and wires a tap to pass that type to
 * the callback.
 */
#include "Tallik/CallFlow/FlowMenuTypeOption.h"

#include "Tallik/CallFlow/FlowUi.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Theme/KitColors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace Tallik::CallFlow {

namespace KitColors = Widgets::KitColors;

// The callback is copied into the card's own handler, so the caller need not keep it alive.
QWidget* FlowMenuTypeOption::create(TKD::UiContext& ctx, std::function<void(FlowMenuOptionType)> onTap,
                                    FlowMenuOptionType type, bool showChevron)
{
    const FlowMenuOptionTypeInfo& info = infoOf(type);
    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(14);
    h->addWidget(new Widgets::AssetIcon(ctx, QString("assets/img/") + info.icon + ".svg", {24, 24}), 0,
                 Qt::AlignVCenter);
    auto* texts = FlowUi::vbox(2);
    texts->layout()->addWidget(FlowUi::text(info.title, KitColors::darkText, 16, true));
    auto* description = static_cast<QLabel*>(FlowUi::text(info.description, KitColors::grey, 14));
    // Lets the layout make the label narrower than its text asks for; otherwise a long description
    // would set the least width of the whole card.
    description->setMinimumWidth(1);
    texts->layout()->addWidget(description);
    h->addWidget(texts, 1);
    QWidget* content = showChevron ? FlowUi::chevronRow(ctx, row) : row;
    // An empty onTap is passed on as an empty function. Wrapping it in the lambda regardless would
    // throw std::bad_function_call on a tap.
    QWidget* card =
        FlowUi::card(content, onTap ? std::function<void()>([onTap, type] { onTap(type); }) : std::function<void()>());
    // The name ends in the type's own name, so cards of different types can be told apart by
    // object name.
    card->setObjectName(QString("flow.type.") + info.name);
    return card;
}

} // namespace Tallik::CallFlow
