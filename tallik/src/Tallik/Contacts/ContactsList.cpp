/*
 * Shows the contacts of one filter as rows that are built in batches and reused where they can be.
 * Search text and mode go into the shared filter, whose updates come back to rebuild(), as do
 * changes of the selected persona and of the page stack. A rebuild first settles the persona and
 * the open card, then the mode selector, then the rows, since each row's key depends on the filter
 * and on the highlighted contact. Scrolling only extends the rows through buildMore(). The
 * destructor leaves the listeners but not the shared filter.
 */
#include "Tallik/Contacts/ContactsList.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazContact.h"
#include "TKD/Zaz/ZazContactsFilter.h"
#include "TKD/Zaz/ZazContactsList.h"
#include "TKD/Zaz/ZazPersona.h"
#include "Tallik/Widgets/Layout/ClearLayout.h"
#include "Tallik/Widgets/Layout/KeepScrollOffset.h"
#include "Tallik/Widgets/Lists/HeldRows.h"
#include "Tallik/Contacts/CntList.h"
#include "Tallik/Contacts/ContactInfoPage.h"
#include "Tallik/Contacts/ContactsViewController.h"
#include "Tallik/Widgets/Text/TextController.h"
#include "Tallik/Widgets/Controls/Button.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Text/KitLineEdit.h"
#include "Tallik/Widgets/Controls/RoundLink.h"
#include "Tallik/Widgets/Text/SearchInput.h"

#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace Tallik::Contacts {

using TKD::Zaz::ZazContact;
using TKD::Zaz::ZazContactsFilter;
using TKD::Zaz::ZazContactsList;
using TKD::Zaz::ZazState;

ContactsList::Shared::Shared(TKD::UiContext&) : search(std::make_shared<Widgets::TextController>()) {}

ContactsList::Shared& ContactsList::shared(TKD::UiContext& ctx)
{
    return ctx.single<Shared>();
}

ContactsList::ContactsList(TKD::UiContext& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx)
{
    setObjectName("contactsList");
    m_held = new Widgets::HeldRows(ctx, [this] { rebuild(); }, this);
    // fixPersona() joins the new filter itself when it swaps one. When the persona is unchanged,
    // as for a second list in the same window, this list still has to join the filter that is
    // already there.
    if (!fixPersona()) listenTo(shared(ctx).filter);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    Widgets::SearchInputOptions search;
    search.onChanged = [this](const QString& text) {
        Shared& s = shared(m_ctx);
        s.search->setText(text);
        // The filter's update rebuilds the list.
        if (s.filter)
            s.filter->setFilter(s.filter->mode(), text);
        else
            rebuild();
    };
    search.padding = QMargins(16, 0, 16, 0);
    m_search = new Widgets::SearchInput(ctx, std::move(search), this);
    m_search->setObjectName("contactsSearch");
    // A list made later starts with the search text that an earlier one left in the shared state.
    m_search->field()->setText(shared(ctx).search->text());
    column->addWidget(m_search);
    m_modeSlot = new QVBoxLayout;
    m_modeSlot->setContentsMargins(16, 0, 16, 0);
    column->addLayout(m_modeSlot);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName("contactsScroll");
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_rowsBox = new QWidget;
    m_rowsBox->setObjectName("contactsRows");
    m_rows = new QVBoxLayout(m_rowsBox);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    m_rows->addStretch(1);
    m_scroll->setWidget(m_rowsBox);
    column->addWidget(m_scroll, 1);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        // More rows are built two viewport heights before the end. With a viewport of 600 and a
        // maximum of 3000 that starts at 1800.
        if (value + m_scroll->viewport()->height() * 2 >= m_scroll->verticalScrollBar()->maximum()) buildMore();
    });

    m_add =
        Widgets::Button::positionedAdd(ctx, [&ctx] { ContactsViewController::instance(ctx).createContact(); }, this);
    m_add->setObjectName("contactsAddButton");

    // Until this is set rebuild() returns at once, so an update that comes while the constructor
    // still makes the widgets does not touch a half-built list.
    m_listening = true;
    QPointer<ContactsList> self(this);
    m_pagesListener = ContactsViewController::instance(ctx).createListener([self] {
        if (self) self->rebuild();
    });
    ZazState::of(ctx).addListener(this);
    rebuild();
}

