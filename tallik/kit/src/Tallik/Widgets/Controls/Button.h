#pragma once
// Tallik::Widgets::Button: the kit's standard buttons: round icon buttons on a circle, pill-shaped
// text buttons (light, outlined, solid), accept and decline, and a few fixed pieces. Clicking runs
// the given action; a text button without an action is disabled (dimmed, basic cursor, no tap).
// Static factories only.
#include <QColor>
#include <QFont>
#include <QPointF>
#include <QString>

#include <functional>
#include <optional>

class QWidget;
class QAbstractButton;
class QPainter;
class QRectF;

namespace TKD {
class UiContext;
}

namespace Tallik::Widgets {

class RoundLink;

struct ButtonTextOptions {
    int style = 2;                 // 0 light, 1 outlined, 2 solid, other: bare text
    std::optional<QColor> bgColor; // style 2 only
    std::optional<QColor> fgColor;
    int height = 45;
    std::optional<int> width = 350; // none: as wide as its place allows
    std::optional<QFont> styleText; // semibold 18 when none
    bool isPending = false;         // a veil with a spinner over the button (needs the context)
};

class Button {
public:
    static constexpr int kRoundSize = 36;
    // The contact action's caption line: 20 px for its 14 px.
    static constexpr double kCaptionLineHeight = 20.0 / 14;
    using TextOptions = ButtonTextOptions;

    static QAbstractButton* roundBack(TKD::UiContext& ctx, std::function<void()> onTap, QWidget* parent = nullptr);
    static QAbstractButton* roundClose(TKD::UiContext& ctx, std::function<void()> onTap, QWidget* parent = nullptr);
    static QAbstractButton* roundDots(TKD::UiContext& ctx, std::function<void()> onTap, QWidget* parent = nullptr);
    static QAbstractButton* roundForward(TKD::UiContext& ctx, std::function<void()> onTap, QWidget* parent = nullptr);
    static QAbstractButton* roundEdit(TKD::UiContext& ctx, std::function<void()> onTap, QWidget* parent = nullptr);
    // 60 with isLarge, else 36; accent (20 % and disabled without a tap); white arrow.
    static RoundLink* roundNext(TKD::UiContext& ctx, std::function<void()> onTap, bool isLarge = false);
    static RoundLink* roundAction(TKD::UiContext& ctx, const QString& icon, std::function<void()> onTap,
                                  std::optional<QColor> bgColor = {}, std::optional<QColor> assetColor = {});
    // The icon of a round action, for RoundLink::setIcon.
    static std::function<void(QPainter&, const QRectF&)> roundActionIcon(TKD::UiContext& ctx, const QString& icon,
                                                                         std::optional<QColor> assetColor = {});
    static RoundLink* roundApply(TKD::UiContext& ctx, std::function<void()> onTap);
    // 60, accent, a 30 px plus in its own colours. Given a stack, it becomes the stack's child and
    // stays 16 from its right and bottom edges, over the stack's other children.
    static RoundLink* positionedAdd(TKD::UiContext& ctx, std::function<void()> onTap, QWidget* stack = nullptr);
    // A 60 px light accent circle with the icon, and the caption under it.
    static QWidget* contactAction(TKD::UiContext& ctx, const QString& icon, std::function<void()> onTap,
                                  const QString& caption);
    // An empty 36 x 36 box standing where a row has no round button.
    static QWidget* roundPlaceholder(QWidget* parent = nullptr);
    // The "Change photo" pill.
    static QWidget* photoSelector(TKD::UiContext& ctx, std::function<void()> onTap);

    static QWidget* withText(std::function<void()> onTap, const QString& text, TextOptions options = {});
    // Turns a button made by withText on or off in place, in the look withText gives that state; off,
    // it withholds its tap (a hover or press on it goes on).
    static void setTextEnabled(QWidget* button, bool enabled, const TextOptions& options = {});
    // The same; a pending button gets the veil with a spinner half its height.
    static QWidget* withText(TKD::UiContext& ctx, std::function<void()> onTap, const QString& text,
                             TextOptions options);
    static QWidget* text(std::function<void()> onTap, const QString& text);
    static QWidget* outlinedWithText(std::function<void()> onTap, const QString& text);
    static QWidget* solidWithText(std::function<void()> onTap, const QString& text);
    static QWidget* accept(TKD::UiContext& ctx, bool pending, std::function<void()> onTap);
    static QWidget* decline(TKD::UiContext& ctx, bool pending, std::function<void()> onTap);
    // child made clickable; disabled when neither callback is given.
    static QWidget* withChild(QWidget* child, std::function<void()> onTap,
                              std::function<void(QPointF)> onContextMenu = nullptr);

private:
    static QAbstractButton* round(TKD::UiContext& ctx, const QString& name, const QString& asset, const QString& glyph,
                                  std::function<void()> onTap, QWidget* parent);
};

} // namespace Tallik::Widgets
