#pragma once
// Tallik::Privacy::AddBlockContactPage: the "Add contact" page of the always-block list: a contact
// picker over the address book and a next button that acts while something is picked. Next
// blocks the picked service users by their ids and the other picks by their numbers (the number
// picked, else the contact's call number) in one call of the block list, and closes at once.
#include "Tallik/CallFlow/FlowContactsPickerPage.h"

#include <QStringList>

namespace Tallik::Privacy {

class AddBlockContactPage : public CallFlow::FlowContactsPickerPage {
public:
    explicit AddBlockContactPage(TKD::UiContext& ctx);

    QString title() const override { return "Add contact"; }
    QWidget* createWidget(Utils::ViewController& controller, QWidget* parent) override;
    void onNext() override;

    // The subscription ids and the numbers a selection blocks, in its order.
    static std::pair<QStringList, QStringList> targetsOf(const TKD::Zaz::ZazContactsSelectorModel& model);
};

} // namespace Tallik::Privacy
