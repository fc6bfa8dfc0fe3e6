#pragma once
// Tallik::Calls::RecentsSearch: which call-history groups the recents list keeps for a search text
// and a filter mode: names that contain the lower-cased text, or numbers whose digits contain the
// text's digits (a text with any character beyond digits, spaces, brackets, '+' and '-' searches
// names only). Modes: 1 all, 2 address book, 3 service users, 4 my groups. Qt Core only.
#include <QString>

#include <cstdint>
#include <functional>

namespace Tallik::Calls {

struct RecentsQuery {
    QString text;   // trimmed, lower-cased
    QString digits; // empty when the text is not a number
    int mode = 1;

    static RecentsQuery of(const QString& search, int mode);
    // Off for an empty text in mode 1: the whole history is shown.
    bool isFiltered() const { return !text.isEmpty() || mode != 1; }
};

struct RecentsCandidate {
    QString name;
    QString numberDisplay;
    uint32_t flags = 0;
    // Modes 2 and 4 ask the native history.
    std::function<bool()> inAddressBook;
    std::function<bool()> inMyGroups;
};

class RecentsSearch {
public:
    static QString digitsOf(const QString& text);
    static bool keeps(const RecentsQuery& query, const RecentsCandidate& item);
};

} // namespace Tallik::Calls
