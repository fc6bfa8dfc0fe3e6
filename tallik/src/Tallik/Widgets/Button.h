#pragma once
// Tallik::Widgets::Button: the kit's standard buttons: round icon buttons (back, close, more) on a
// light accent circle, and pill-shaped text buttons. Clicking runs the given action; a text button
// without an action is disabled (dimmed, basic cursor). Static factories only.
#include <QColor>
#include <QFont>
#include <QString>

#include <functional>
#include <optional>

class QWidget;
class QAbstractButton;

namespace Tallik::Widgets {

struct ButtonTextOptions {
    int style = 2; // 0 light, 1 outlined, 2 solid, other: bare text
    std::optional<QColor> bgColor;
    std::optional<QColor> fgColor;
    int height = 45;
    std::optional<int> width = 350; // none: as wide as its place allows
    std::optional<QFont> font; // semibold 18 when none
};

class Button {
public:
    static constexpr int kRoundSize = 36;

    using TextOptions = ButtonTextOptions;

    static QAbstractButton* roundBack(std::function<void()> onTap, QWidget* parent = nullptr);
    static QAbstractButton* roundClose(std::function<void()> onTap, QWidget* parent = nullptr);
    static QAbstractButton* roundDots(std::function<void()> onTap, QWidget* parent = nullptr);
    // An empty 36 x 36 box standing where a row has no round button.
    static QWidget* roundPlaceholder(QWidget* parent = nullptr);

    static QWidget* withText(std::function<void()> onTap, const QString& text, TextOptions options = {});
    static QWidget* text(std::function<void()> onTap, const QString& text);
    static QWidget* outlinedWithText(std::function<void()> onTap, const QString& text);
    static QWidget* solidWithText(std::function<void()> onTap, const QString& text);

private:
    static QAbstractButton* round(const QString& name, const QString& glyph, std::function<void()> onTap,
                                  QWidget* parent);
};

} // namespace Tallik::Widgets
