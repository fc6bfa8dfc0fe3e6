#pragma once
// TKL::Payment::CurrencyInputFormatter: the amount field of a price in the simple currency form
// ("$1,234.56"), optionally capped at a limit in cents.
#include "TKL/Payment/AmountInputFormatter.h"

namespace TKL::Payment {

class CurrencyInputFormatter : public AmountInputFormatter {
public:
    explicit CurrencyInputFormatter(std::optional<int64_t> limit = std::nullopt) : AmountInputFormatter(limit) {}

    QString format(double dollars) const override;
    const std::optional<int64_t>& limit() const { return cap(); }
};

} // namespace TKL::Payment
