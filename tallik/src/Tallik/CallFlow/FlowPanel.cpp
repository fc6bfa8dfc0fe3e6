#include "Tallik/CallFlow/FlowPanel.h"

#include "Tallik/CallFlow/FlowAudioPromptPreview.h"
#include "Tallik/CallFlow/FlowMenuEnterMessage.h"
#include "Tallik/CallFlow/FlowMenuManager.h"
#include "Tallik/CallFlow/FlowMenuPanel.h"
#include "Tallik/CallFlow/FlowUi.h"
#include "Tallik/Widgets/Layout/DropWidget.h"
#include "Tallik/Widgets/Theme/KitColors.h"

#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace Tallik::CallFlow {

namespace KitColors = Widgets::KitColors;
using TKL::Ivr::IvrPrompt;
using TKL::Ivr::IvrPrompts;

void FlowPanel::editWelcome(TKD::UiContext& ctx, int64_t flowId, const FlowPanelNavigator& navigator)
{
    auto flow = FlowMenuManager::shared(ctx).flowForId(flowId);
    if (!flow) return;
    const IvrPrompt* current = flow->config.prompts.find(IvrPrompts::welcome);
    navigator.pushView(std::make_shared<FlowMenuEnterMessage>(
        ctx,
        [&ctx, flowId, navigator](const IvrPrompt& p) {
            auto now = FlowMenuManager::shared(ctx).flowForId(flowId);
            navigator.popView();
            if (!now) return;
            now->config.prompts.put(IvrPrompts::welcome, p);
            FlowMenuManager::shared(ctx).updateFlow(*now);
            navigator.changed();
        },
        current ? *current : IvrPrompt{}, 2));
}

namespace {

constexpr char kShownPrompt[] = "flow.welcome.prompt";

// The flow's welcome prompt, or a new automatic text in its place.
IvrPrompt welcomeOf(const TKL::Ivr::IvrWidget& flow)
{
    const IvrPrompt* welcome = flow.config.prompts.find(IvrPrompts::welcome);
    return welcome ? *welcome : IvrPrompt{};
}

QString promptKey(const IvrPrompt& prompt)
{
    return QString::fromStdString(prompt.toJson().dump());
}

QWidget* welcomeCard(TKD::UiContext& ctx, int64_t flowId, const FlowPanelNavigator& navigator, const IvrPrompt& prompt)
{
    QWidget* shown = prompt.isAudio() || !prompt.preferredText().isEmpty()
                         ? FlowAudioPromptPreview::forPrompt(ctx, prompt, KitColors::darkText)
                         : FlowUi::text("Add a greeting to your callers", KitColors::grey);
    QWidget* card = FlowUi::card(FlowUi::chevronRow(ctx, shown),
                                 [&ctx, flowId, navigator] { FlowPanel::editWelcome(ctx, flowId, navigator); });
    card->setObjectName("flow.welcome");
    card->setProperty(kShownPrompt, promptKey(prompt));
    return card;
}

// The menu panels after the welcome card, each followed by 20: a panel of a menu that shows the
// same stays, the others are made anew.
void placeMenus(TKD::UiContext& ctx, QVBoxLayout* layout, const TKL::Ivr::IvrWidget& flow, int64_t flowId,
                const FlowPanelNavigator& navigator, std::vector<FlowMenuPanel*> old)
{
    FlowMenuPanel::FlowSource source = [&ctx, flowId] { return FlowMenuManager::shared(ctx).flowForId(flowId); };
    for (const auto& entry : flow.config.configsSorted()) {
        auto kept = std::find_if(old.begin(), old.end(), [&](FlowMenuPanel* p) { return p && p->menu() == entry; });
        FlowMenuPanel* panel = nullptr;
        if (kept != old.end()) {
            panel = *kept;
            *kept = nullptr;
        } else {
            panel = new FlowMenuPanel(ctx, entry, source, navigator);
        }
        layout->addWidget(panel);
        panel->show();
        layout->addSpacing(20);
    }
    for (FlowMenuPanel* gone : old) {
        QWidget* w = gone;
        Widgets::dropWidget(w);
    }
}

} // namespace

QWidget* FlowPanel::build(TKD::UiContext& ctx, int64_t flowId, const FlowPanelNavigator& navigator, QWidget* parent)
{
    auto* box = FlowUi::vbox(0, parent);
    box->setObjectName("flow.panel");
    auto flow = FlowMenuManager::shared(ctx).flowForId(flowId);
    if (!flow) return box;
    auto* layout = static_cast<QVBoxLayout*>(box->layout());
    layout->addSpacing(20);
    layout->addWidget(FlowUi::caption("Welcome prompt"));
    layout->addSpacing(10);
    layout->addWidget(welcomeCard(ctx, flowId, navigator, welcomeOf(*flow)));
    layout->addSpacing(20);
    placeMenus(ctx, layout, *flow, flowId, navigator, {});
    return box;
}

bool FlowPanel::refresh(TKD::UiContext& ctx, QWidget* panel, int64_t flowId, const FlowPanelNavigator& navigator)
{
    auto* layout = panel ? qobject_cast<QVBoxLayout*>(panel->layout()) : nullptr;
    QWidget* welcome = panel ? panel->findChild<QWidget*>("flow.welcome", Qt::FindDirectChildrenOnly) : nullptr;
    auto flow = FlowMenuManager::shared(ctx).flowForId(flowId);
    if (!layout || !welcome || !flow) return false;
    const IvrPrompt prompt = welcomeOf(*flow);
    if (welcome->property(kShownPrompt).toString() != promptKey(prompt))
        Widgets::replaceInLayout(layout, welcome, welcomeCard(ctx, flowId, navigator, prompt));
    // Everything after the card and its gap is laid out again; the panels come back where they stay.
    const int after = layout->indexOf(welcome) + 2;
    std::vector<FlowMenuPanel*> old;
    while (layout->count() > after) {
        QLayoutItem* item = layout->takeAt(after);
        if (auto* menu = dynamic_cast<FlowMenuPanel*>(item->widget())) old.push_back(menu);
        delete item;
    }
    placeMenus(ctx, layout, *flow, flowId, navigator, std::move(old));
    return true;
}

} // namespace Tallik::CallFlow
