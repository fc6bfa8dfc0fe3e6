#pragma once
// Tallik::CallFlow::FlowMenuMessageElement: the option editor's cards of a message option: the
// message (its audio preview, or its text whole; the first row opens the message editor) and what
// follows it: hang up, return to this menu, or go to another menu of the flow.
#include "TKL/Ivr/IvrOnCompleteAction.h"
#include "TKL/Ivr/IvrWidget.h"
#include "Tallik/CallFlow/FlowPanelNavigator.h"

#include <QFont>
#include <QString>

#include <functional>
#include <optional>

namespace TKD {
class UiContext;
}

namespace Tallik::CallFlow {

class FlowMenuMessageElement {
public:
    using OnMessage = std::function<void(const TKL::Ivr::IvrPrompt&)>;
    using OnNext = std::function<void(const std::optional<TKL::Ivr::IvrOnCompleteAction>&)>;

    static QWidget* build(TKD::UiContext& ctx, const TKL::Ivr::IvrWidget& flow, const TKL::Ivr::IvrPrompt& message,
                          const std::optional<TKL::Ivr::IvrOnCompleteAction>& next, const QString& menuKey,
                          const FlowPanelNavigator& navigator, OnMessage onMessage, OnNext onNext);
    // "Hangup", "Return to current menu" or "Go to menu: " and the action's name.
    static QString nextText(const std::optional<TKL::Ivr::IvrOnCompleteAction>& next, const QString& menuKey);
    // The action that goes to the flow's menu under key: named by that menu's display name, or by
    // the key when the flow has no such menu.
    static TKL::Ivr::IvrOnCompleteAction goToAction(const TKL::Ivr::IvrWidget& flow, const QString& key);
    // The same over the store's current record of the flow, which holds a menu made on the chooser
    // ("+ Create menu") that the card's copy does not; the copy when the store has none.
    static TKL::Ivr::IvrOnCompleteAction goToAction(TKD::UiContext& ctx, const TKL::Ivr::IvrWidget& flow,
                                                    const QString& key);
    // The "Next" line's room: the card's width inside its padding.
    static constexpr int kTextWidth = 450 - 2 * 16;
    // text broken at width onto at most two lines, the second ending in an ellipsis when cut.
    static QString twoLines(const QString& text, const QFont& font, int width);
};

} // namespace Tallik::CallFlow