ContactsList::~ContactsList()
{
    // Only the listening ends here: the filter belongs to the shared state and other lists may be
    // showing it. The two singles below are looked up with findSingle and may be gone already.
    listenTo(nullptr);
    if (auto* state = m_ctx.findSingle<ZazState>()) state->delListener(this);
    if (auto* pages = m_ctx.findSingle<ContactsViewController>()) pages->delListener(m_pagesListener);
}

void ContactsList::listenTo(const std::shared_ptr<ZazContactsFilter>& filter)
{
    // Returning on the same filter keeps this list from being added to it twice.
    if (m_listened == filter) return;
    if (m_listened) m_listened->delListener(this);
    m_listened = filter;
    listensToContacts = filter != nullptr;
    if (m_listened) m_listened->addListener(this);
}

bool ContactsList::fixPersona()
{
    Shared& s = shared(m_ctx);
    std::shared_ptr<TKD::Zaz::ZazPersona> selected = ZazState::of(m_ctx).selectedPersona();
    if (s.persona == selected) return false;
    // Listening stops before the filter is destroyed, so this list gets no calls from it while it
    // goes. A persona that is null or has no contacts list leaves the filter empty, and the list
    // then has no rows.
    listenTo(nullptr);
    if (s.filter) s.filter->destroy();
    s.filter.reset();
    s.persona = selected;
    if (selected && selected->contactsList()) {
        s.filter = selected->contactsList()->createFilter(ZazContactsList::kFavoritesFirst, 1, false);
        s.filter->turnWithDuplicates();
        s.filter->setFilter(ZazContactsFilter::kEvery, QString());
    }
    listenTo(s.filter);
    s.search->setText(QString());
    // Null when the constructor calls this, as the search field is made later.
    if (m_search) m_search->clear();
    return true;
}

void ContactsList::rebuild()
{
    if (!m_listening) return;
    const bool otherFilter = fixPersona();
    ContactsViewController& pages = ContactsViewController::instance(m_ctx);
    // The handle is worked out again each time, before the rows, because their keys compare
    // against it. Only a contact card in second place on the page stack gives one; otherwise no
    // row is highlighted.
    m_selected = nullptr;
    if (pages.pages().size() > 1)
        if (auto* card = dynamic_cast<ContactInfoPage*>(pages.pages()[1].get()))
            m_selected = card->contact() ? card->contact()->handle() : nullptr;
    rebuildModeSelector();
    rebuildRows(otherFilter);
}

void ContactsList::rebuildModeSelector()
{
    const std::shared_ptr<ZazContactsFilter>& filter = shared(m_ctx).filter;
    const uint32_t mode = filter ? filter->mode() : 1;
    // The same mode keeps its selector: a press on it, or its open menu's anchor, goes on.
    if (m_modeSlot->count() > 0 && m_modeShown == mode) return;
    m_modeShown = mode;
    Widgets::clearLayout(m_modeSlot);
    m_modeSlot->addWidget(CntList::buildModeSelector(m_ctx, mode, [this](uint32_t chosen) {
        Shared& s = shared(m_ctx);
        if (s.filter)
            s.filter->setFilter(chosen, s.search->text());
        else
            rebuild();
    }));
}

