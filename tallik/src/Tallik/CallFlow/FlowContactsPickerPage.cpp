/*
 * Keeps a contact selection and the next button in step for the pages built on it. makeFilter and
 * makePicker fill the shared m_selector and show it, while rightButton makes the button whose
 * action updateNext sets. The picker and the button may be made in either order, as both read the
 * model.
 */
#include "Tallik/CallFlow/FlowContactsPickerPage.h"

#include "TKD/Zaz/ZazContactsFilter.h"
#include "TKD/Zaz/ZazContactsList.h"
#include "TKD/Zaz/ZazContactsSelectorModel.h"
#include "Tallik/CallFlow/FlowMeetingOwner.h"
#include "Tallik/CallFlow/FlowUi.h"
#include "Tallik/Chat/NewChatPageGuard.h"

namespace Tallik::CallFlow {

FlowContactsPickerPage::FlowContactsPickerPage(TKD::UiContext& ctx)
    : ViewPage(false), m_ctx(ctx), m_selector(std::make_shared<TKD::Zaz::ZazContactsSelectorModel>(ctx))
{}

FlowContactsPickerPage::~FlowContactsPickerPage()
{
    // Covers a page destroyed without having been removed from the stack first.
    if (m_selector->filter) m_selector->filter->destroy();
}

void FlowContactsPickerPage::onPageRemoved()
{
    if (m_selector->filter) {
        m_selector->filter->destroy();
        // Reset as well as destroyed, so the destructor does not destroy the same filter again.
        m_selector->filter.reset();
    }
    ViewPage::onPageRemoved();
}

void FlowContactsPickerPage::makeFilter(int32_t source, uint32_t mode)
{
    // The first filter stays: a later call with another source or mode changes nothing.
    if (m_selector->filter) return;
    auto list = FlowMeetingOwner::contacts(m_ctx);
    if (!list) return;
    auto filter = list->createFilter(source, 1, false);
    filter->turnSelfContact(true);
    filter->turnWithGroups(true);
    filter->setFilter(mode, QString());
    m_selector->filter = filter;
}

bool FlowContactsPickerPage::canGoNext() const
{
    return m_selector->isNotEmpty();
}

QWidget* FlowContactsPickerPage::makePicker(Contacts::ContactsPickerWidget::Options options)
{
    m_wasEmpty = m_selector->isEmpty();
    options.model = m_selector;
    options.onModelChanged = Chat::whileAlive(*this, [](FlowContactsPickerPage& p, const auto&) {
        // Acts only when the selection turns empty or stops being empty: going from 0 to 1
        // contacts updates the button, from 1 to 2 does not.
        if (p.m_selector->isEmpty() == p.m_wasEmpty) return;
        p.m_wasEmpty = p.m_selector->isEmpty();
        p.updateNext();
    });
    m_picker = new Contacts::ContactsPickerWidget(m_ctx, std::move(options));
    return FlowUi::centred(m_picker);
}

QWidget* FlowContactsPickerPage::rightButton(QWidget* parent)
{
    m_next = new Chat::NewChatNextButton(m_ctx, nullptr, parent);
    m_next->setObjectName("flow.next");
    updateNext();
    return m_next;
}

void FlowContactsPickerPage::updateNext()
{
    // The model can change before rightButton has made the button.
    if (!m_next) return;
    m_next->setAction(canGoNext()
                          ? std::function<void()>(Chat::whileAlive(*this,
                                                                   [](FlowContactsPickerPage& p) { p.onNext(); }))
                          : std::function<void()>());
}

} // namespace Tallik::CallFlow
