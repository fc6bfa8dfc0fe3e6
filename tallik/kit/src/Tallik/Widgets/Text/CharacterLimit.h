#pragma once
// Tallik::Widgets::CharacterLimit: limits of text fields counted in user-perceived characters
// (an emoji, a flag or a letter with its accents is one), not in UTF-16 units as QLineEdit's
// maxLength counts them.
#include <QString>

class QLineEdit;

namespace Tallik::Widgets {

class CharacterLimit {
public:
    static int count(const QString& text);
    // text cut to its first limit characters.
    static QString limit(const QString& text, int limit);
    // Cuts the field's text to limit characters, the cursor kept where it was (or at the new end);
    // true when it cut. Meant for the field's textChanged: the cut changes the text once more.
    static bool enforce(QLineEdit& field, int limit);
    // An edit's text fitted to max characters by dropping those just before cursor (what was
    // typed or pasted there), the cursor moved with them; the text's end is cut when that is not
    // enough.
    static QString fit(const QString& text, int& cursor, int max);
};

} // namespace Tallik::Widgets
