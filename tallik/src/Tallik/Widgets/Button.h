#pragma once
// Tallik::Widgets::Button: the kit's round icon buttons (back, close, more). Clicking runs the
// given action. (Their look comes with the widget kit.)
#include <QString>

#include <functional>

class QWidget;
class QAbstractButton;

namespace Tallik::Widgets {

class Button {
public:
    static constexpr int kRoundSize = 36;

    static QAbstractButton* roundBack(std::function<void()> onTap, QWidget* parent = nullptr);
    static QAbstractButton* roundClose(std::function<void()> onTap, QWidget* parent = nullptr);
    static QAbstractButton* roundDots(std::function<void()> onTap, QWidget* parent = nullptr);

private:
    static QAbstractButton* round(const QString& name, const QString& glyph, std::function<void()> onTap,
                                  QWidget* parent);
};

} // namespace Tallik::Widgets
