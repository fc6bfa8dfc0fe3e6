/*
 * Opens the pages of the Contacts tab above its home page, through the base class's second page. A
 * contact that stands for a group is passed on to the group's page. A listener on the shared state
 * pops back to home, and it lives exactly as long as the controller.
 */
#include "Tallik/Contacts/ContactsViewController.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazContact.h"
#include "TKD/Zaz/ZazGroupInfo.h"
#include "TKD/Zaz/ZazState.h"
#include "Tallik/Contacts/ContactCreatePage.h"
#include "Tallik/Contacts/ContactInfoPage.h"
#include "Tallik/Contacts/ContactsHomePage.h"
#include "Tallik/Contacts/GroupScreens.h"

namespace Tallik::Contacts {

ContactsViewController::ContactsViewController(TKD::UiContext& ctx)
    : RootViewController(ctx, std::make_shared<ContactsHomePage>()), m_ctx(ctx)
{
    m_persona = TKD::Zaz::ZazState::of(ctx).createListener(nullptr, [this] { popToHome(); });
}

ContactsViewController::~ContactsViewController()
{
    // The listener's callback captures this, so it is removed here. The state is looked up without
    // being required, as it may not be there.
    if (auto* state = m_ctx.findSingle<TKD::Zaz::ZazState>()) state->removeListener(m_persona);
}

ContactsViewController& ContactsViewController::instance(TKD::UiContext& ctx)
{
    return ctx.single<ContactsViewController>();
}

void ContactsViewController::createContact()
{
    setSecondPage(std::make_shared<ContactCreatePage>(m_ctx), true);
}

void ContactsViewController::showContact(const std::shared_ptr<TKD::Zaz::ZazContact>& contact)
{
    if (!contact || !contact->isValidObj()) return;
    // Requested before the group check and for both kinds of page.
    contact->loadFullInfo();
    if (std::optional<TKD::Zaz::ZazGroupInfo> group = ContactInfoPage::groupOf(*contact)) {
        showGroup(*group);
        return;
    }
    setSecondPage(std::make_shared<ContactInfoPage>(m_ctx, contact), true);
}

void ContactsViewController::showGroup(const TKD::Zaz::ZazGroupInfo& group)
{
    setSecondPage(GroupScreens::groupPage(m_ctx, group), true);
}

} // namespace Tallik::Contacts
