/*
 * Shows a dial pad under a scrolled list of the contacts matching its text. Each edit arrives in
 * onPadChanged(), which stores the text, sets the shared filter and rebuilds the rows; the
 * filter's own events lead straight to rebuildResults(). Filter, search text and scroll position
 * live in one DialerFilter per UiContext, so they outlast a single widget, while the listener and
 * the scheduled search belong to the widget and end with it.
 */
#include "Tallik/Calls/DialerWidget.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazContact.h"
#include "TKD/Zaz/ZazContactsFilter.h"
#include "TKD/Zaz/ZazContactsList.h"
#include "TKD/Zaz/ZazPersona.h"
#include "Tallik/Calls/DialInput.h"
#include "Tallik/Calls/DialPad.h"
#include "Tallik/Calls/PhoneViewController.h"
#include "Tallik/Contacts/CntList.h"
#include "Tallik/Contacts/ContactInfoPage.h"
#include "Tallik/Utils/KeepScrollController.h"
#include "Tallik/Utils/SearchNumber.h"

#include <QScrollArea>
#include <QVBoxLayout>

#include <utility>

namespace Tallik::Calls {

namespace {

struct DialerFilter {
    explicit DialerFilter(TKD::UiContext&) {}
    std::shared_ptr<TKD::Zaz::ZazContactsFilter> filter;
    // What the pads last searched for, as typed.
    QString text;
    // Where the pads' results list stood.
    Utils::KeepScrollController scroll;
};

} // namespace

// Created on first success and then reused. A missing persona or contacts list gives null and is
// not remembered, so a later call tries again; callers must check for null.
std::shared_ptr<TKD::Zaz::ZazContactsFilter> DialerWidget::filter(TKD::UiContext& ctx)
{
    DialerFilter& state = ctx.single<DialerFilter>();
    if (state.filter) return state.filter;
    TKD::Zaz::ZazClient* client = TKD::Zaz::ZazClient::single(ctx);
    const std::shared_ptr<TKD::Zaz::ZazPersona> persona = client ? client->selectedPersona() : nullptr;
    if (!persona || !persona->contactsList()) return nullptr;
    state.filter = persona->contactsList()->createFilter(0, 1, true);
    return state.filter;
}

DialerWidget::DialerWidget(TKD::UiContext& ctx, const QString& initialText, QWidget* parent)
    : QWidget(parent), m_ctx(ctx)
{
    setObjectName("dialer");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 24);
    auto* scroll = new QScrollArea(this);
    m_scroll = scroll;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* list = new QWidget(scroll);
    m_results = new QVBoxLayout(list);
    m_results->setContentsMargins(0, 0, 0, 0);
    m_results->setSpacing(0);
    // The rows stand at the top at their own height, above the stretch.
    m_results->addStretch(1);
    scroll->setWidget(list);
    column->addWidget(scroll, 1);
    // The field starts with the search kept across pages, or with a number left to dial.
    m_text = ctx.single<DialerFilter>().text;
    // With an initialText the field shows that number while m_text still holds the kept search, so
    // the first rows belong to the old text until the scheduled search runs.
    m_pad = new DialPad(
        ctx, initialText.isEmpty() ? m_text : initialText, [this](const QString& t) { onPadChanged(t); }, true,
        kMaxWidth, this);
    column->addWidget(m_pad, 0, Qt::AlignHCenter);
    if (auto f = filter(ctx)) m_listener = f->createSimpleListener([this] { rebuildResults(); });
    rebuildResults();
    // Restored after rebuildResults(), since the list needs its rows before there is a height to
    // scroll in.
    ctx.single<DialerFilter>().scroll.restore(scroll);
    if (!initialText.isEmpty()) searchOnNextTurn();
}

void DialerWidget::takeDial(const QString& number)
{
    m_pad->input()->setText(number);
    searchOnNextTurn();
}

// At most one search is pending: a newer request cancels the earlier one, and the text is read
// when the search runs, not when it is scheduled.
void DialerWidget::searchOnNextTurn()
{
    // A number left to dial searches on the next turn, while the field is still shown.
    if (m_pending) m_ctx.scheduler().cancel(m_pending);
    m_pending = m_ctx.scheduler().after(0, [this] {
        // Zeroed first, so neither the destructor nor a new request cancels a task that has
        // already run.
        m_pending = 0;
        if (m_pad->isVisible()) onPadChanged(m_pad->text());
    });
}

// Both the scheduled task and the listener capture this, and the scheduler and the filter can
// outlive the widget, so both ties are cut here.
DialerWidget::~DialerWidget()
{
    if (m_pending) m_ctx.scheduler().cancel(m_pending);
    if (m_listener)
        if (auto f = filter(m_ctx)) f->removeListener(m_listener);
}

int DialerWidget::resultRows() const
{
    int rows = 0;
    // The closing stretch is a layout item without a widget, so three rows plus the stretch count
    // as 3.
    for (int i = 0; i < m_results->count(); ++i) rows += m_results->itemAt(i)->widget() != nullptr;
    return rows;
}

void DialerWidget::onPadChanged(const QString& text)
{
    // Set before the filter changes, so a rebuild started by the listener already sees the new
    // text. The text is kept as typed; only the filter gets the converted number.
    m_text = text;
    m_ctx.single<DialerFilter>().text = text;
    // A national number matches the international one of a contact or number-only record.
    if (auto f = filter(m_ctx))
        f->setFilter(TKD::Zaz::ZazContactsFilter::kEvery, Utils::SearchNumber::forFilter(m_ctx, text));
    rebuildResults();
}

// Describes the wanted rows and leaves it to m_rows to build or keep widgets. An empty field or a
// missing filter gives an empty list, so no contact is shown rather than every one.
void DialerWidget::rebuildResults()
{
    std::vector<Widgets::KeptRows<Contacts::ContactRowShows>::Wanted> wanted;
    const std::shared_ptr<TKD::Zaz::ZazContactsFilter> f = filter(m_ctx);
    if (f && !m_text.isEmpty()) {
        std::shared_ptr<TKD::Zaz::ZazContact> previous;
        for (uint32_t i = 0, n = f->size(); i < n; ++i) {
            std::shared_ptr<TKD::Zaz::ZazContact> contact = f->localObjAt(i);
            // Yields the contact of the row above and stores this one for the next turn; the first
            // row gets null.
            const std::shared_ptr<TKD::Zaz::ZazContact> before = std::exchange(previous, contact);
            if (contact->handle()) contact->loadShortInfo(f.get());
            Contacts::ContactRowShows key = Contacts::ContactRowShows::of(*contact, before.get(), i, false);
            // The builder and the tap hold the context pointer, the filter and the index, not this
            // widget. Their shared pointer keeps the filter alive as long as the row can be
            // tapped.
            TKD::UiContext* c = &m_ctx;
            wanted.push_back({std::move(key), [c, f, i] {
                                  Contacts::CntList::ItemOptions options;
                                  options.abcGroup = false;
                                  return Contacts::CntList::buildItem(
                                      *c, f, i,
                                      [c, f, i] {
                                          // On the Phone tab's own stack: a group's page or the contact's card.
                                          if (std::shared_ptr<Utils::ViewPage> page =
                                                  Contacts::ContactInfoPage::pageFor(*c, f->at(i)))
                                              PhoneViewController::instance(*c).setSecondPage(std::move(page), true);
                                      },
                                      options);
                              }});
        }
    }
    m_rows.place(m_results, std::move(wanted));
}

} // namespace Tallik::Calls
