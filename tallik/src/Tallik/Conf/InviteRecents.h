#pragma once
// Tallik::Conf::InviteRecents: the "Recents" tab of the conference invite page: the recent calls
// the main window sends, each resolved to a contact of the local persona (a stand-alone synthetic
// contact over the number when none is found, so it can still be invited), a display text
// ("Anonymous" when nothing names it) and a lower-case search key.
#include "Tallik/Mw/RecentItemInfoEx.h"

#include <QList>

#include <memory>
#include <vector>

namespace TKD {
class UiContext;
}

namespace TKD::Zaz {
class ZazContactsList;
}

namespace Tallik::Conf {

class InviteRecents {
public:
    // One item per recent call, in order; contacts may be null (no contacts list).
    static std::vector<Mw::RecentItemInfoEx> prepare(TKD::UiContext& ctx,
                                                     const std::shared_ptr<TKD::Zaz::ZazContactsList>& contacts,
                                                     const QList<Mw::RecentItemInfo>& recents);
    // The items whose key holds text lower-cased (special characters removed); all for none.
    static std::vector<Mw::RecentItemInfoEx> filter(const std::vector<Mw::RecentItemInfoEx>& items,
                                                    const QString& text);
    // "number (name)", or the number alone without a name.
    static QString numberAndName(const QString& number, const QString& name);
    // The characters of a number (digits, "+", "*", "#") of text.
    static QString dialable(const QString& text);
};

} // namespace Tallik::Conf
