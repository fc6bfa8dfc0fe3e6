#pragma once
// Tallik::Widgets::PriceChip: one amount of a price row, 90 by 44 with corners of 8 (through the
// style's size function): its price text centred, on the selection colour when selected. A click
// anywhere on it reports its amount in cents.
#include "Tallik/Widgets/Payment/PaymentConfiguratorStyle.h"
#include "Tallik/Widgets/Controls/TapState.h"

#include <QWidget>

#include <cstdint>
#include <functional>

namespace Tallik::Widgets {

class PriceChip : public QWidget {
public:
    static constexpr double kWidth = 90;
    static constexpr double kHeight = 44;
    static constexpr double kRadius = 8;

    using OnSelected = std::function<void(int64_t cents)>;

    PriceChip(int64_t cents, bool selected, const PaymentConfiguratorStyle& style, OnSelected onSelected,
              QWidget* parent = nullptr);

    int64_t cents() const { return m_cents; }
    bool selected() const { return m_selected; }
    void setSelected(bool selected);
    const QString& text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    int64_t m_cents;
    bool m_selected;
    PaymentConfiguratorStyle m_style;
    OnSelected m_onSelected;
    QString m_text;
    TapState m_tap;
};

} // namespace Tallik::Widgets
