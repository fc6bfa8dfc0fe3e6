#pragma once
// Tallik::Wallet::TopUpButtons: the amount buttons of the wallet page and of the automatic
// top-up dialog: a rounded box 44 high with the text centred and an optional smaller second line.
// Normal: light grey, dark text; highlighted: blue, white texts; disabled: the normal look at
// half opacity, not tappable.
#include <QColor>
#include <QHBoxLayout>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QLabel;

namespace Tallik::Widgets {
class Link;
}

namespace Tallik::Wallet::TopUpButtons {

class Box : public QWidget {
public:
    enum Style { normal = 1, highlighted = 2, disabled = 3 };

    Box(Style style, const QString& text, int width, const std::optional<QString>& text2, std::function<void()> onTap);
    Style style() const { return m_style; }
    // Takes another style in place: a press or the pointer on the box stays.
    void setStyle(Style style);
    QColor fill() const;
    // 0.5 for the disabled style, else 1.
    double opacity() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QColor ink() const;

    Style m_style;
    std::vector<QLabel*> m_texts;
    Widgets::Link* m_link = nullptr;
};

QWidget* button(std::function<void()> onTap, Box::Style style, const QString& text, int width,
                const std::optional<QString>& text2 = std::nullopt);
// "Auto", 82 wide: disabled without a card; with a card highlighted over "$" and the amount while
// automatic top-up is on, else normal.
QWidget* autoButton(int dollars, bool enabled, bool hasCard, std::function<void()> onTap);
// Adds a button to a row spread over the width: the first at the start, the last at the end,
// equal gaps between.
void addSpread(QHBoxLayout* row, QWidget* button);

} // namespace Tallik::Wallet::TopUpButtons
