#pragma once
// Tallik::Widgets::PaymentTypeTab: one half of the payment configurator's type switch: its label
// over a divider, 2 wide in the selection colour when chosen, else 1 wide in the border colour.
// A click anywhere on it runs its action.
#include "Tallik/Widgets/Payment/PaymentConfiguratorStyle.h"
#include "Tallik/Widgets/Controls/TapState.h"

#include <QWidget>

#include <functional>

namespace Tallik::Widgets {

class PaymentTypeTab : public QWidget {
public:
    static constexpr double kLabelGap = 8;

    PaymentTypeTab(const QString& label, const PaymentConfiguratorStyle& style, std::function<void()> onTap,
                   QWidget* parent = nullptr);

    void setChosen(bool chosen);
    bool chosen() const { return m_chosen; }
    const QString& label() const { return m_label; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    QString m_label;
    PaymentConfiguratorStyle m_style;
    std::function<void()> m_onTap;
    bool m_chosen = false;
    TapState m_tap;
};

} // namespace Tallik::Widgets
