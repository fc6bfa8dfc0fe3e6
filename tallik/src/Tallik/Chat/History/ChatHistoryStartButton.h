#pragma once
// Tallik::Chat::History::ChatHistoryStartButton: the history's scroll-to-start button: a round
// accent button (40 px, shadow 0x2E000000 blurred 6, spread 2) with the white chevron-down icon
// at 30 x 30, and the chat's unread badge centred over its top (a sibling widget, so the
// button's area stays exactly the circle's square). Its size animates over 250 ms to what the
// history asks (0 hides it, 40 shows it), anchored at its bottom-right corner, which the owner
// places. A tap on the button or the badge calls onTap. A child of the chat history widget; the
// UI thread.
#include "Tallik/Widgets/Theme/KitColors.h"

#include <QColor>
#include <QVariantAnimation>
#include <QWidget>

#include <functional>

namespace TKD {
class UiContext;
}

namespace Tallik::Widgets {
class RoundLink;
class UnreadBadge;
} // namespace Tallik::Widgets

namespace Tallik::Chat::History {

class ChatHistoryStartButton : public QWidget {
public:
    static constexpr int kSize = 40;
    static constexpr int kIconSize = 30;
    static constexpr int kAnimationMs = 250;
    static constexpr QRgb kColor = Widgets::KitColors::accent;
    static constexpr QRgb kShadowColor = Widgets::KitColors::shadow;

    ChatHistoryStartButton(TKD::UiContext& ctx, std::function<void()> onTap, QWidget* parent);

    // Animates toward size (0 or kSize).
    void setTargetSize(double size);
    double targetSize() const { return m_target; }
    // The size drawn now.
    double currentSize() const { return m_size; }
    void setUnread(int count);
    int unread() const { return m_unread; }
    // Keeps the bottom-right corner of the button at corner (in the parent).
    void anchorAt(QPoint bottomRight);

    Widgets::RoundLink* button() const { return m_button; }
    Widgets::UnreadBadge* badge() const { return m_badge; }

private:
    void applySize(double size);
    void relayout();
    void tap();

    TKD::UiContext& m_ctx;
    std::function<void()> m_onTap;
    Widgets::RoundLink* m_button;
    Widgets::UnreadBadge* m_badge = nullptr;
    QVariantAnimation m_animation;
    double m_size = 0;
    double m_target = 0;
    int m_unread = 0;
    QPoint m_corner;
};

} // namespace Tallik::Chat::History
