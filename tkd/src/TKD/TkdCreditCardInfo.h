#pragma once
// TKD::TkdCreditCardInfo: the wallet's stored card; an empty type means no card.
#include "tkd_api.h"

#include <QString>

namespace TKD {

struct TkdCreditCardInfo {
    QString type;
    QString name;
    QString lastDigits;

    bool operator==(const TkdCreditCardInfo&) const = default;
    bool isEmpty() const { return type.isEmpty(); }
    static TkdCreditCardInfo fromRecord(const tkd_zaz_CreditCardInfo& r);
};

} // namespace TKD
