#pragma once
// Tallik::Contacts::ContactsViewController: the Contacts tab's one page stack (per window, kept
// for the run): the nothing-selected page at home, and at most one page above it: a contact card,
// a group page or the new-contact page. Each of those replaces whatever is open, even a page of
// its own kind. Another persona selected anywhere pops it to home.
#include "Tallik/Utils/RootViewController.h"

#include <memory>

namespace TKD {
class UiContext;
}
namespace TKD::Zaz {
class ZazContact;
struct ZazGroupInfo;
class ZazStateListener;
}

namespace Tallik::Contacts {

class ContactsViewController : public Utils::RootViewController {
public:
    explicit ContactsViewController(TKD::UiContext& ctx);
    ~ContactsViewController() override;

    static ContactsViewController& instance(TKD::UiContext& ctx);

    void createContact();
    // A contact row's page, its full info loaded first: a group's page (showGroup) for a group,
    // else the contact's card; nothing for a contact that is not valid.
    void showContact(const std::shared_ptr<TKD::Zaz::ZazContact>& contact);
    void showGroup(const TKD::Zaz::ZazGroupInfo& group);

private:
    TKD::UiContext& m_ctx;
    std::shared_ptr<TKD::Zaz::ZazStateListener> m_persona;
};

} // namespace Tallik::Contacts