void ContactsList::rebuildRows(bool force)
{
    // While a row is held the rows stay as they are. Another persona's filter goes past this, as
    // its indexes no longer match the rows shown.
    if (!m_held->mayRemake() && !force) return;
    // The list keeps its length and offset, so it stays where it was scrolled.
    const int kept = std::max(m_built, kBatch);
    Widgets::keepScrollOffset(m_scroll, [this, kept] {
        const Shared& s = shared(m_ctx);
        // A search that found nothing, the service's suggestions included, says so.
        if (s.filter && s.filter->size() == 0 && !s.search->text().trimmed().isEmpty() &&
            s.filter->isSuggestionsReady()) {
            m_keys.clear();
            m_built = 0;
            m_keptRows.placeOverStretch(m_rows, {});
            if (!m_nothing) {
                auto* none = Widgets::KitLabel::make("Nothing found", Widgets::KitFont::regular(14),
                                                     QColor::fromRgba(Widgets::KitColors::grey));
                none->setObjectName("contactsNothingFound");
                none->setAlignment(Qt::AlignCenter);
                none->setFixedHeight(40);
                m_rows->insertWidget(0, none);
                m_nothing = none;
            }
            // Leaves the lambda only; keepScrollOffset() still finishes its work.
            return;
        }
        if (m_nothing) {
            // deleteLater() acts only on a later turn of the event loop, so the label is taken out
            // of the layout and hidden now, or it would take up room above the rows.
            m_rows->removeWidget(m_nothing);
            m_nothing->hide();
            m_nothing->deleteLater();
            m_nothing = nullptr;
        }
        placeRows(kept, true);
    });
}

void ContactsList::buildMore()
{
    // The count is cut to the filter's size in placeRows(), so asking past the end does no harm:
    // 120 built of 150 asks for 180 and gets 150.
    placeRows(m_built + kBatch, false);
}

// Makes one key and one row maker for each index up to the end and hands them to m_keptRows, which
// keeps the widgets whose keys still match. A contact is read from the filter only where no
// earlier key can be used.
void ContactsList::placeRows(int count, bool fresh)
{
    const std::shared_ptr<ZazContactsFilter>& filter = shared(m_ctx).filter;
    const int size = filter ? static_cast<int>(filter->size()) : 0;
    const int end = std::min(size, count);
    if (!fresh && end <= m_built) return;
    // Going from 60 to 120 rows reuses keys 0 to 59 and reads contacts 60 to 119. A fresh pass
    // reuses none, since any contact may have changed.
    const size_t known = fresh ? 0 : std::min(m_keys.size(), static_cast<size_t>(end));
    std::vector<RowKey> keys(m_keys.begin(), m_keys.begin() + static_cast<std::ptrdiff_t>(known));
    std::vector<Widgets::KeptRows<RowKey>::Wanted> wanted;
    std::shared_ptr<ZazContact> previous;
    for (int i = 0; i < end; ++i) {
        const auto index = static_cast<uint32_t>(i);
        if (static_cast<size_t>(i) >= known) {
            // A row's key also depends on the contact before it. At the first row read after
            // reused keys that contact is not at hand, so row 60 fetches contact 59 again.
            if (!previous && i > 0) {
                previous = filter->localObjAt(index - 1);
                if (previous->handle()) previous->loadShortInfo(filter.get());
            }
            std::shared_ptr<ZazContact> contact = filter->localObjAt(index);
            if (contact->handle()) contact->loadShortInfo(filter.get());
            const bool selected = m_selected && contact->handle() == m_selected;
            keys.push_back({ContactRowShows::of(*contact, previous.get(), index, false), selected});
            previous = std::move(contact);
        }
        wanted.push_back({keys[static_cast<size_t>(i)], [this, filter, index] {
                              CntList::ItemOptions options;
                              options.abcGroup = false;
                              options.selected = m_selected;
                              options.context = true;
                              QWidget* row =
                                  CntList::buildItem(m_ctx, filter, index, [this, index] { tapRow(index); }, options);
                              // Each new row has to be watched, or a rebuild could replace it in
                              // the middle of a press.
                              m_held->watch(row);
                              return row;
                          }});
    }
    m_keys = std::move(keys);
    m_built = end;
    m_keptRows.placeOverStretch(m_rows, std::move(wanted));
}

void ContactsList::tapRow(uint32_t index)
{
    const std::shared_ptr<ZazContactsFilter>& filter = shared(m_ctx).filter;
    // The filter may have gone or been replaced since the row was made, so it is read again at the
    // tap.
    if (!filter) return;
    ContactsViewController::instance(m_ctx).showContact(filter->at(index));
}

} // namespace Tallik::Contacts
