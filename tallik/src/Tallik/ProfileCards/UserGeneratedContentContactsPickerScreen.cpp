/*
 * Lets the user choose contacts from a searchable filter and hands the choice back once. Taps on
 * rows and chips both go through toggle(), which changes an ordered list and a set of identities
 * together. Search input, filter events and taps end in rebuild(), which brings the strip, the
 * rows and the button in line with that state. Each way of leaving calls finish(), where the first
 * call decides the outcome and later ones do nothing.
 */
#include "Tallik/ProfileCards/UserGeneratedContentContactsPickerScreen.h"

#include "TKD/Zaz/ZazContact.h"
#include "TKD/Zaz/ZazContactsFilter.h"
#include "TKD/Zaz/ZazContactsList.h"
#include "TKD/Zaz/ZazPersona.h"
#include "TKD/Zaz/ZazState.h"
#include "Tallik/Contacts/CntList.h"
#include "Tallik/Contacts/ContactRowShows.h"
#include "Tallik/ProfileCards/UGCPageViewContext.h"
#include "Tallik/ProfileCards/UgcWrapLayout.h"
#include "Tallik/Utils/SearchNumber.h"
#include "Tallik/Utils/ViewController.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Controls/Button.h"
#include "Tallik/Widgets/Avatars/ContactAvatar.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Lists/HeldRows.h"
#include "Tallik/Widgets/Lists/RowsArea.h"
#include "Tallik/Widgets/Layout/KeepScrollOffset.h"
#include "Tallik/Widgets/Text/SearchInput.h"
#include "Tallik/Widgets/Controls/TappableWidget.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QPainter>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace Tallik::ProfileCards {

using namespace Widgets;
using TKD::Zaz::ZazContact;

namespace {

constexpr int kChipHeight = 30;

// A light grey rounded box.
class Chip : public TappableWidget {
public:
    explicit Chip(std::function<void()> onTap) : TappableWidget(std::move(onTap)) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(KitColors::lightGreyFill));
        // A radius of half the height, 15 for 30, rounds the ends to half circles.
        p.drawRoundedRect(QRectF(rect()), kChipHeight / 2.0, kChipHeight / 2.0);
    }
};

} // namespace

UserGeneratedContentContactsPickerScreen::UserGeneratedContentContactsPickerScreen(TKD::UiContext& ctx, int limit,
                                                                                   std::function<void(Outcome)> onDone)
    : ViewPage(true), m_ctx(ctx), m_limit(limit), m_onDone(std::move(onDone))
{
    auto persona = TKD::Zaz::ZazState::of(ctx).selectedPersona();
    // Without a selected persona or its contacts list the filter stays null. The page then shows
    // no rows, which is why the uses of the filter test it first.
    if (persona && persona->contactsList()) m_contactsFilter = persona->contactsList()->createFilter(0, 1);
}

// Covers a page destroyed without being disposed; after onPageDispose() the filter is already null
// and this does nothing.
UserGeneratedContentContactsPickerScreen::~UserGeneratedContentContactsPickerScreen()
{
    release();
}

void UserGeneratedContentContactsPickerScreen::push(const std::shared_ptr<UGCPageViewContext>& context, int limit,
                                                    std::function<void(Outcome)> onDone)
{
    if (!context) {
        if (onDone) onDone(std::nullopt);
        return;
    }
    // The callback holds its own copies of the context and onDone, so it works whether the
    // navigator is handed over during this call or later.
    context->getNavigator([context, limit, onDone](Utils::ViewController* stack) {
        if (!stack) {
            if (onDone) onDone(std::nullopt);
            return;
        }
        stack->pushPage(std::make_shared<UserGeneratedContentContactsPickerScreen>(context->uiContext(), limit, onDone));
    });
}

void UserGeneratedContentContactsPickerScreen::release()
{
    if (!m_contactsFilter) return;
    // The listener is taken off while the filter still exists, and only then is the filter
    // destroyed. Resetting both pointers makes a second call return at the top.
    if (m_filterListener) m_contactsFilter->removeListener(m_filterListener);
    m_filterListener.reset();
    m_contactsFilter->destroy();
    m_contactsFilter.reset();
}

void UserGeneratedContentContactsPickerScreen::finish(Outcome outcome)
{
    // The callback is taken out before it runs, so a nested finish(), such as one from the page
    // being removed inside it, finds nothing to call. A moved-from std::function has no specified
    // content, hence the explicit nullptr.
    auto done = std::move(m_onDone);
    m_onDone = nullptr;
    if (done) done(std::move(outcome));
}

