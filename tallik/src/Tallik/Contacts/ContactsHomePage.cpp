/*
 * Builds a page that holds one fixed notice and does not use the controller; the bottom margin
 * keeps the lowest kRaise pixels of the column free.
 */
#include "Tallik/Contacts/ContactsHomePage.h"

#include "Tallik/Utils/NotSelectedWidget.h"

#include <QVBoxLayout>

namespace Tallik::Contacts {

QWidget* ContactsHomePage::createWidget(Utils::ViewController&, QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName("page.contactsHome");
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, kRaise);
    column->addWidget(Utils::NotSelectedWidget::build("Contact not selected", "Select contact to see more info", box));
    return box;
}

} // namespace Tallik::Contacts
