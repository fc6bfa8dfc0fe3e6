/*
 * Copies the call-flow subscriptions into m_flows during construction and builds a clickable row
 * for each, or a notice when there are none. Row clicks go through pick and the back button
 * through back, and both end in tell, which lets one answer out. Nothing here closes the dialog:
 * that is left to what the handler shows next.
 */
#include "Tallik/CallFlow/IvrCustomCallFlowSelector.h"

#include "TKD/TkdSubscriptionList.h"
#include "Tallik/CallFlow/FlowItem.h"
#include "Tallik/CallFlow/FlowUi.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"

#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace Tallik::CallFlow {

namespace KitColors = Widgets::KitColors;

IvrCustomCallFlowSelector::IvrCustomCallFlowSelector(TKD::UiContext& ctx, std::optional<int64_t> selected,
                                                     Handler handler)
    : m_ctx(ctx), m_selected(selected), m_handler(std::move(handler))
{
    setObjectName("flow.presets.custom");
    setFixedSize(600, 600);
    // Without a current list m_flows stays empty, and the dialog looks the same as for an account
    // without flows.
    if (auto list = TKD::TkdSubscriptionList::current(ctx))
        for (int32_t i = 0; i < list->listSize(); ++i) {
            TKD::TkdSubscription s = list->at(i);
            if (s.category == TKD::TkdSubscription::CallFlow) m_flows.push_back(std::move(s));
        }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 10, 20, 20);
    layout->setSpacing(16);
    QPointer<IvrCustomCallFlowSelector> self(this);
    layout->addWidget(FlowUi::backTitleRow(ctx, "Choose call flow", [self] {
        if (self) self->back();
    }));
    // The title row with its back button is already in the layout, so the early return still
    // leaves a way out of the empty dialog.
    if (m_flows.empty()) {
        auto* empty = static_cast<QLabel*>(FlowUi::text("No Flows were created yet.", KitColors::grey, 16));
        empty->setObjectName("flow.presets.custom.empty");
        empty->setAlignment(Qt::AlignCenter);
        layout->addWidget(empty, 1);
        return;
    }
    auto* rows = new QWidget;
    auto* column = new QVBoxLayout(rows);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    for (const TKD::TkdSubscription& flow : m_flows) {
        const int64_t id = int64_t(flow.subscriptionId);
        // With 42 as the selected id, the row of flow 42 is marked and that of 43 is not; without
        // a selected id no row is marked. The click carries the id by value.
        column->addWidget(FlowItem::build(ctx, flow, m_selected && *m_selected == id, [self, id] {
            if (self) self->pick(id);
        }));
    }
    column->addStretch(1);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(rows);
    layout->addWidget(scroll, 1);
}

IvrCustomCallFlowSelector* IvrCustomCallFlowSelector::show(TKD::UiContext& ctx, std::optional<int64_t> selected,
                                                           Handler handler)
{
    auto* dialog = new IvrCustomCallFlowSelector(ctx, selected, std::move(handler));
    Widgets::OverlayLayer::showDialog(ctx, dialog);
    return dialog;
}

void IvrCustomCallFlowSelector::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(rect(), 12, 12);
}

void IvrCustomCallFlowSelector::pick(int64_t flowId)
{
    tell(flowId);
}

void IvrCustomCallFlowSelector::back()
{
    tell(std::nullopt);
}

void IvrCustomCallFlowSelector::tell(std::optional<int64_t> flowId)
{
    // One answer; the handler shows the next dialog, which replaces this one.
    if (m_told) return;
    // Set before the handler runs, so a second click, or a call that comes back in from the
    // handler, is dropped. The handler is then called through a local copy, which stays valid even
    // if the dialog is destroyed during the call.
    m_told = true;
    Handler handler = m_handler;
    if (handler) handler(flowId);
}

} // namespace Tallik::CallFlow
