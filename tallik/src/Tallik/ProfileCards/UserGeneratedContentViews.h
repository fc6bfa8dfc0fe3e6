#pragma once
// Tallik::ProfileCards::UserGeneratedContentViews: the view of each card kind in its slot: the
// caption over the memo, the links, the documents' names, the pictures, the contacts, the chosen
// numbers or the payment request; the new-card placeholder is a "+" in a dotted frame. Contacts
// and pictures page their items (one per tile) unless the card is full width, not stacked and no
// drag runs; half-width numbers page too. Full-width documents and links show three rows, numbers
// four, with "Show more"/"Hide"; a full-width memo six lines with "Read more"/"Hide". A card that
// is not interactive shows these buttons doing nothing and never pages by gesture.
#include "Tallik/ProfileCards/UserGeneratedContent.h"

#include <QFont>
#include <QStringList>

#include <functional>
#include <memory>

class QWidget;

namespace TKD {
class UiContext;
}

namespace Tallik::ProfileCards {
class UGCPageViewContext;
}

namespace Tallik::ProfileCards::UserGeneratedContentViews {

// What a card's view keeps of itself across the layout's rebuilds of it: whether its list or memo
// is expanded (shown collapsed while a drag runs, expanded again after it) and the page its pager
// shows.
struct CardState {
    bool expanded = false;
    int page = 0;
};

struct Params {
    int width = 0;
    bool interactive = true;
    bool dragging = false;
    // Where a tapped contact's card opens; none: contacts do not react.
    std::shared_ptr<UGCPageViewContext> context{};
    // The host's action once a card's number started a chat or a call (it closes the host's page).
    std::function<void()> onAction{};
    // The card's kept state (none: the view starts collapsed on its first page).
    std::shared_ptr<CardState> state{};
};

QWidget* build(TKD::UiContext& ctx, const UserGeneratedContent& card, Params params);
inline QWidget* build(TKD::UiContext& ctx, const UserGeneratedContent& card, int width)
{
    return build(ctx, card, Params{width});
}

// The collapsed row counts of full-width cards.
inline constexpr int kCollapsedRows = 3;
inline constexpr int kCollapsedNumbers = 4;
inline constexpr int kCollapsedMemoLines = 6;
inline constexpr int kHalfMemoLines = 10;
inline constexpr int kExpandedMemoLines = 200;

// The memo broken into lines of at most width pixels (at word boundaries, at line breaks); past
// maxLines the last line shown ends in an ellipsis and cut is set.
struct MemoLines {
    QStringList lines;
    bool cut = false;
};
MemoLines memoLines(const QString& memo, const QFont& font, int width, int maxLines);

} // namespace Tallik::ProfileCards::UserGeneratedContentViews
