#include "Tallik/Widgets/Payment/PaymentWidgetUtil.h"

#include "Tallik/Widgets/Lists/RowScrollController.h"

namespace Tallik::Widgets {

PriceChipRow* PaymentWidgetUtil::spinnerSelector(int64_t selected, int64_t last, int64_t first,
                                                 PriceChip::OnSelected onSelected, RowScrollController& controller,
                                                 const PaymentConfiguratorStyle& style, QWidget* parent)
{
    auto* row = new PriceChipRow(style, std::move(onSelected), parent);
    row->setChips(selected, last, first);
    controller.attach(row->scrollArea());
    return row;
}

PriceChip* PaymentWidgetUtil::priceItem(int64_t cents, bool selected, const PaymentConfiguratorStyle& style,
                                        PriceChip::OnSelected onSelected, QWidget* parent)
{
    return new PriceChip(cents, selected, style, std::move(onSelected), parent);
}

} // namespace Tallik::Widgets
