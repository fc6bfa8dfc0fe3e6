/*
 * Turns a contact selection into a list of ids and a list of numbers and blocks both. Next reads
 * the inherited selector through targetsOf, passes the two lists to the block list in one call and
 * then pops the page. The body is just the inherited picker in a padded column.
 */
#include "Tallik/Privacy/AddBlockContactPage.h"

#include "TKD/Zaz/ZazContact.h"
#include "TKD/Zaz/ZazContactsSelectorModel.h"
#include "Tallik/Utils/BlockList.h"

#include <QVBoxLayout>

namespace Tallik::Privacy {

AddBlockContactPage::AddBlockContactPage(TKD::UiContext& ctx) : FlowContactsPickerPage(ctx) {}

std::pair<QStringList, QStringList> AddBlockContactPage::targetsOf(const TKD::Zaz::ZazContactsSelectorModel& model)
{
    QStringList ids, numbers;
    for (const auto& entry : model.selection()) {
        const uint64_t uid = entry.contact ? entry.contact->userId() : entry.userId;
        // An entry goes to exactly one list. Id 0 and ids from kPstnUidBit up stay out of the id
        // list and go by number.
        if (uid != 0 && uid < TKD::Zaz::kPstnUidBit)
            ids << QString::number(uid);
        else
            numbers << (entry.number    ? entry.number->chatNumber()
                        : entry.contact ? entry.contact->callNumber()
                                        : QString());
    }
    return {ids, numbers};
}

void AddBlockContactPage::onNext()
{
    if (!canGoNext()) return;
    auto [ids, numbers] = targetsOf(*m_selector);
    Utils::BlockList::of(m_ctx).block(ids, numbers);
    popPage();
}

QWidget* AddBlockContactPage::createWidget(Utils::ViewController&, QWidget* parent)
{
    // The picker makes its own filter of the address book: the user's own contact stays out of it.
    auto* body = new QWidget(parent);
    body->setObjectName("privacy.addBlock");
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 16, 0, 16);
    Contacts::ContactsPickerWidget::Options options;
    options.withModeSelector = false;
    column->addWidget(makePicker(std::move(options)), 1);
    return body;
}

} // namespace Tallik::Privacy
