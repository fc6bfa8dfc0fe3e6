#pragma once
// Tallik::Widgets::PaymentWidgetUtil: the price chip and the chip row that the payment
// configurator and the visual call-flow payment screen share.
#include "Tallik/Widgets/Payment/PriceChipRow.h"

namespace Tallik::Widgets {

class RowScrollController;

class PaymentWidgetUtil {
public:
    // A row of chips from first to last (cents, steps of 500) with selected marked; the controller
    // is attached to it.
    static PriceChipRow* spinnerSelector(int64_t selected, int64_t last, int64_t first,
                                         PriceChip::OnSelected onSelected, RowScrollController& controller,
                                         const PaymentConfiguratorStyle& style, QWidget* parent = nullptr);
    static PriceChip* priceItem(int64_t cents, bool selected, const PaymentConfiguratorStyle& style,
                                PriceChip::OnSelected onSelected, QWidget* parent = nullptr);
};

} // namespace Tallik::Widgets
