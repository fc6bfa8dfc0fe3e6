/*
 * Normalizes a search once in RecentsQuery::of, then tests candidates against it in keeps: the
 * mode first, the text second.
 */
#include "Tallik/Calls/RecentsSearch.h"

#include "TKD/TkdRecentItem.h"

namespace Tallik::Calls {

RecentsQuery RecentsQuery::of(const QString& search, int mode)
{
    RecentsQuery q;
    q.text = search.trimmed().toLower();
    q.digits = RecentsSearch::digitsOf(q.text);
    q.mode = mode;
    return q;
}

QString RecentsSearch::digitsOf(const QString& text)
{
    QString digits;
    for (QChar c : text) {
        if (c.isDigit() && c.unicode() < 128)
            digits += c;
        else if (c != ' ' && c != '(' && c != ')' && c != '+' && c != '-')
            return QString();
    }
    return digits;
}

// The mode is a condition on top of the text, so a matching name cannot bring back a group that
// the mode rejects. A missing callback in mode 2 or 4 rejects too.
bool RecentsSearch::keeps(const RecentsQuery& query, const RecentsCandidate& item)
{
    switch (query.mode) {
    case 2:
        if (!item.inAddressBook || !item.inAddressBook()) return false;
        break;
    case 3:
        if (!(item.flags & TKD::TkdRecentItem::kFlagServiceUser)) return false;
        break;
    case 4:
        if (!item.inMyGroups || !item.inMyGroups()) return false;
        break;
    default: break;
    }
    if (query.text.isEmpty() || item.name.toLower().contains(query.text)) return true;
    // Without this check a name search would keep every number, since any string contains the
    // empty one.
    if (query.digits.isEmpty()) return false;
    QString numberDigits;
    for (QChar c : item.numberDisplay)
        if (c.isDigit()) numberDigits += c;
    return numberDigits.contains(query.digits);
}

} // namespace Tallik::Calls
