#include "TKL/Payment/AmountInputFormatter.h"

#include "TKL/Utils/Money.h"

#include <algorithm>

namespace TKL::Payment {

AmountInputFormatter::Edit AmountInputFormatter::edit(const TextEditingValue&, const TextEditingValue& newValue) const
{
    // NOTE: only an empty text is passed through; a non-empty one with the cursor at 0 (a delete at
    // the start) is formatted too, so the cap always holds.
    if (newValue.text.isEmpty()) return {newValue, std::nullopt};
    int64_t cents = centsOfDigits(newValue.text).value_or(0);
    if (m_cap && cents > *m_cap) cents = *m_cap;
    return {TextEditingValue::atEnd(formatCents(cents)), cents};
}

QString AmountInputFormatter::formatCents(int64_t cents) const
{
    return format(TKL::Utils::Money::dollarsOf(cents));
}

std::optional<int64_t> AmountInputFormatter::centsOfDigits(const QString& text)
{
    std::optional<int64_t> cents;
    for (const QChar c : text) {
        if (c < '0' || c > '9') continue;
        cents = std::min(kMaxCents, cents.value_or(0) * 10 + (c.unicode() - '0'));
    }
    return cents;
}

} // namespace TKL::Payment
