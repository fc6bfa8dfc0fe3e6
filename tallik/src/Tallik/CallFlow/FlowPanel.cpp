#include "Tallik/CallFlow/FlowPanel.h"

#include "Tallik/CallFlow/FlowAudioPromptPreview.h"
#include "Tallik/CallFlow/FlowMenuEnterMessage.h"
#include "Tallik/CallFlow/FlowMenuManager.h"
#include "Tallik/CallFlow/FlowMenuPanel.h"
#include "Tallik/CallFlow/FlowUi.h"
#include "Tallik/Widgets/Theme/KitColors.h"

#include <QVBoxLayout>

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

QWidget* FlowPanel::build(TKD::UiContext& ctx, int64_t flowId, const FlowPanelNavigator& navigator, QWidget* parent)
{
    auto* box = FlowUi::vbox(0, parent);
    box->setObjectName("flow.panel");
    auto flow = FlowMenuManager::shared(ctx).flowForId(flowId);
    if (!flow) return box;
    auto* layout = box->layout();
    static_cast<QVBoxLayout*>(layout)->addSpacing(20);
    layout->addWidget(FlowUi::caption("Welcome prompt"));
    static_cast<QVBoxLayout*>(layout)->addSpacing(10);
    const IvrPrompt* welcome = flow->config.prompts.find(IvrPrompts::welcome);
    const IvrPrompt prompt = welcome ? *welcome : IvrPrompt{};
    QWidget* shown = prompt.isAudio() || !prompt.preferredText().isEmpty()
                         ? FlowAudioPromptPreview::forPrompt(ctx, prompt, KitColors::darkText)
                         : FlowUi::text("Add a greeting to your callers", KitColors::grey);
    QWidget* card = FlowUi::card(FlowUi::chevronRow(ctx, shown),
                                 [&ctx, flowId, navigator] { editWelcome(ctx, flowId, navigator); });
    card->setObjectName("flow.welcome");
    layout->addWidget(card);
    static_cast<QVBoxLayout*>(layout)->addSpacing(20);
    FlowMenuPanel::FlowSource source = [&ctx, flowId] { return FlowMenuManager::shared(ctx).flowForId(flowId); };
    for (const auto& entry : flow->config.configsSorted()) {
        layout->addWidget(new FlowMenuPanel(ctx, entry, source, navigator));
        static_cast<QVBoxLayout*>(layout)->addSpacing(20);
    }
    return box;
}

} // namespace Tallik::CallFlow
