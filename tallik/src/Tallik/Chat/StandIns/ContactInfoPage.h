#pragma once
// Tallik::Chat::StandIns::ContactInfoPage: stands in for the contact card page until the contact
// screens come: the contact's display name on a page named "page.contactInfo".
#include "Tallik/Chat/StandIns/StandInPage.h"

#include <memory>

namespace TKD::Zaz {
class ZazContact;
}

namespace Tallik::Chat::StandIns {

class ContactInfoPage : public StandInPage {
public:
    explicit ContactInfoPage(std::shared_ptr<TKD::Zaz::ZazContact> contact);
    const std::shared_ptr<TKD::Zaz::ZazContact>& contact() const { return m_contact; }

private:
    std::shared_ptr<TKD::Zaz::ZazContact> m_contact;
};

} // namespace Tallik::Chat::StandIns
