#pragma once
// TKL::Payment::DoubleInputFormatter: the amount field of a rate in the plain decimal form
// ("0.05", at most three fraction digits), capped at 100 cents.
#include "TKL/Payment/AmountInputFormatter.h"

namespace TKL::Payment {

class DoubleInputFormatter : public AmountInputFormatter {
public:
    static constexpr int64_t kCapCents = 100;

    DoubleInputFormatter() : AmountInputFormatter(kCapCents) {}

    QString format(double dollars) const override;
};

} // namespace TKL::Payment
