/*
 * Rewrites the field after each user edit: onEdited() reduces the text to digits, lets the
 * formatter compare it with the previous text, then stores and shows the result and reports the
 * cents. m_lastText has to match what the field shows, as it is the old value of the next edit.
 */
#include "Tallik/Widgets/Text/AmountLineEdit.h"

namespace Tallik::Widgets {

using TKL::Payment::TextEditingValue;

AmountLineEdit::AmountLineEdit(const TKL::Payment::AmountInputFormatter& formatter, OnChanged onChanged,
                               QWidget* parent)
    : QLineEdit(parent), m_formatter(formatter), m_onChanged(std::move(onChanged))
{
    setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhNoPredictiveText);
    // textEdited is not emitted for setText(), so neither the rewrite in onEdited() nor
    // setAmountText() comes back here.
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) { onEdited(text); });
}

void AmountLineEdit::setAmountText(const QString& text, std::optional<int64_t> cents)
{
    m_lastText = text;
    m_cents = cents;
    setText(text);
}

TextEditingValue AmountLineEdit::digitsOnly(const TextEditingValue& value)
{
    TextEditingValue out;
    for (qsizetype i = 0; i < value.text.size(); ++i) {
        if (value.text[i] < u'0' || value.text[i] > u'9') continue;
        out.text += value.text[i];
        // Each kept digit before a selection end moves that end on by one: in "12.5" with the
        // cursor at 3 it moves twice.
        if (i < value.selectionStart) ++out.selectionStart;
        if (i < value.selectionEnd) ++out.selectionEnd;
    }
    return out;
}

void AmountLineEdit::onEdited(const QString& text)
{
    // Read first, because setText() moves the cursor to the end.
    const int cursor = cursorPosition();
    const TextEditingValue oldValue = TextEditingValue::atEnd(m_lastText);
    const auto result = m_formatter.edit(oldValue, digitsOnly({text, cursor, cursor}));
    m_lastText = result.value.text;
    m_cents = result.cents;
    setText(result.value.text);
    setCursorPosition(result.value.selectionEnd);
    if (m_onChanged) m_onChanged(m_cents);
}

} // namespace Tallik::Widgets
