#pragma once
// Tallik::ProfileCards::UserGeneratedContentLayout: the shown cards of a controller in two
// columns, 10 px apart: a full-width card takes a row of its own, half-width cards pair up (a
// placeholder takes its neighbour's height). Each real card sits in the card frame; in the
// read-write mode a right click opens its menu ("Change width to 50%"/"100%", "Delete").
// Follows every new shown list of the controller; a card still shown alike keeps its widgets.
#include "Tallik/ProfileCards/UserGeneratedContent.h"
#include "Tallik/ProfileCards/UserGeneratedContentLayoutKey.h"
#include "Tallik/ProfileCards/UserGeneratedContentViews.h"

#include <QLabel>
#include <QAbstractScrollArea>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QWidget>

#include <cstdint>
#include <map>
#include <functional>
#include <memory>
#include <vector>

namespace TKD {
class UiContext;
}

namespace Tallik::ProfileCards {

class UGCPageViewContext;
class UserGeneratedContentController;

class UserGeneratedContentLayout : public QWidget {
public:
    static constexpr int kSpacing = 10;
    static constexpr int kLongPressMs = 500;
    static constexpr int kPressSlop = 8;
    static constexpr int kMoreSize = 18;
    static constexpr int kReflowMs = 250;
    static constexpr int kFrameMs = 10;
    // The reflow's ease-in-out curve (cubic through 0.42, 0 and 0.58, 1).
    static double ease(double t);
    static constexpr int kMoreRight = 11;
    // While a dragged card's image reaches past an edge of the scroll area around the layout, the
    // area scrolls by that overlap 35 times a second.
    static constexpr int kAutoScrollMs = 1000 / 35;

    struct Placed {
        std::vector<QPoint> offsets;
        int height = 0;
    };
    // The places of cards of these sizes and widths; half-width cards pair up.
    static Placed place(const std::vector<QSize>& sizes, const std::vector<bool>& half);
    // The menu's item texts for a card in the read-write mode.
    static std::vector<QString> menuTexts(const UserGeneratedContent& card);

    // context: where card screens open (none: cards are shown only). key: the hosting page's, whose
    // card states the layout goes on from and keeps (none: its own, which go with it).
    UserGeneratedContentLayout(TKD::UiContext& ctx, std::shared_ptr<UserGeneratedContentController> controller,
                               std::shared_ptr<UGCPageViewContext> context = nullptr, QWidget* parent = nullptr,
                               std::shared_ptr<UserGeneratedContentLayoutKey> key = nullptr);
    ~UserGeneratedContentLayout() override;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    int cardCount() const { return static_cast<int>(m_cards.size()); }
    // At a screen position, or under the "more" button with right edges aligned.
    void showMenu(int index, QPoint globalPos, QWidget* under = nullptr);
    // What the cards run once they started a chat or a call: the host's close action.
    void setOnAction(std::function<void()> onAction);
    // A tap on the card at index: a new-card placeholder opens the kind chooser.
    void tapCard(int index);
    // The drag of a card (read-write mode, movable cards), as a long press starts it: grab is the
    // pointer in the card; moves over another card move the dragged one there; a drop ends it and
    // the card slides from where it was dropped into its place over 250 ms. Until it stands there
    // the drag is not over: the card stays highlighted and no other drag, menu or "more" starts.
    void startDrag(int index, QPoint grab);
    void dragTo(QPoint at);
    void endDrag();
    int dragIndex() const { return m_dragIndex; }
    // A card is dragged or slides back into its place.
    bool dragRuns() const { return m_dragged != nullptr; }
    QWidget* card(int index) const
    {
        return index >= 0 && index < cardCount() ? m_cards[static_cast<size_t>(index)] : nullptr;
    }

protected:
    void resizeEvent(QResizeEvent*) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    int indexOfSlot(const QObject* slot) const;
    // Cards move from their places to the new ones over 250 ms after the list changed.
    void startReflow();
    void cancelPress();
    void autoScroll();
    void stopAutoScroll();
    // The image that follows the pointer: the card built for dragging, in its highlighted frame.
    QWidget* buildDragImage(const UserGeneratedContent& card, int cardWidth);
    void startReturn(QPoint from);
    // A change of the controller's shown list: a list that differs card by card is shown, and the
    // cards move to their new places.
    void _onContentsUpdated();
    // The card screen of card, as at index when its menu or placeholder was built: a card back
    // replaces it, an empty answer deletes it, none leaves it.
    void _onEditContent(const UserGeneratedContent::Ptr& card, int index, QWidget* element);
    void _updateContentAlignment(const UserGeneratedContent::Ptr& card, int index, UserGeneratedContentAlignment width);
    void _onDeleteContent(int index);
    // "Edit panel", the width change and "Delete", under buttonKey (right edges aligned) or at the
    // screen position.
    void _showContextMenu(const UserGeneratedContent::Ptr& card, int index, QPoint position, QWidget* buttonKey);
    // A real card in its frame (highlighted while dragged, fading back once landed); in the
    // read-write mode with no drag running, the frame opens the menu on a right click and shows
    // the "more" button while the pointer is over it. A placeholder stays as it is.
    QWidget* _wrapIfNotPlaceholder(QWidget* view, const UserGeneratedContent& card, bool dragged, bool landed);
    // The grab point in the card: the pointer's, taken at half the card's width when lower than
    // 0.75 of it (the image may be shorter than the card).
    static QPoint _dragAnchorStrategyHandlingPossibleDifferentChildAndFeedbackSizes(QPoint pointer, QSize card);
    void _onDragStart(int index, QPoint grab);
    // The image moved: the scroll area scrolls while it reaches past an edge.
    void _onDragUpdate();
    // The dragged card over the card at index: it moves there (past a full-width card only once
    // the image has passed the far edge).
    void _onMoveContent(int index);
    // Every drop: the card slides from the drop point into its place.
    void _onDragCanceled(QPoint dropPoint);
    // The slide back ended (or there was none): the drag is over.
    void _onPostDragTransitionFinished();
    // Shows the controller's list: cards still shown with the same look keep their slots.
    void rebuild();
    // A card's view at a width, with the layout's mode, drag and action.
    QWidget* buildView(const UserGeneratedContent& card, int cardWidth);
    Placed relayout(int width, bool apply) const;