void UserGeneratedContentContactsPickerScreen::onBack()
{
    finish(std::nullopt);
    ViewPage::onBack();
}

void UserGeneratedContentContactsPickerScreen::escape()
{
    finish(std::nullopt);
    popPage();
}

// Reports no choice for a page that is removed in some other way. After addContacts(), onBack() or
// escape() the outcome is already delivered and the call has no effect.
void UserGeneratedContentContactsPickerScreen::onPageRemoved()
{
    finish(std::nullopt);
    ViewPage::onPageRemoved();
}

void UserGeneratedContentContactsPickerScreen::onPageDispose()
{
    release();
    ViewPage::onPageDispose();
}

void UserGeneratedContentContactsPickerScreen::addContacts()
{
    // The choice has to be delivered before the page is popped: if the removal came first,
    // onPageRemoved() would report no choice and this call would find the callback gone.
    finish(m_selectedContacts);
    popPage();
}

void UserGeneratedContentContactsPickerScreen::setSearchText(const QString& text)
{
    m_searchText = text;
    // Only the filter is narrowed. Chosen contacts that no longer match the text stay chosen and
    // keep their chips.
    if (m_contactsFilter) m_contactsFilter->setFilter(1, Utils::SearchNumber::forFilter(m_ctx, text));
    rebuild();
}

bool UserGeneratedContentContactsPickerScreen::ContactIdentity::operator==(const ContactIdentity& other) const
{
    // Covers the same object and two nulls; a null never equals a contact. Below, the hashes are
    // compared before isSame(), so equal keys have equal hashes, as std::unordered_set requires.
    if (contact == other.contact) return true;
    return contact && other.contact && contact->sameContactHash() == other.contact->sameContactHash() &&
           contact->isSame(*other.contact);
}

size_t UserGeneratedContentContactsPickerScreen::ContactIdentity::Hash::operator()(
    const ContactIdentity& identity) const
{
    return identity.contact ? identity.contact->sameContactHash() : 0;
}

// The result has no share in the contact's lifetime, so it must not be stored in the set, where it
// could dangle. The keys kept there come from _selectContact() and do own their contact.
UserGeneratedContentContactsPickerScreen::ContactIdentity UserGeneratedContentContactsPickerScreen::identityOf(
    const ZazContact& contact)
{
    // A lookup key only: it does not own the contact.
    return {std::shared_ptr<const ZazContact>(std::shared_ptr<const ZazContact>(), &contact)};
}

bool UserGeneratedContentContactsPickerScreen::isSelected(const ZazContact& contact) const
{
    return m_selectedContactIdentities.contains(identityOf(contact));
}

void UserGeneratedContentContactsPickerScreen::_selectContact(const std::shared_ptr<ZazContact>& contact)
{
    // The insertion is also the test: if the person is already chosen, through whichever object,
    // both containers stay untouched.
    if (!m_selectedContactIdentities.insert(ContactIdentity{contact}).second) return;
    // The oldest choice goes before the new one is added, so the size never passes the limit: with
    // a limit of 3 and A, B, C chosen, picking D leaves B, C, D. A limit of 0 or less means no
    // limit.
    if (m_limit > 0 && static_cast<int>(m_selectedContacts.size()) >= m_limit) {
        // The key is erased first, because it is made from front(), which the next line removes.
        // Leaving the key behind would show the person as checked without being in the result.
        m_selectedContactIdentities.erase(ContactIdentity{m_selectedContacts.front()});
        m_selectedContacts.erase(m_selectedContacts.begin());
    }
    m_selectedContacts.push_back(contact);
}

void UserGeneratedContentContactsPickerScreen::_deselectContact(const ZazContact& contact)
{
    // The identity only points at the given contact, so the caller must keep that object alive
    // while the list lets go of its own pointers.
    const ContactIdentity identity = identityOf(contact);
    if (!m_selectedContactIdentities.erase(identity)) return;
    // Every chosen contact of that identity; one of another identity keeps its place and its key.
    m_selectedContacts.erase(std::remove_if(m_selectedContacts.begin(), m_selectedContacts.end(),
                                            [&](const auto& c) { return ContactIdentity{c} == identity; }),
                             m_selectedContacts.end());
}

void UserGeneratedContentContactsPickerScreen::toggle(const std::shared_ptr<ZazContact>& contact)
{
    if (!contact) return;
    if (isSelected(*contact))
        _deselectContact(*contact);
    else
        _selectContact(contact);
    // All rows are checked again, not just the tapped one, since choosing one person can drop
    // another through the limit.
    rebuild();
}

