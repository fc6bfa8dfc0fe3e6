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
        if (next < 0) return text;
        end = next;
        ++count;
    }
    return text.left(end);
}

bool CharacterLimit::enforce(QLineEdit& field, int limit)
{
    const QString text = field.text();
    const QString limited = CharacterLimit::limit(text, limit);
    if (limited.size() == text.size()) return false;
    const int cursor = std::min<int>(field.cursorPosition(), limited.size());
    field.setText(limited);
    field.setCursorPosition(cursor);
    return true;
}

} // namespace Tallik::Widgets
