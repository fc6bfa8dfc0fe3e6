#pragma once
// Tallik::Contacts::ContactsHomePage: the home page of the Contacts tab's page stack: "Contact not
// selected" over "Select contact to see more info", raised 36 from the bottom.
#include "Tallik/Utils/ViewPage.h"

namespace Tallik::Contacts {

class ContactsHomePage : public Utils::ViewPage {
public:
    static constexpr int kRaise = 36;
    ContactsHomePage() : ViewPage(false) {}
    QWidget* createWidget(Utils::ViewController& controller, QWidget* parent) override;
};

} // namespace Tallik::Contacts