QWidget* UserGeneratedContentContactsPickerScreen::buildChip(const std::shared_ptr<ZazContact>& contact)
{
    std::weak_ptr<Utils::ViewPage> weak = weak_from_this();
    // The tap holds the contact itself but the page only weakly: the contact is still there when
    // toggle() takes it out of the choice, and a chip does not keep a closed page alive.
    auto* chip = new Chip([weak, contact] {
        if (auto p = std::static_pointer_cast<UserGeneratedContentContactsPickerScreen>(weak.lock()))
            p->toggle(contact);
    });
    chip->setObjectName("ugcPickedChip");
    chip->setFixedHeight(kChipHeight);
    auto* row = new QHBoxLayout(chip);
    row->setContentsMargins(5, 5, 8, 5);
    row->setSpacing(6);
    ModelAvatarOptions single;
    single.borderType = AvatarBorderType::single;
    single.showStatus = false;
    row->addWidget(ContactAvatar::build(m_ctx, contact, 20, 20, single));
    auto* name = KitLabel::make(::Tallik::Contacts::CntList::nameOf(*contact), KitFont::regular(14),
                                QColor::fromRgba(KitColors::darkText));
    name->setObjectName("ugcPickedName");
    row->addWidget(name);
    row->addWidget(new AssetIcon(m_ctx, "assets/img/close.svg", {10, 10}, QColor::fromRgba(KitColors::grey)));
    return chip;
}

QWidget* UserGeneratedContentContactsPickerScreen::_buildSelectedContacts()
{
    auto* strip = new QWidget;
    strip->setObjectName("ugcPickedContacts");
    auto* flow = new UgcWrapLayout(strip, 12, 2);
    for (const auto& c : m_selectedContacts) flow->addWidget(buildChip(c));
    // A hidden widget takes no room in its layout, so an empty strip leaves no gap of its own.
    strip->setVisible(!m_selectedContacts.empty());
    return strip;
}

namespace {

// Hides each widget at once but deletes it from the event loop. A rebuild can run inside the tap
// handler of a chip that is being cleared, and deleting that chip directly would destroy it under
// its own handler.
void clear(QLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
}

} // namespace

void UserGeneratedContentContactsPickerScreen::rebuild()
{
    // Before createWidget(), or after its widgets are gone, there is nothing to update. A search
    // or a toggle still changes the state, and the rebuild at the end of createWidget() shows it.
    if (!m_stripSlot || !m_rows || !m_addSlot) return;
    // A held row stays until its release has tapped; the rows are made anew after it.
    if (m_held && !m_held->mayRemake()) return;
    // A tap builds the rows anew; the list stays where it was scrolled.
    Widgets::keepScrollOffset(m_rowsArea.data(), [this] { buildContent(); });
}

