/*
 * Repairs text to digits and a length limit, as a line edit's validator or through static calls
 * for a multi-line field; digits are filtered first, so dropped characters don't use up the limit.
 */
#include "Tallik/Widgets/Text/FieldFilter.h"

#include "Tallik/Widgets/Text/CharacterLimit.h"

#include <QPlainTextEdit>

#include <algorithm>

namespace Tallik::Widgets {

namespace {

// QChar::isDigit also accepts the digits of other scripts; the bound leaves 0 to 9.
bool isDigit(QChar c)
{
    return c.isDigit() && c.unicode() < 128;
}

} // namespace

FieldFilter::FieldFilter(std::optional<int> maxLength, bool numbersOnly, QObject* parent)
    : QValidator(parent), m_maxLength(maxLength), m_numbersOnly(numbersOnly)
{}

QValidator::State FieldFilter::validate(QString& input, int& pos) const
{
    if (m_numbersOnly) {
        // Counted before the removal shifts the text: "1-23" with the cursor at 3 loses one
        // character before it and becomes "123" with the cursor at 2.
        const int dropped = int(std::count_if(input.begin(), input.begin() + std::min<qsizetype>(pos, input.size()),
                                              [](QChar c) { return !isDigit(c); }));
        input.removeIf([](QChar c) { return !isDigit(c); });
        pos -= dropped;
    }
    if (m_maxLength) input = CharacterLimit::fit(input, pos, *m_maxLength);
    return Acceptable;
}

QString FieldFilter::allowed(QString text, std::optional<int> maxLength, bool numbersOnly)
{
    if (numbersOnly) text.removeIf([](QChar c) { return !isDigit(c); });
    if (maxLength) text = CharacterLimit::limit(text, *maxLength);
    return text;
}

bool FieldFilter::apply(QPlainTextEdit& edit, std::optional<int> maxLength, bool numbersOnly)
{
    const QString text = edit.toPlainText();
    const QString kept = allowed(text, maxLength, numbersOnly);
    // setPlainText emits textChanged, so a handler of that signal comes back here; equal text ends
    // the round.
    if (kept == text) return false;
    edit.setPlainText(kept);
    edit.moveCursor(QTextCursor::End);
    return true;
}

} // namespace Tallik::Widgets
