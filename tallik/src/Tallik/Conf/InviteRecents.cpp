#include "Tallik/Conf/InviteRecents.h"

#include "TKD/Zaz/ZazContact.h"
#include "TKD/Zaz/ZazContactsList.h"
#include "Tallik/Widgets/Text/SearchInput.h"

namespace Tallik::Conf {

using Mw::RecentItemInfoEx;
using TKD::Zaz::ZazContact;

QString InviteRecents::numberAndName(const QString& number, const QString& name)
{
    return name.isEmpty() ? number : number + " (" + name + ")";
}

QString InviteRecents::dialable(const QString& text)
{
    QString out;
    for (const QChar c : text)
        if ((c >= '0' && c <= '9') || c == '+' || c == '*' || c == '#') out += c;
    return out;
}

std::vector<RecentItemInfoEx> InviteRecents::prepare(TKD::UiContext& ctx,
                                                     const std::shared_ptr<TKD::Zaz::ZazContactsList>& contacts,
                                                     const QList<Mw::RecentItemInfo>& recents)
{
    std::vector<RecentItemInfoEx> items;
    items.reserve(size_t(recents.size()));
    for (const Mw::RecentItemInfo& r : recents) {
        RecentItemInfoEx item{r, {}, {}, nullptr};
        const uint64_t uid = r.uid > 0 ? uint64_t(r.uid) : 0;
        const bool serviceUser = ZazContact::isTallikUid(uid);
        std::shared_ptr<ZazContact> contact;
        if (contacts) {
            if (serviceUser) {
                contact = contacts->needForUser(uid);
            } else if (!contacts->handle()) {
                contact = ZazContact::dummy(ctx);
            } else {
                contact = contacts->findByUID(uid);
                if (contact && contact->handle()) contact->loadFullInfo();
            }
        }
        if (!contact || !contact->handle()) {
            ZazContact::SyntheticFields f;
            f.userId = uid;
            f.flags = ZazContact::kCallNumberE164;
            f.displayName = numberAndName(r.number, r.name);
            f.defaultNumber = r.number;
            f.callNumber = dialable(r.number);
            contact = ZazContact::synthetic(ctx, std::move(f));
        }
        QString text;
        const bool resolved = contact->isSynthetic() ? true : contact->isResolved();
        if (resolved)
            text = contact->displayName();
        else if (r.uid <= 0 || !serviceUser)
            text = numberAndName(r.number, r.name);
        else
            text = r.name;
        if (text.isEmpty()) text = "Anonymous";
        item.title = text;
        item.key = text.toLower();
        item.contact = std::move(contact);
        items.push_back(std::move(item));
    }
    return items;
}

std::vector<RecentItemInfoEx> InviteRecents::filter(const std::vector<RecentItemInfoEx>& items, const QString& text)
{
    const QString q = Widgets::SearchInput::removeSpecialChars(text).toLower();
    if (q.isEmpty()) return items;
    std::vector<RecentItemInfoEx> out;
    for (const auto& i : items)
        if (i.key.contains(q)) out.push_back(i);
    return out;
}

} // namespace Tallik::Conf