void UserGeneratedContentContactsPickerScreen::buildContent()
{
    std::weak_ptr<Utils::ViewPage> weak = weak_from_this();
    auto self = [weak] { return std::static_pointer_cast<UserGeneratedContentContactsPickerScreen>(weak.lock()); };
    // The strip: made anew only when the chosen people or their names change.
    std::vector<ChipKey> chips;
    // Name and avatar are part of the key, so a chip is also renewed when these change for a
    // person who stays chosen.
    for (const auto& c : m_selectedContacts)
        chips.push_back({c->handle(), c->userId(), ::Tallik::Contacts::CntList::nameOf(*c), c->avatarUrl()});
    if (!m_strip || chips != m_chipsShown) {
        clear(m_stripSlot);
        m_strip = _buildSelectedContacts();
        m_stripSlot->addWidget(m_strip);
        m_chipsShown = std::move(chips);
    }
    // The rows: each kept while it shows the same person at the same place, with the same check.
    std::vector<Widgets::KeptRows<::Tallik::Contacts::ContactRowShows>::Wanted> wanted;
    const uint32_t n = m_contactsFilter ? m_contactsFilter->size() : 0;
    std::shared_ptr<ZazContact> previous;
    for (uint32_t i = 0; i < n; ++i) {
        std::shared_ptr<ZazContact> contact = m_contactsFilter->at(i);
        // The previous contact moves on before the skip below, so "before" is the filter's
        // neighbour at i - 1 even if that one got no row. It is null for the first row.
        const std::shared_ptr<ZazContact> before = std::exchange(previous, contact);
        if (!contact || !contact->isValidObj()) continue;
        contact->loadShortInfo(m_contactsFilter.get());
        const bool checked = isSelected(*contact);
        // The check is part of what a row shows. When a limit of 3 turns A, B, C into B, C, D, the
        // rows of A and D are made anew and those of B and C can stay.
        wanted.push_back({::Tallik::Contacts::ContactRowShows::of(*contact, before.get(), i, checked),
                          [this, self, contact, i, checked] {
                              ::Tallik::Contacts::CntList::ItemOptions options;
                              options.contact = contact;
                              options.suggestionsMark = true;
                              options.checked = checked;
                              QWidget* item = ::Tallik::Contacts::CntList::buildItem(
                                  m_ctx, m_contactsFilter, i,
                                  [self, contact] {
                                      if (auto p = self()) p->toggle(contact);
                                  },
                                  options);
                              // The press lands on the contact row (a header may stand above it).
                              QWidget* pressed = item->objectName() == "contactRow"
                                                     ? item
                                                     : item->findChild<QWidget*>("contactRow");
                              // The watched widget is what lets rebuild() wait while a row is
                              // pressed, so a row is not replaced between press and release.
                              if (m_held && pressed) m_held->watch(pressed);
                              return item;
                          }});
    }
    // A short list stands at the top, its rows at their own height.
    m_keptRows.placeOverStretch(m_rows, std::move(wanted));
    // "Add contacts" stays while someone is chosen.
    if (m_selectedContacts.empty()) {
        clear(m_addSlot);
        // The old button is only scheduled for deletion, so m_add would still point at it. Without
        // this line, a choice made before the deletion would find a button and add none.
        m_add = nullptr;
    } else if (!m_add) {
        ButtonTextOptions look;
        look.width = std::nullopt;
        m_add = Button::withText(
            [self] {
                if (auto p = self()) p->addContacts();
            },
            "Add contacts", look);
        m_add->setObjectName("ugcAddContacts");
        m_addSlot->addWidget(m_add);
    }
}

QWidget* UserGeneratedContentContactsPickerScreen::createWidget(Utils::ViewController&, QWidget* parent)
{
    auto* body = new QWidget(parent);
    body->setObjectName("ugcContactsPicker");
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 0, 16, 16);
    column->setSpacing(8);
    column->addWidget(KitLabel::make("Contact", KitFont::semibold(15), QColor::fromRgba(KitColors::darkText)));
    // weak_from_this() needs a page already owned by a shared pointer, as push() creates it; in
    // the constructor it would still be empty.
    std::weak_ptr<Utils::ViewPage> weak = weak_from_this();
    auto self = [weak] { return std::static_pointer_cast<UserGeneratedContentContactsPickerScreen>(weak.lock()); };
    SearchInputOptions search;
    search.hintText = "Search";
    search.autofocus = true;
    search.onChanged = [self](const QString& text) {
        if (auto p = self()) p->setSearchText(text);
    };
    auto* input = new SearchInput(m_ctx, std::move(search));
    input->setObjectName("ugcPickerSearch");
    column->addWidget(input);
    // The three slots start empty and are filled by buildContent(); rebuild() does nothing until
    // all of them exist.
    m_stripSlot = new QVBoxLayout;
    m_stripSlot->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_stripSlot);
    const Widgets::RowsArea list = Widgets::RowsArea::make("ugcPickerRows");
    m_rows = list.rows;
    m_rowsArea = list.area;
    m_held = new Widgets::HeldRows(
        m_ctx,
        [self] {
            if (auto p = self()) p->rebuild();
        },
        body);
    column->addWidget(list.area, 1);
    m_addSlot = new QVBoxLayout;
    m_addSlot->setContentsMargins(0, 8, 0, 0);
    column->addLayout(m_addSlot);
    // The check on m_filterListener keeps a single listener even if the widget is created more
    // than once. release() takes it off again.
    if (m_contactsFilter && !m_filterListener)
        m_filterListener = m_contactsFilter->createSimpleListener([self] {
            if (auto p = self()) p->rebuild();
        });
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), body);
    // Escape works while the focus is in the search field or elsewhere inside this page, but not
    // for other parts of the window.
    esc->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(esc, &QShortcut::activated, body, [self] {
        if (auto p = self()) p->escape();
    });
    // The first fill has to come last, since it needs the slots, the rows area and m_held from
    // above.
    rebuild();
    return body;
}

} // namespace Tallik::ProfileCards
