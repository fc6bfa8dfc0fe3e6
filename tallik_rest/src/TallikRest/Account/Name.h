#pragma once
// TallikRest::Account::Name: a full name split into first and last name, and joined again.
#include <QString>

namespace TallikRest::Account {

struct Name {
    QString first;
    QString last;

    // Trimmed; split at the first white space, both parts trimmed. No white space: all is first.
    static Name split(const QString& fullName);
    // first, " " and last, trimmed at both ends (a missing part leaves no stray blank).
    static QString compose(const QString& first, const QString& last);
};

} // namespace TallikRest::Account
