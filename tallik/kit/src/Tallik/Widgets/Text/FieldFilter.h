#pragma once
// Tallik::Widgets::FieldFilter: fits each edit of a text field to its rules instead of refusing
// it: digits only (the digits of a pasted "1-23" give "123"), and at most maxLength characters
// counted as a reader counts them (an emoji is one); characters beyond the limit are dropped
// where they were typed or pasted.
#include <QValidator>

#include <optional>

class QPlainTextEdit;

namespace Tallik::Widgets {

class FieldFilter : public QValidator {
public:
    FieldFilter(std::optional<int> maxLength, bool numbersOnly, QObject* parent);
    State validate(QString& input, int& pos) const override;

    // The text within the rules.
    static QString allowed(QString text, std::optional<int> maxLength, bool numbersOnly);
    // A multi-line field's text put within the rules, the cursor at the end; true when it changed
    // (the field then reports its text once more). Meant for the field's textChanged.
    static bool apply(QPlainTextEdit& edit, std::optional<int> maxLength, bool numbersOnly);

private:
    std::optional<int> m_maxLength;
    bool m_numbersOnly;
};

} // namespace Tallik::Widgets
