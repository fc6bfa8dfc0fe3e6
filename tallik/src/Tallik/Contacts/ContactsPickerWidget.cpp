/*
 * Lets the user pick contacts from a searchable list and keeps the choice in a selector model,
 * which the caller may supply. Search text and mode go into the filter; its updates, and changes
 * the picker makes to the model, end in rebuild(), which remakes only the chips, mode selector and
 * rows that differ from what is shown. A tap may first go through a number chooser or a user
 * lookup before the model changes. The search text and scroll offset are written back to the
 * model, so the next picker on it can go on from there.
 */
#include "Tallik/Contacts/ContactsPickerWidget.h"

#include "TKD/Zaz/ZazClient2.h"
#include "TKD/Zaz/ZazContact.h"
#include "TKD/Zaz/ZazContactsFilter.h"
#include "TKD/Zaz/ZazContactsList.h"
#include "TKD/Zaz/ZazContactsSelectorModel.h"
#include "TKD/Zaz/ZazNLCEntry.h"
#include "TKD/Zaz/ZazPersona.h"
#include "TKD/Zaz/ZazState.h"
#include "Tallik/Contacts/CntList.h"
#include "Tallik/Utils/PhoneNumber.h"
#include "Tallik/Utils/SearchNumber.h"
#include "Tallik/Widgets/Controls/Button.h"
#include "Tallik/Widgets/Persona/ContactPhoneSelector.h"
#include "Tallik/Widgets/Text/KitLineEdit.h"
#include "Tallik/Widgets/Dialogs/NLWaitDialog.h"
#include "Tallik/Widgets/Controls/RoundLink.h"
#include "Tallik/Widgets/Lists/RowsArea.h"
#include "Tallik/Widgets/Text/SearchInput.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"
#include "Tallik/Widgets/Layout/KeepScrollOffset.h"

#include <QFrame>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace Tallik::Contacts {

using TKD::Zaz::ZazContact;
using TKD::Zaz::ZazContactsFilter;
using TKD::Zaz::ZazContactsSelectorModel;

namespace {

// Hiding and deleteLater() let a widget be cleared from its own click handler, as when a chip
// removes itself. The layout item is deleted apart, since takeAt() gives it to the caller and it
// does not own the widget.
void clear(QVBoxLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
}

// A nested layout keeps its place in the column, so what it holds can be removed and made anew
// without moving its neighbours.
QVBoxLayout* slot(QVBoxLayout* column, QMargins margins)
{
    auto* s = new QVBoxLayout;
    s->setContentsMargins(margins);
    s->setSpacing(0);
    column->addLayout(s);
    return s;
}

} // namespace

std::shared_ptr<TKD::Zaz::ZazContactsList> ContactsPickerWidget::contactsList(TKD::UiContext& ctx)
{
    auto& state = TKD::Zaz::ZazState::of(ctx);
    // With a client the list is that of the selected persona, and null while none is selected;
    // without a client it comes from ZazClient2.
    if (state.client()) {
        auto persona = state.selectedPersona();
        return persona ? persona->contactsList() : nullptr;
    }
    return TKD::Zaz::ZazClient2::instance(ctx).personaContacts(0);
}

std::shared_ptr<ZazContactsFilter> ContactsPickerWidget::createFilter(TKD::UiContext& ctx)
{
    auto list = contactsList(ctx);
    return list ? list->createFilter(0, 1) : nullptr;
}

QString ContactsPickerWidget::limitWarning(int limit)
{
    return "You can select at last " + QString::number(limit) + " contacts at once";
}

