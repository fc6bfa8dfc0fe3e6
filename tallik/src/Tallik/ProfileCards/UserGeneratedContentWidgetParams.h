#pragma once
// Tallik::ProfileCards::UserGeneratedContentWidgetParams: what the card layout hands to a card's
// view: the slot's width, whether the card reacts to the user (not in preview, not the drag
// image), whether a drag runs, where a tapped contact's card opens, the host's action once a call
// or chat started from the card, and the state the view keeps across the layout's rebuilds.
#include <functional>
#include <memory>

namespace Tallik::ProfileCards {

class UGCPageViewContext;
namespace UserGeneratedContentViews {
struct CardState;
}

struct UserGeneratedContentWidgetParams {
    int width = 0;
    bool interactive = true;
    bool dragging = false;
    // Where a tapped contact's card opens; none: contacts do not react.
    std::shared_ptr<UGCPageViewContext> context{};
    // The host's action once a card's number started a chat or a call (it closes the host's page).
    std::function<void()> onAction{};
    // The card's kept state (none: the view starts collapsed on its first page).
    std::shared_ptr<UserGeneratedContentViews::CardState> state{};

    // The drag image's parameters: the same card, inert, drawn as while a drag runs.
    UserGeneratedContentWidgetParams apply() const
    {
        UserGeneratedContentWidgetParams p = *this;
        p.interactive = false;
        p.dragging = true;
        return p;
    }
};

} // namespace Tallik::ProfileCards