    TKD::UiContext& m_ctx;
    std::shared_ptr<UserGeneratedContentController> m_controller;
    std::shared_ptr<UGCPageViewContext> m_context;
    std::function<void()> m_onAction;
    uint64_t m_listener = 0;
    UgcList m_shown;
    std::vector<QWidget*> m_cards;
    // What a slot was made for: a slot is kept while its card is shown with the same look.
    struct Look {
        UserGeneratedContentAccessMode mode{};
        bool dragRuns = false;
        bool dragged = false;
        bool placeholder = false; // the dragged card's grey place
        bool landed = false;
        bool operator==(const Look&) const = default;
    };
    struct Built {
        UserGeneratedContent::Ptr card;
        int width = 0;
        Look look;
        QWidget* slot = nullptr;
        QWidget* frame = nullptr; // the card frame around the view; none for placeholders
        QWidget* view = nullptr;
    };
    std::vector<Built> m_built; // parallel to m_cards
    bool m_buildAll = false;    // the next rebuild makes every slot anew
    UserGeneratedContent::Ptr m_dragged;
    int m_dragIndex = -1;
    QPoint m_grab;
    QWidget* m_dragImage = nullptr;
    uint64_t m_pressTimer = 0;
    QPointer<QWidget> m_pressSlot; // the slot a press that may become a drag began on
    QPoint m_pressAt;              // in the layout
    QPoint m_pressGrab;            // in the slot
    std::map<const UserGeneratedContent*, QPoint> m_reflowFrom;
    // What each shown card's view keeps across rebuilds (expanded, page), by card identity.
    std::shared_ptr<UserGeneratedContentLayoutKey> m_key;
    uint64_t m_reflow = 0;
    int m_elapsed = 0;
    double m_progress = 1;
    int m_reflowFromHeight = 0;
    mutable int m_placedHeight = 0; // the height of the last placing, as the reflow has got it
    int m_builtWidth = 0;           // the width the card views were built for
    QPointer<QAbstractScrollArea> m_scrollArea;
    QPoint m_pointer; // the drag's pointer on the screen
    uint64_t m_autoScroll = 0;
    UserGeneratedContent::Ptr m_returning; // the dragged card while it slides back
    UserGeneratedContent::Ptr m_landed;    // the card whose drag just ended, during its rebuild
    QPoint m_returnFrom;
    uint64_t m_return = 0;
    int m_returnElapsed = 0;
};

} // namespace Tallik::ProfileCards
