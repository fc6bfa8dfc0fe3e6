#pragma once
// Tallik::ProfileCards::UserGeneratedContentViews: the view of each card kind in its slot: the
// caption over the memo, the links, the documents' names, the pictures, the contacts, the chosen
// numbers or the payment request; the new-card placeholder is a "+" in a dotted frame. Contacts
// and pictures page their items (one per tile) unless the card is full width, not stacked and no
// drag runs; half-width numbers page too. Full-width documents and links show three rows, numbers
// four, with "Show more"/"Hide"; a full-width memo six lines with "Read more"/"Hide". A card that
// is not interactive shows these buttons doing nothing and never pages by gesture.
#include "Tallik/ProfileCards/UgcDocumentOpen.h"
#include "Tallik/ProfileCards/UserGeneratedContent.h"
#include "Tallik/ProfileCards/UserGeneratedContentDottedBorderWidget.h"
#include "Tallik/ProfileCards/UserGeneratedContentWidgetParams.h"

#include <QFont>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <map>
#include <optional>
#include <memory>

class QVBoxLayout;

namespace TKD {
class UiContext;
}

namespace Tallik::ProfileCards {
class UGCPageViewContext;
}

namespace Tallik::ProfileCards::UserGeneratedContentViews {

// What a card's view keeps of itself across the layout's rebuilds of it: whether its list or memo
// is expanded (shown collapsed while a drag runs, expanded again after it), where its pager stands
// and the page a step of it was going to.
struct CardState {
    bool expanded = false;
    double position = 0;
    std::optional<int> target;
    // The opens of the documents card's rows, by row.
    std::map<int, std::shared_ptr<UgcDocumentOpen>> documents;
};

using Params = UserGeneratedContentWidgetParams;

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

namespace Tallik::ProfileCards {

// The view of one card in its slot (the kinds below): the card it draws, its caption, its insets
// and, for a card one tile high, its height.
class UserGeneratedContentCardWidget : public QWidget {
public:
    using Params = UserGeneratedContentViews::Params;
    const UserGeneratedContent::Ptr& content() const { return m_content; }

protected:
    UserGeneratedContentCardWidget(TKD::UiContext& ctx, UserGeneratedContent::Ptr content, Params params);

    bool full() const { return !m_content->isHalf(); }
    // Items one tile high: a half-width slot is as high as it is wide.
    int tile() const { return m_params.width; }
    // Where screens and contact cards open; none on a card that is not interactive.
    std::shared_ptr<UGCPageViewContext> context() const;
    void addCaption(const QString& text);
    // The rows of a documents or links card: full width, the first three until "Show more";
    // half width, the rows that fit and "Show more" to the card's view screen.
    void addRows(int count, const std::function<QWidget*(int)>& row);
    // Opens the card's view screen (documents, links, memo) on the context's navigator.
    void _pushViewScreen();
    // Sets the insets, and the height of a card one tile high.
    void finish();

    TKD::UiContext& m_ctx;
    UserGeneratedContent::Ptr m_content;
    Params m_params;
    QVBoxLayout* m_column = nullptr;
    int m_side = 12, m_top = 12, m_bottom = 12;
    bool m_oneTile = false;
};

class UserGeneratedContentContactsWidget final : public UserGeneratedContentCardWidget {
public:
    UserGeneratedContentContactsWidget(TKD::UiContext& ctx, UserGeneratedContent::Ptr content, Params params);
};

class UserGeneratedContentDocumentsWidget final : public UserGeneratedContentCardWidget {
public:
    UserGeneratedContentDocumentsWidget(TKD::UiContext& ctx, UserGeneratedContent::Ptr content, Params params);
};

class UserGeneratedContentLinksWidget final : public UserGeneratedContentCardWidget {
public:
    UserGeneratedContentLinksWidget(TKD::UiContext& ctx, UserGeneratedContent::Ptr content, Params params);
};

class UserGeneratedContentMemoWidget final : public UserGeneratedContentCardWidget {
public:
    UserGeneratedContentMemoWidget(TKD::UiContext& ctx, UserGeneratedContent::Ptr content, Params params);
};

class UserGeneratedContentMyPhoneNumbersWidget final : public UserGeneratedContentCardWidget {
public:
    UserGeneratedContentMyPhoneNumbersWidget(TKD::UiContext& ctx, UserGeneratedContent::Ptr content, Params params);
};

class UserGeneratedContentPicturesWidget final : public UserGeneratedContentCardWidget {
public:
    UserGeneratedContentPicturesWidget(TKD::UiContext& ctx, UserGeneratedContent::Ptr content, Params params);
};

class UserGeneratedContentPayMeWidget final : public UserGeneratedContentCardWidget {
public:
    UserGeneratedContentPayMeWidget(TKD::UiContext& ctx, UserGeneratedContent::Ptr content, Params params);
};

// The new-card placeholder: a "+" in the dotted frame, as high as it is wide unless its row gives
// it the height of the card beside it.
class UserGeneratedContentNewWidget final : public UserGeneratedContentDottedBorderWidget {
public:
    UserGeneratedContentNewWidget(TKD::UiContext& ctx, int width);
    QSize sizeHint() const override { return {m_side, m_side}; }

private:
    int m_side;
};

} // namespace Tallik::ProfileCards
