/*
 * Builds the two cards of a message option: the message with its preview, and the step that
 * follows it. Neither card changes anything itself; the editor page, the chooser page and the
 * context menu report through onMessage and onNext, and the owner stores the result and draws the
 * cards again. The following step is an optional action: none means hang up, the current menu's
 * key means return, and another key means go to that menu.
 */
#include "Tallik/CallFlow/FlowMenuMessageElement.h"

#include "Tallik/CallFlow/FlowAudioPromptPreview.h"
#include "Tallik/CallFlow/FlowMenuManager.h"
#include "Tallik/CallFlow/FlowMenuChooseGoTo.h"
#include "Tallik/CallFlow/FlowMenuEnterMessage.h"
#include "Tallik/CallFlow/FlowUi.h"
#include "Tallik/Widgets/Controls/Link.h"
#include "Tallik/Widgets/Overlay/ContextMenu.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"

#include <QFontMetrics>
#include <QLabel>
#include <QTextLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace Tallik::CallFlow {

namespace KitColors = Widgets::KitColors;
using TKL::Ivr::IvrOnCompleteAction;
using TKL::Ivr::IvrPrompt;

QString FlowMenuMessageElement::nextText(const std::optional<IvrOnCompleteAction>& next, const QString& menuKey)
{
    if (!next) return "Hangup";
    // Compared by key before the name is used, so the current menu reads as a return whatever name
    // the action carries.
    if (next->key == menuKey) return "Return to current menu";
    return "Go to menu: " + next->name;
}

IvrOnCompleteAction FlowMenuMessageElement::goToAction(const TKL::Ivr::IvrWidget& flow, const QString& key)
{
    const auto* menu = flow.config.ivrs.find(key);
    return IvrOnCompleteAction{key, menu ? menu->displayName : key};
}

IvrOnCompleteAction FlowMenuMessageElement::goToAction(TKD::UiContext& ctx, const TKL::Ivr::IvrWidget& flow,
                                                       const QString& key)
{
    const auto stored = FlowMenuManager::shared(ctx).flowForId(flow.widgetId);
    return goToAction(stored ? *stored : flow, key);
}

// Lays the text out only far enough to learn where the second line starts, then cuts the remainder
// with an ellipsis. If the first line takes characters 0 to 29, rest is 30 and the second line is
// made from everything from there on, so a third line never arises.
QString FlowMenuMessageElement::twoLines(const QString& text, const QFont& font, int width)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList lines;
    int rest = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // A valid second line proves the text does not fit on one. Its start is all that is
        // needed; the empty entry holds its place until the elided text is filled in below.
        if (lines.size() == 1) {
            rest = line.textStart();
            lines << QString();
            break;
        }
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    // A text that fits on one line is returned as it came, untrimmed.
    if (lines.size() < 2) return text;
    // elidedText leaves a fitting text alone, so the ellipsis appears only when something is cut.
    lines[1] = QFontMetrics(font).elidedText(text.mid(rest).trimmed(), Qt::ElideRight, width);
    return lines.join('\n');
}

QWidget* FlowMenuMessageElement::build(TKD::UiContext& ctx, const TKL::Ivr::IvrWidget& flow, const IvrPrompt& message,
                                       const std::optional<IvrOnCompleteAction>& next, const QString& menuKey,
                                       const FlowPanelNavigator& navigator, OnMessage onMessage, OnNext onNext)
{
    auto* box = FlowUi::vbox(30);
    const QString shown = message.preferredText();
    auto* messageBox = FlowUi::vbox(10);
    // Only the first row opens the editor; the preview below keeps its own taps.
    QWidget* first = FlowUi::chevronRow(
        ctx, FlowUi::text(shown.isEmpty() ? "Click to set a message" : "Message", KitColors::darkText, 16, true));
    first->setObjectName("flow.message.first");
    // The handler keeps the message as drawn, and the editor opens with it. On a result the editor
    // is popped before onMessage runs, so the owner redraws with its own page back in front.
    Widgets::Link::attach(first, {[&ctx, message, navigator, onMessage] {
                              navigator.pushView(std::make_shared<FlowMenuEnterMessage>(
                                  ctx,
                                  [navigator, onMessage](const IvrPrompt& p) {
                                      navigator.popView();
                                      onMessage(p);
                                  },
                                  message, 2));
                          }});
    messageBox->layout()->addWidget(first);
    if (!shown.isEmpty())
        messageBox->layout()->addWidget(FlowAudioPromptPreview::forPrompt(ctx, message, KitColors::grey, std::nullopt));
    QWidget* messageCard = FlowUi::card(messageBox);
    messageCard->setObjectName("flow.message.card");
    box->layout()->addWidget(messageCard);

    auto* nextBox = FlowUi::vbox(10);
    nextBox->layout()->addWidget(FlowUi::chevronRow(ctx, FlowUi::text("Next", KitColors::darkText, 16, true)));
    auto* nextLabel = static_cast<QLabel*>(FlowUi::text(nextText(next, menuKey), KitColors::grey, 14));
    // The label is made first so that its own font measures the text; the width is 450 - 2 * 16 =
    // 418.
    nextLabel->setText(twoLines(nextLabel->text(), nextLabel->font(), kTextWidth));
    nextLabel->setObjectName("flow.message.next");
    nextBox->layout()->addWidget(nextLabel);
    // The click handler must be passed to the card before the card exists, so it shares a pointer
    // that is filled in afterwards. QPointer turns null when the card is destroyed, and the
    // handler then does nothing.
    auto anchor = std::make_shared<QPointer<QWidget>>();
    QWidget* nextCard = FlowUi::card(nextBox, [&ctx, flow, next, menuKey, navigator, onNext, anchor] {
        if (!*anchor) return;
        // Exactly one of the three items is marked as current: back, a next step that is not back,
        // or no next step.
        const bool back = next && next->key == menuKey;
        std::vector<Widgets::CMItem> items;
        items.emplace_back(
            "Return to current menu",
            [onNext, menuKey] {
                // The key also fills the name, which nextText does not read for the current menu.
                onNext(IvrOnCompleteAction{menuKey, menuKey});
            },
            QString(), Widgets::MIState::enabled, Widgets::MIStyle::normal, std::vector<Widgets::MIDecoration>{}, back);
        items.emplace_back(
            "Go to menu",
            [&ctx, flow, navigator, onNext] {
                navigator.pushView(std::make_shared<FlowMenuChooseGoTo>(
                    ctx, flow,
                    [&ctx, navigator, onNext, flow](const FlowMenuChooseGoToResult& r) {
                        navigator.popView();
                        // Goes through the store because flow is the copy from when the card was
                        // drawn and may lack a menu just created on the chooser.
                        onNext(goToAction(ctx, flow, r.key));
                    },
                    false));
            },
            QString(), Widgets::MIState::enabled, Widgets::MIStyle::normal, std::vector<Widgets::MIDecoration>{},
            next && !back);
        items.emplace_back(
            "Hangup", [onNext] { onNext(std::nullopt); }, QString(), Widgets::MIState::enabled,
            Widgets::MIStyle::normal, std::vector<Widgets::MIDecoration>{}, !next);
        Widgets::OverlayLayer::showUnder(ctx, anchor->data(), new Widgets::ContextMenu(ctx, std::move(items)));
    });
    *anchor = nextCard;
    nextCard->setObjectName("flow.message.nextCard");
    box->layout()->addWidget(nextCard);
    return box;
}

} // namespace Tallik::CallFlow