ContactsPickerWidget::ContactsPickerWidget(TKD::UiContext& ctx, Options options, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_options(std::move(options))
{
    setObjectName("contactsPickerWidget");
    // From here on m_selected is never null: a picker without a given model makes its own.
    m_selected = m_options.model ? m_options.model : std::make_shared<ZazContactsSelectorModel>(ctx);
    m_searchText = m_selected->searchText;
    if (m_selected->filter) {
        // A filter that came with the model is used as it stands and is left alive by the
        // destructor. Only one created here is marked as owned. With neither the picker has no
        // rows.
        m_filter = m_selected->filter;
    } else if (auto list = contactsList(ctx)) {
        m_filter = list->createFilter(m_options.filterType, m_options.filterMode, false);
        m_ownsFilter = true;
        if (m_filter) m_filter->setFilter(m_options.filterMode, Utils::SearchNumber::forFilter(ctx, m_searchText, m_options.ownNumber));
    }

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_chipsAbove = slot(column, {16, 0, 16, 8});
    Widgets::SearchInputOptions search;
    search.hintText = m_options.searchHolderText;
    search.autofocus = true;
    search.internal = m_options.internal;
    if (!m_options.internal) search.padding = m_options.padding;
    // The callbacks below hold this pointer instead of the bare object, so one that comes after
    // the picker is gone does nothing.
    QPointer<ContactsPickerWidget> self(this);
    search.onChanged = [self](const QString& text) {
        if (self) self->setSearchText(text);
    };
    auto* input = new Widgets::SearchInput(ctx, std::move(search));
    input->setObjectName("pickerSearch");
    input->field()->setText(m_searchText);
    column->addWidget(input);
    m_chipsBelow = slot(column, {16, 0, 16, 8});
    m_modeSlot = slot(column, {16, 0, 16, 8});
    const Widgets::RowsArea list = Widgets::RowsArea::make("pickerRows");
    m_scroll = list.area;
    m_rows = list.rows;
    QWidget* holder = list.holder;
    // The rows show on whatever the picker stands on (a page, a dialog).
    m_scroll->viewport()->setAutoFillBackground(false);
    holder->setAutoFillBackground(false);
    column->addWidget(m_scroll, 1);
    if (m_filter)
        m_filterListener = m_filter->createSimpleListener([self] {
            if (self) self->rebuild();
        });
    rebuild();
    // The list starts where the model's last picker left it and writes every scroll back.
    // The rows are laid out later, so the offset is reached once the list can scroll at all.
    QScrollBar* bar = m_scroll->verticalScrollBar();
    // Zero or more means that the offset is still to be restored, and scroll changes are not
    // written to the model meanwhile; otherwise a 0 from the first layout would overwrite the
    // remembered value.
    m_restoreOffset = std::max(0, static_cast<int>(m_selected->scrollOffset));
    auto restore = [this, bar] {
        if (m_restoreOffset < 0 || bar->maximum() <= 0) return;
        const int offset = std::min(m_restoreOffset, bar->maximum());
        // Cleared before setValue(), so the handler below stores the offset really reached: with
        // 500 remembered and a maximum of 320, the model gets 320.
        m_restoreOffset = -1;
        bar->setValue(offset);
    };
    QObject::connect(bar, &QScrollBar::rangeChanged, this, restore);
    QObject::connect(bar, &QScrollBar::valueChanged, this, [this](int value) {
        if (m_restoreOffset < 0) m_selected->scrollOffset = value;
    });
    restore();
}

ContactsPickerWidget::~ContactsPickerWidget()
{
    m_selected->searchText = Widgets::SearchInput::removeSpecialChars(m_searchText);
    // The listener goes before the filter is destroyed, and it has to go from a filter of the
    // model too, because that one lives on.
    if (m_filter && m_filterListener) m_filter->removeListener(m_filterListener);
    if (m_ownsFilter && m_filter) m_filter->destroy();
}

int ContactsPickerWidget::rowCount() const
{
    int n = 0;
    for (int i = 0; i < m_rows->count(); ++i)
        if (m_rows->itemAt(i)->widget()) ++n;
    return n;
}

void ContactsPickerWidget::setSearchText(const QString& text)
{
    m_searchText = Widgets::SearchInput::removeSpecialChars(text);
    // The filter gets what forFilter() returns, which need not equal m_searchText; the field's own
    // cleaned text is what the model remembers.
    if (m_filter) m_filter->setFilter(m_filter->mode(), Utils::SearchNumber::forFilter(m_ctx, m_searchText, m_options.ownNumber));
    rebuild();
}

void ContactsPickerWidget::setMode(uint32_t mode)
{
    // The filter's own text is passed back, not m_searchText, so a search that forFilter() has
    // converted stays converted.
    if (m_filter) m_filter->setFilter(mode, m_filter->text());
    rebuild();
}

void ContactsPickerWidget::modelChanged()
{
    // The callback may close what holds the picker (a choice that ends its dialog).
    QPointer<ContactsPickerWidget> self(this);
    if (m_options.onModelChanged) m_options.onModelChanged(m_selected);
    if (self) rebuild();
}

void ContactsPickerWidget::tapRow(uint32_t index)
{
    // An index past the filter's end is ignored, as the filter may have shrunk.
    if (!m_filter || index >= m_filter->size()) return;
    std::shared_ptr<ZazContact> contact = m_filter->localObjAt(index);
    if (!contact || !contact->isValidObj()) return;
    contact->loadShortInfo(m_filter.get());
    tapContact(contact);
}

void ContactsPickerWidget::tapContact(const std::shared_ptr<ZazContact>& contact)
{
    if (!contact || !contact->isValidObj()) return;
    // Toggles by the model's present state, unlike a click on a row, which goes by the check state
    // the row was built with.
    if (m_selected->testContact(*contact))
        deselectContact(contact);
    else
        selectContact(contact);
}

void ContactsPickerWidget::selectContact(const std::shared_ptr<ZazContact>& contact)
{
    // Rows load only the short info, so the full info is loaded before the contact is asked about
    // its numbers.
    contact->loadFullInfo();
    if (ZazContactsSelectorModel::canSelectNumbers(*contact)) return chooseNumbers(contact, m_options.resolveNumbers);
    QPointer<ContactsPickerWidget> self(this);
    // A contact that is not a Tallik user has to be looked up by number first, and without a
    // number the choice ends with an error dialog. Contacts that need no lookup go straight to
    // chooseWith().
    if (m_options.resolveNumbers && !contact->isTallik()) {
        const QString number = contact->callNumberE164();
        if (number.isEmpty()) {
            Widgets::NLWaitDialog::showNotSupportedError(m_ctx);
            return;
        }
        Utils::PhoneNumber::lookup(m_ctx, number, [self, contact](const TKD::Zaz::ZazNLCEntry& entry) {
            // The picker may be closed before the answer comes. An entry without a user id selects
            // nothing.
            if (self && entry.userId) self->chooseWith(contact, entry.userId);
        });
        return;
    }
    chooseWith(contact, contact->userId());
}

void ContactsPickerWidget::chooseNumbers(const std::shared_ptr<ZazContact>& contact, bool resolveNumbers)
{
    // The chooser adds and removes the numbers in the model itself, without the limit.
    Widgets::ContactPhoneSelector::Options chooser;
    chooser.resolveNumbers = resolveNumbers;
    chooser.singleMode = m_options.singleMode;
    chooser.selectorModel = m_selected;
    QPointer<ContactsPickerWidget> self(this);
    Widgets::ContactPhoneSelector::show(
        m_ctx, contact,
        [self](std::optional<QString> confirmed) {
            // An empty result means nothing was confirmed: the owner is not told and the picker is
            // not rebuilt.
            if (self && confirmed) self->modelChanged();
        },
        chooser);
}

void ContactsPickerWidget::chooseWith(const std::shared_ptr<ZazContact>& contact, uint64_t userId)
{
    // Clearing comes before the limit check, so with a limit of 1 a new choice replaces the old
    // one instead of being refused.
    if (m_options.singleMode) m_selected->clear();
    // With a limit of 5 and five entries chosen, 5 >= 5 shows the warning and adds nothing. A
    // limit of 0 or less means no limit.
    if (m_options.limit > 0 && static_cast<int>(m_selected->selection().size()) >= m_options.limit) {
        Widgets::TallikWarningDialog::show(m_ctx, limitWarning(m_options.limit), "Limit exceeded");
        return;
    }
    m_selected->addContact(contact, userId);
    modelChanged();
}

void ContactsPickerWidget::deselectContact(const std::shared_ptr<ZazContact>& contact)
{
    contact->loadFullInfo();
    // A contact with selectable numbers may have several entries chosen, so the chooser opens
    // again rather than the contact being removed outright.
    if (ZazContactsSelectorModel::canSelectNumbers(*contact)) return chooseNumbers(contact, false);
    m_selected->delContact(*contact);
    modelChanged();
}

void ContactsPickerWidget::rebuild()
{
    Widgets::keepScrollOffset(m_scroll, [this] { buildContent(); });
}

void ContactsPickerWidget::buildContent()
{
    QPointer<ContactsPickerWidget> self(this);
    // The chips: made anew only when the chosen entries or their names change.
    const bool chipsWanted = m_selected->isNotEmpty() && !m_options.singleMode;
    std::vector<ChipKey> chips;
    if (chipsWanted)
        for (const auto& e : m_selected->selection())
            chips.push_back({e.id, e.userId, e.contact ? e.contact->displayName() : QString(),
                             e.number ? e.number->e164 : QString()});
    // The missing widget is tested as well as the keys, so the first build makes the chips. When
    // nothing differs the old chips stay, and a press on one goes on.
    if (!chipsWanted || !m_chips || chips != m_chipsShow) {
        // Both slots are emptied, although the internal option decides which single one is filled.
        clear(m_chipsAbove);
        clear(m_chipsBelow);
        m_chips = nullptr;
        if (chipsWanted) {
            m_chips = CntList::selectedList(m_ctx, m_selected, [self] {
                if (self) self->modelChanged();
            });
            (m_options.internal ? m_chipsAbove : m_chipsBelow)->addWidget(m_chips);
        }
        m_chipsShow = chips;
    }
    // The mode selector: made anew only for another mode.
    const bool modeWanted = m_options.withModeSelector && m_filter;
    // Without a filter there is no mode, and 0 stands for that.
    const uint32_t mode = m_filter ? m_filter->mode() : 0;
    if (!modeWanted || !m_mode || mode != m_modeShown) {
        clear(m_modeSlot);
        m_mode = nullptr;
        if (modeWanted) {
            m_mode = CntList::buildModeSelector(m_ctx, mode, [self](uint32_t chosen) {
                if (self) self->setMode(chosen);
            });
            m_modeSlot->addWidget(m_mode);
        }
        m_modeShown = mode;
    }
    // The rows: each kept while it shows the same contact at the same place, with the same check.
    std::vector<Widgets::KeptRows<ContactRowShows>::Wanted> wanted;
    const uint32_t n = m_filter ? m_filter->size() : 0;
    std::shared_ptr<ZazContact> previous;
    for (uint32_t i = 0; i < n; ++i) {
        std::shared_ptr<ZazContact> contact = m_filter->localObjAt(i);
        // The neighbour is the filter's previous entry, even one that the loop skips, and is null
        // for the first. The exchange also moves it on before the checks that may skip this
        // contact.
        const std::shared_ptr<ZazContact> before = std::exchange(previous, contact);
        if (!contact || !contact->isValidObj()) continue;
        contact->loadShortInfo(m_filter.get());
        // The check state as the row is built decides what its tap does.
        const bool chosen = m_selected->testContact(*contact);
        ContactRowShows key = ContactRowShows::of(*contact, before.get(), i, chosen);
        wanted.push_back({std::move(key), [this, self, contact, i, chosen] {
                              CntList::ItemOptions row;
                              row.contact = contact;
                              row.abcGroup = m_options.abcGroup;
                              // With check boxes off the option stays unset, though the chosen
                              // state still decides what a tap does.
                              if (m_options.showCheckBox) row.checked = chosen;
                              return CntList::buildItem(
                                  m_ctx, m_filter, i,
                                  [self, i, chosen] {
                                      // The row keeps an index and fetches the contact at the tap,
                                      // so the index is checked against the filter's size at that
                                      // moment.
                                      if (!self || !self->m_filter || i >= self->m_filter->size()) return;
                                      std::shared_ptr<ZazContact> tapped = self->m_filter->at(i);
                                      if (!tapped || !tapped->isValidObj()) return;
                                      if (chosen)
                                          self->deselectContact(tapped);
                                      else
                                          self->selectContact(tapped);
                                  },
                                  row);
                          }});
    }
    // The stretch under the rows keeps them at the top of a tall list.
    m_keptRows.placeOverStretch(m_rows, std::move(wanted));
    // The Next button stays while it is wanted.
    const bool nextWanted = m_options.withNextButton && m_options.onNextCLicked && m_selected->isNotEmpty();
    if (!nextWanted && m_next) {
        m_next->hide();
        m_next->deleteLater();
        m_next = nullptr;
    }
    if (nextWanted && !m_next) {
        m_next = Widgets::Button::roundNext(
            m_ctx,
            [self] {
                if (self && self->m_options.onNextCLicked) self->m_options.onNextCLicked(self->m_selected);
            },
            true);
        // The button floats over the list and is in no layout, so it is placed by hand. Setting a
        // parent hides a widget, hence the show() after it.
        m_next->setParent(this);
        m_next->setObjectName("pickerNext");
        placeNext();
        m_next->show();
    }
    // Raised on each pass, so that it stays above child widgets added later.
    if (m_next) m_next->raise();
}

void ContactsPickerWidget::placeNext()
{
    if (!m_next) return;
    // Sits 10 px from the right and bottom edges: a 48 by 48 button in a picker of 400 by 600 goes
    // to 342, 542. Without a valid size hint its present size is used.
    const QSize s = m_next->sizeHint().isValid() ? m_next->sizeHint() : m_next->size();
    m_next->setGeometry(width() - 10 - s.width(), height() - 10 - s.height(), s.width(), s.height());
}

void ContactsPickerWidget::resizeEvent(QResizeEvent*)
{
    // Nothing else moves the button when the picker's size changes; placeNext() returns at once
    // while there is none.
    placeNext();
}

} // namespace Tallik::Contacts
