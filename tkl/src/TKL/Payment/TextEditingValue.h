#pragma once
// TKL::Payment::TextEditingValue: a text field's text with its selection (offsets in UTF-16 code
// units; a collapsed selection is the cursor).
#include <QString>

namespace TKL::Payment {

struct TextEditingValue {
    QString text;
    int selectionStart = 0;
    int selectionEnd = 0;

    // The text with the cursor collapsed at its end.
    static TextEditingValue atEnd(QString text)
    {
        const int n = int(text.size());
        return {std::move(text), n, n};
    }
    bool operator==(const TextEditingValue&) const = default;
};

} // namespace TKL::Payment
