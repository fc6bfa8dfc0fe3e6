#pragma once
// Tallik::ProfileCards::UserGeneratedContentPageView: a card's items one per page: the pages
// (swiped sideways only when the card is interactive), the page dots 5 px under them, and, on an
// interactive card, the round previous and next buttons centred in the card's side inset and on
// the tile's height, so that they stick out of the card; they are laid over the nearest card
// layout (or the window) so that they take taps there too. Steps animate for 250 ms, linearly, on
// the window's scheduler. The page survives rebuilds with new sizes.
#include "Tallik/ProfileCards/UGCPageListenerBuilder.h"
#include "Tallik/Widgets/Lists/PageController.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>

namespace TKD {
class UiContext;
}

namespace Tallik::ProfileCards {

class UserGeneratedContentPageView : public QWidget {
public:
    static constexpr int kButtonSize = 28;
    static constexpr int kDotsGap = 5;
    static constexpr int kBottomInset = 5;
    static constexpr int kAnimationMs = 250;
    static constexpr int kFrameMs = 10;
    static constexpr QRgb kActiveDot = 0xFF6897F0;
    static constexpr QRgb kInactiveDot = 0xFFD7D8DB;

    using ItemBuilder = std::function<QWidget*(int index)>;

    UserGeneratedContentPageView(TKD::UiContext& ctx, int itemCount, double padding, double parentHeight,
                                 bool interactive, ItemBuilder itemBuilder, QWidget* parent = nullptr);
    ~UserGeneratedContentPageView() override;

    Widgets::PageController& controller() { return m_controller; }
    int itemCount() const { return m_itemCount; }
    // Moves to page over 250 ms.
    void animateTo(int page);
    // The page a step under way goes to; none between steps.
    std::optional<int> animationTarget() const
    {
        return m_animation ? std::optional<int>(static_cast<int>(m_to)) : std::nullopt;
    }
    // A swipe's position (fractional pages), as a drag sets it.
    void setPosition(double page);
    // The two arrow holders (visible only with a button in them) and the dots.
    UGCPageListenerBuilder* previousButton() const { return m_previous; }
    UGCPageListenerBuilder* nextButton() const { return m_next; }
    QWidget* dots() const { return m_dots; }
    // Where the arrows stand, in this view's coordinates: left edge of the previous one and right
    // edge of the next one at (padding - 28) / 2 from the sides; bottoms (parentHeight - 28) / 2 up.
    QRect previousButtonRect() const;
    QRect nextButtonRect() const;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void placePages();
    void placeButtons();
    void ensurePage(int index);
    void stopAnimation();
    QWidget* buttonHost() const;

    TKD::UiContext& m_ctx;
    int m_itemCount;
    double m_padding;
    double m_parentHeight;
    bool m_interactive;
    ItemBuilder m_itemBuilder;
    Widgets::PageController m_controller;
    QWidget* m_viewport = nullptr;
    std::map<int, QWidget*> m_pages;
    QWidget* m_dots = nullptr;
    QPointer<UGCPageListenerBuilder> m_previous;
    QPointer<UGCPageListenerBuilder> m_next;
    // The arrow buttons while a page shows them.
    QPointer<QWidget> m_previousArrow;
    QPointer<QWidget> m_nextArrow;
    QPointer<QWidget> m_host;
    uint64_t m_animation = 0;
    double m_from = 0, m_to = 0;
    int m_elapsed = 0;
    std::optional<QPoint> m_pressAt;
    double m_pressPage = 0;
};

} // namespace Tallik::ProfileCards
