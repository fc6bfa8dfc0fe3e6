#include "Tallik/ProfileCards/UGCPageViewContext.h"

#include "TKD/Zaz/ZazContact.h"
#include "Tallik/Contacts/ContactInfoPage.h"
#include "Tallik/Utils/ViewController.h"

namespace Tallik::ProfileCards {

void UGCPageViewContext::showContactInfo(const std::shared_ptr<TKD::Zaz::ZazContact>& contact) const
{
    if (!m_stack || !contact) return;
    if (auto* top = dynamic_cast<Contacts::ContactInfoPage*>(m_stack->currentPage().get()))
        if (top->contact() && top->contact()->isSame(*contact)) return;
    m_stack->pushPage(std::make_shared<Contacts::ContactInfoPage>(m_ctx, contact));
}

} // namespace Tallik::ProfileCards
