/*
 * Ticks the current recipients in a contact picker and turns the final selection into dial picks.
 * The constructor fills m_selector, the user changes it through the picker, and onNext passes it
 * through picksOf to m_done.
 */
#include "Tallik/CallFlow/FlowMenuChooseDial.h"

#include "TKD/Zaz/ZazContactsFilter.h"
#include "TKD/Zaz/ZazContactsList.h"
#include "TKD/Zaz/ZazContactsSelectorModel.h"

#include <QVBoxLayout>

#include <set>

namespace Tallik::CallFlow {

using TKD::Zaz::ZazContactsSelectorModel;

FlowMenuChooseDial::FlowMenuChooseDial(TKD::UiContext& ctx, Done done, const Recipients& recipients)
    : FlowContactsPickerPage(ctx), m_done(std::move(done))
{
    makeFilter(TKD::Zaz::ZazContactsList::kAddressBook, TKD::Zaz::ZazContactsFilter::kEvery);
    for (const auto& [number, contact] : recipients) {
        // Recipients without a valid contact cannot be ticked, and one already selected is
        // skipped, so two numbers of the same contact do not add it twice.
        if (!contact || !contact->isValidObj() || m_selector->testContact(*contact)) continue;
        m_selector->addContact(contact, 0);
    }
}

std::vector<FlowDialPick> FlowMenuChooseDial::picksOf(const ZazContactsSelectorModel& model)
{
    std::vector<FlowDialPick> picks;
    std::set<QString> seen;
    for (const auto& entry : model.selection()) {
        const QString number = TKD::Zaz::ZazPhoneNumberInfo::makeE164(entry.dialNumber());
        // Duplicates are judged after makeE164, so two spellings that it turns into the same
        // number count once and the first pick wins.
        if (number.isEmpty() || !seen.insert(number).second) continue;
        // The contact's own user id comes first; an entry without a contact falls back on the id
        // it carries.
        picks.push_back({number, entry.contact ? entry.contact->userId() : entry.userId});
    }
    return picks;
}

void FlowMenuChooseDial::onNext()
{
    if (!canGoNext()) return;
    m_done(picksOf(*m_selector));
}

QWidget* FlowMenuChooseDial::createWidget(Utils::ViewController&, QWidget* parent)
{
    auto* body = new QWidget(parent);
    body->setObjectName("flow.dial");
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    Contacts::ContactsPickerWidget::Options options;
    options.resolveNumbers = true;
    column->addWidget(makePicker(std::move(options)), 1);
    return body;
}

} // namespace Tallik::CallFlow
