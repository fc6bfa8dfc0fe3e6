#pragma once
// Tallik::Widgets::AmountLineEdit: a line edit whose typing passes a digits-only filter and then an
// amount formatter; it keeps the amount as integer cents (none while empty) and reports each edit.
// The formatter belongs to the owner and outlives the field. Thread: the GUI thread.
#include "TKL/Payment/AmountInputFormatter.h"

#include <QLineEdit>

#include <functional>
#include <optional>

namespace Tallik::Widgets {

class AmountLineEdit : public QLineEdit {
public:
    using OnChanged = std::function<void(std::optional<int64_t> cents)>;

    AmountLineEdit(const TKL::Payment::AmountInputFormatter& formatter, OnChanged onChanged, QWidget* parent = nullptr);

    // Shows text as it is (no formatting, no report) with the amount it stands for.
    void setAmountText(const QString& text, std::optional<int64_t> cents);
    const std::optional<int64_t>& cents() const { return m_cents; }

    // The digits of a value, the selection moved with them.
    static TKL::Payment::TextEditingValue digitsOnly(const TKL::Payment::TextEditingValue& value);

private:
    void onEdited(const QString& text);

    const TKL::Payment::AmountInputFormatter& m_formatter;
    OnChanged m_onChanged;
    QString m_lastText;
    std::optional<int64_t> m_cents;
};

} // namespace Tallik::Widgets
