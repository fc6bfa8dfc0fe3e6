/*
 * Walks text by grapheme boundaries, so that a cut never splits a surrogate pair or a combined
 * character. Counts are in graphemes, while cursors and cut positions are UTF-16 offsets. limit()
 * and enforce() drop the end of the text; fit() first drops what lies before the cursor.
 */
#include "Tallik/Widgets/Text/CharacterLimit.h"

#include <QLineEdit>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace Tallik::Widgets {

int CharacterLimit::count(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() > 0) ++count;
    return count;
}

QString CharacterLimit::limit(const QString& text, int limit)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    qsizetype end = 0;
    while (count < limit) {
        const qsizetype next = finder.toNextBoundary();
        // The text ended before the limit was reached, so it is returned whole. A limit of 0 or
        // less skips the loop and gives an empty string.
        if (next < 0) return text;
        end = next;
        ++count;
    }
    return text.left(end);
}

QString CharacterLimit::fit(const QString& text, int& cursor, int max)
{
    int excess = count(text) - max;
    if (excess <= 0) return text;
    cursor = std::clamp<int>(cursor, 0, int(text.size()));
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(cursor);
    qsizetype cut = cursor;
    // Steps back one character per excess one: "abXYc" with cursor 4 and max 3 cuts back to 2,
    // giving "abc" with the cursor at 2.
    while (excess > 0 && cut > 0) {
        const qsizetype previous = finder.toPreviousBoundary();
        if (previous < 0) break;
        cut = previous;
        --excess;
    }
    QString out = text.left(cut) + text.mid(cursor);
    cursor = int(cut);
    // Too little stood before the cursor: "abcde" with cursor 1 and max 3 becomes "bcde", then
    // "bcd" with the cursor at 0.
    if (excess > 0) {
        out = CharacterLimit::limit(out, max);
        cursor = std::min<int>(cursor, int(out.size()));
    }
    return out;
}

bool CharacterLimit::enforce(QLineEdit& field, int limit)
{
    const QString text = field.text();
    const QString limited = CharacterLimit::limit(text, limit);
    // limit() returns a prefix, so equal sizes mean equal texts. This also ends the nested call
    // that setText() causes when enforce() hangs on textChanged.
    if (limited.size() == text.size()) return false;
    const int cursor = std::min<int>(field.cursorPosition(), limited.size());
    field.setText(limited);
    field.setCursorPosition(cursor);
    return true;
}

} // namespace Tallik::Widgets
