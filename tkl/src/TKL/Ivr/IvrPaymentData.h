#pragma once
// TKL::Ivr::IvrPaymentData: what a charge option hands its payment page and gets back: the payment
// settings and the payment's description.
#include "TKL/Payment/PaymentData.h"

#include <QString>

namespace TKL::Ivr {

struct IvrPaymentData {
    TKL::Payment::PaymentData paymentData;
    QString description;

    bool operator==(const IvrPaymentData&) const = default;
};

} // namespace TKL::Ivr
