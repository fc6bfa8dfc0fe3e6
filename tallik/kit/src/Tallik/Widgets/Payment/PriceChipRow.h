#pragma once
// Tallik::Widgets::PriceChipRow: a row of price chips, 44 high on the style's background with
// corners of 8, scrolling sideways (the wheel scrolls it too): one chip per amount from the first
// to the last in steps of 500 cents, the selected amount marked.
#include "Tallik/Widgets/Payment/PriceChip.h"

#include <QScrollArea>
#include <QWidget>

#include <vector>

namespace Tallik::Widgets {

class PriceChipRow : public QWidget {
public:
    static constexpr int64_t kStep = 500;

    PriceChipRow(const PaymentConfiguratorStyle& style, PriceChip::OnSelected onSelected, QWidget* parent = nullptr);

    // Shows the chips from first to last (none when first exceeds last), keeping the ones of
    // amounts it shows already.
    void setChips(int64_t selected, int64_t last, int64_t first);
    // Moves the mark to the chip of that amount (none when no chip has it); the chips stay.
    void setSelected(int64_t cents);
    const std::vector<PriceChip*>& chips() const { return m_chips; }
    QScrollArea* scrollArea() const { return m_area; }

protected:
    void paintEvent(QPaintEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PaymentConfiguratorStyle m_style;
    PriceChip::OnSelected m_onSelected;
    QScrollArea* m_area;
    QWidget* m_content;
    std::vector<PriceChip*> m_chips;
};

} // namespace Tallik::Widgets
