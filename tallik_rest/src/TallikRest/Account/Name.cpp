/*
 * Trims before looking for white space, so a leading blank never produces an empty first name.
 */
#include "TallikRest/Account/Name.h"

namespace TallikRest::Account {

Name Name::split(const QString& fullName)
{
    const QString text = fullName.trimmed();
    // Only the first white space splits: "Anna Maria Lee" gives "Anna" and "Maria Lee".
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isSpace()) return {text.left(i).trimmed(), text.mid(i + 1).trimmed()};
    }
    return {text, QString()};
}

QString Name::compose(const QString& first, const QString& last)
{
    return (first + ' ' + last).trimmed();
}

} // namespace TallikRest::Account
