/*
 * Draws one card for each entry of kFlowMenuOptionTypes, in table order, and passes the tapped
 * type through addOptionHandler() to the result callback. A new entry in that table gets its card
 * here without further changes.
 */
#include "Tallik/CallFlow/FlowMenuChooseOptionType.h"

#include "Tallik/CallFlow/FlowMenuTypeOption.h"
#include "Tallik/CallFlow/FlowUi.h"

#include <QVBoxLayout>

namespace Tallik::CallFlow {

QWidget* FlowMenuChooseOptionType::createWidget(Utils::ViewController&, QWidget* parent)
{
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    auto* body = FlowUi::vbox(10);
    // 20 above the first card, 10 after every card.
    body->layout()->setContentsMargins(0, 20, 0, 10);
    for (const auto& info : kFlowMenuOptionTypes)
        body->layout()->addWidget(FlowMenuTypeOption::create(
            m_ctx,
            [weak](FlowMenuOptionType type) {
                // The card holds the page weakly, so a tap after the page is gone does nothing.
                if (auto s = std::static_pointer_cast<FlowMenuChooseOptionType>(weak.lock())) s->addOptionHandler(type);
            },
            info.type));
    return scrollContent(body, parent);
}

} // namespace Tallik::CallFlow
