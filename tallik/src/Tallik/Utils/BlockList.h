#pragma once
// Tallik::Utils::BlockList: the window's copy of the user's blocked contacts, filled from the
// service. Contacts are found by user id and by the telephone user id of each number; when two
// share a key, the first in the service's order wins. One per window.
#include "Tallik/Utils/BlockListListenerMixin.h"
#include "TallikRest/Contacts/Contact.h"

#include <QStringList>

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace TKD {
class UiContext;
}
namespace TKD::Zaz {
class ZazContact;
}

namespace Tallik::Utils {

class BlockList {
public:
    using Contact = TallikRest::Contacts::Contact;
    using OnDone = std::function<void()>;

    explicit BlockList(TKD::UiContext& ctx) : m_ctx(ctx) {}
    static BlockList& of(TKD::UiContext& ctx);

    void addListener(BlockListListenerMixin* listener);
    void delListener(BlockListListenerMixin* listener);

    const std::vector<Contact>& contacts() const { return m_contacts; }
    // None for 0 and for an id nobody blocked.
    const Contact* findBlockedByUserId(uint64_t userId) const;

    // A failed load keeps the list as it was and tells nobody; onDone runs either way.
    void loadBlockedContacts(OnDone onDone = nullptr);
    void block(QStringList subscriptionIds = {}, QStringList phoneNumbers = {}, OnDone onDone = nullptr);
    void blockSubscription(const QString& subscriptionId);
    void blockNumber(const QString& number);
    void askForBlock(const TKD::Zaz::ZazContact& contact);
    void askForUnblock(const Contact& contact);
    void unblockContact(const QString& contactId);
    void unblockAll();

private:
    void _clear();
    void _clear(const QString& id);
    void _updateContacts(std::vector<Contact> list);
    void reindex();
    void tellListeners();

    TKD::UiContext& m_ctx;
    std::vector<Contact> m_contacts;
    std::map<uint64_t, size_t> m_blockedByUserId; // index into m_contacts
    std::vector<BlockListListenerMixin*> m_listeners;
};

} // namespace Tallik::Utils
