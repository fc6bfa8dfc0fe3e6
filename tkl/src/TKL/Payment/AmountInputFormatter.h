#pragma once
// TKL::Payment::AmountInputFormatter: the edit step of an amount field whose digits are cents typed
// from the right ("1", "12", "123" show 0.01, 0.12, 1.23). It keeps the amount as integer cents
// beside the text, so owners never read it back from the formatted text. Thread: the GUI thread.
#include "TKL/Payment/TextEditingValue.h"

#include <QLocale>

#include <cstdint>
#include <optional>

namespace TKL::Payment {

class AmountInputFormatter {
public:
    // Amounts saturate here (one trillion dollars), so long digit runs neither overflow nor lose cents.
    static constexpr int64_t kMaxCents = 100'000'000'000'000;

    struct Edit {
        TextEditingValue value;
        std::optional<int64_t> cents; // none for an empty field
    };

    virtual ~AmountInputFormatter() = default;

    // newValue holds digits only (the field filters first). An empty text stays empty; any other
    // is read as cents, capped, and written by format() with the cursor at its end.
    Edit edit(const TextEditingValue& oldValue, const TextEditingValue& newValue) const;
    TextEditingValue formatEditUpdate(const TextEditingValue& oldValue, const TextEditingValue& newValue) const
    {
        return edit(oldValue, newValue).value;
    }
    // The text of an amount in dollars.
    virtual QString format(double dollars) const = 0;
    QString formatCents(int64_t cents) const;
    const std::optional<int64_t>& cap() const { return m_cap; }

    // The digits of text read as cents, saturating at kMaxCents; none without a digit.
    static std::optional<int64_t> centsOfDigits(const QString& text);
    // English, United States, like the other formatters.
    static QLocale locale() { return QLocale(QLocale::English, QLocale::UnitedStates); }

protected:
    explicit AmountInputFormatter(std::optional<int64_t> cap) : m_cap(cap) {}

private:
    std::optional<int64_t> m_cap;
};

} // namespace TKL::Payment
