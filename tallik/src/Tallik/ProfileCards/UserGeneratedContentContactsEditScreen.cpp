/*
 * Edits a contacts card on working copies of its caption, entries and stacked flag, taken in the
 * constructor, so nothing is written to the given card. Adding, removing and typing change those
 * copies, and saveCondition() compares them with the card to tell whether there is something to
 * save. Save uploads the entries first, then packs the result into a new card and passes it to
 * closeWith(). Callbacks that may run later hold the page weakly and do nothing once it is gone.
 */
#include "Tallik/ProfileCards/UserGeneratedContentContactsEditScreen.h"

#include "TKD/Zaz/ZazContact.h"
#include "Tallik/ProfileCards/UGCPageViewContext.h"
#include "Tallik/ProfileCards/UserGeneratedContentCommonWidgets.h"
#include "Tallik/Widgets/Text/CharacterLimit.h"
#include "Tallik/ProfileCards/UserGeneratedContentContactsPickerScreen.h"
#include "Tallik/ProfileCards/UserGeneratedContentItems.h"
#include "Tallik/ProfileCards/UserGeneratedContentUtils.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace Tallik::ProfileCards {

namespace {

constexpr int kCell = 130;

// All three fields must match, so an entry with the same contact still counts as changed when its
// file or its pending vCard differs.
bool sameEntry(const UserGeneratedContentContactEntry& a, const UserGeneratedContentContactEntry& b)
{
    return a.contact == b.contact && a.vcfFile == b.vcfFile && a.pendingVcf == b.pendingVcf;
}

} // namespace

// The base class is initialised before m_context, so context->uiContext() reads the pointer before
// it is moved away. The context must not be null here.
UserGeneratedContentContactsEditScreen::UserGeneratedContentContactsEditScreen(
    std::shared_ptr<UGCPageViewContext> context, UserGeneratedContent::Ptr contacts, bool isNew,
    std::function<void(Outcome)> onDone)
    : UserGeneratedContentEditScreen(context->uiContext(), std::move(contacts), isNew, std::move(onDone)),
      m_context(std::move(context))
{
    // Without a card, or with one of another kind, the screen starts with an empty caption, no
    // contacts and stacking off.
    if (content() && content()->kind() == UserGeneratedContent::Kind::contacts) {
        const auto& v = content()->contactsValue();
        m_caption = v.caption;
        m_contacts = v.contacts;
        m_displayStacked = v.displayStacked;
    }
}

bool UserGeneratedContentContactsEditScreen::saveCondition() const
{
    // A card without contacts cannot be saved, even when the stored one had some and all were
    // removed.
    if (m_contacts.empty()) return false;
    // With nothing comparable to check against, one entry is enough to allow saving.
    if (isNewContent() || !content() || content()->kind() != UserGeneratedContent::Kind::contacts) return true;
    const auto& v = content()->contactsValue();
    // The sizes are compared before the loop below, which indexes both lists with the same i.
    if (m_caption != v.caption || m_displayStacked != v.displayStacked || m_contacts.size() != v.contacts.size())
        return true;
    // The order counts too: [A, B] against [B, A] is a change.
    for (size_t i = 0; i < m_contacts.size(); ++i)
        if (!sameEntry(m_contacts[i], v.contacts[i])) return true;
    return false;
}

void UserGeneratedContentContactsEditScreen::_onSaveAction()
{
    // The busy check keeps a second press from starting another upload while one runs.
    if (busy() || !saveCondition()) return;
    setBusy(true);
    // Caption and flag are copied at the press, so the saved card carries the values of that
    // moment even if the fields change during the upload.
    const QString caption = m_caption;
    const bool stacked = m_displayStacked;
    std::weak_ptr<Utils::ViewPage> weak = weak_from_this();
    UserGeneratedContentUtils::uploadContacts(m_ctx, m_contacts)
        ->then([weak, caption, stacked](const std::optional<UserGeneratedContentUtils::Entries>* list,
                                        std::exception_ptr) {
            auto p = std::static_pointer_cast<UserGeneratedContentContactsEditScreen>(weak.lock());
            // Closed while the uploads ran: the outcome is dropped.
            if (!p || p->isDisposed() || !p->controller()) return;
            // Busy is cleared before the result is looked at, so a failed upload leaves Save
            // usable again.
            p->setBusy(false);
            // A null list means the chain failed, an empty optional that it gave no entries. Both
            // leave the screen open with its working copies.
            if (!list || !*list) return;
            UserGeneratedContentContactsValue v;
            v.caption = caption;
            v.contacts = **list;
            v.displayStacked = stacked;
            p->closeWith(UserGeneratedContent::contacts(p->alignment(), std::move(v)));
        });
}

void UserGeneratedContentContactsEditScreen::_addContact()
{
    // With 7 contacts the picker may return 3. The early return matters beyond the full list: the
    // picker takes a limit of 0 or less as no limit at all.
    const int free = kMaxContacts - static_cast<int>(m_contacts.size());
    if (free <= 0) return;
    std::weak_ptr<Utils::ViewPage> weak = weak_from_this();
    UserGeneratedContentContactsPickerScreen::push(
        m_context, free, [weak](const UserGeneratedContentContactsPickerScreen::Outcome& picked) {
            auto p = std::static_pointer_cast<UserGeneratedContentContactsEditScreen>(weak.lock());
            // An empty outcome means the picker was left without a choice, and the list stays as
            // it is.
            if (p && !p->isDisposed() && picked) p->appendPicked(*picked);
        });
}

// The cap of kMaxContacts is not checked here. It holds because _addContact() passes the free
// places as the picker's limit, so another caller has to keep to it as well.
void UserGeneratedContentContactsEditScreen::appendPicked(const Picked& picked)
{
    if (picked.empty()) return;
    for (const auto& c : picked) {
        if (!c) continue;
        if (c->isTallik()) {
            UserGeneratedContentContactEntry e;
            e.contact = c;
            m_contacts.push_back(std::move(e));
        } else {
            m_contacts.push_back(UserGeneratedContentUtils::createPendingVcfContactEntry(c));
        }
    }
    itemsChanged();
}

void UserGeneratedContentContactsEditScreen::_removeContact(int index)
{
    // The index was fixed when the cell was built, so one that no longer fits the list is ignored.
    if (index < 0 || index >= static_cast<int>(m_contacts.size())) return;
    m_contacts.erase(m_contacts.begin() + index);
    itemsChanged();
}

void UserGeneratedContentContactsEditScreen::setCaption(const QString& caption)
{
    // The shortened text is what gets stored, so saveCondition() and the saved card both see the
    // limited caption.
    m_caption = Widgets::CharacterLimit::limit(caption, kCaptionLength);
    changed();
}

void UserGeneratedContentContactsEditScreen::setDisplayStacked(bool stacked)
{
    m_displayStacked = stacked;
    switched(stacked);
}

QWidget* UserGeneratedContentContactsEditScreen::buildContactItem(int index)
{
    // The card's own contact item, without a tap action.
    return UserGeneratedContentItems::contactItem(m_ctx, m_contacts, index, true, nullptr);
}

QWidget* UserGeneratedContentContactsEditScreen::buildItems()
{
    auto* part = new QWidget;
    part->setObjectName("ugcContactItems");
    auto* column = new QVBoxLayout(part);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    std::weak_ptr<Utils::ViewPage> weak = weak_from_this();
    auto self = [weak] { return std::static_pointer_cast<UserGeneratedContentContactsEditScreen>(weak.lock()); };
    using Common = UserGeneratedContentCommonWidgets;
    // Each cell keeps the index it was built with, so the grid has to be built anew after a
    // removal: once A is gone from [A, B, C], the old cell of C would still say 2, past the end of
    // the two left.
    column->addWidget(Common::buildSliverGrid(
        m_ctx, [this](int i) { return buildContactItem(i); }, static_cast<int>(m_contacts.size()),
        [self](int i) {
            if (auto p = self()) p->_removeContact(i);
        },
        kCell));
    // At 10 contacts the button is left out; it can come back when the items are built after a
    // removal.
    if (static_cast<int>(m_contacts.size()) < kMaxContacts) {
        QWidget* add = Common::buildLeadingAddButton(
            [self] {
                if (auto p = self()) p->_addContact();
            },
            "+ Add contact");
        add->setObjectName("ugcAddContact");
        column->addWidget(add, 0, Qt::AlignLeft);
    }
    return part;
}

QWidget* UserGeneratedContentContactsEditScreen::buildBody(QWidget* parent)
{
    auto* body = new QWidget;
    body->setObjectName("ugcContactsEdit");
    std::weak_ptr<Utils::ViewPage> weak = weak_from_this();
    auto self = [weak] { return std::static_pointer_cast<UserGeneratedContentContactsEditScreen>(weak.lock()); };
    using Common = UserGeneratedContentCommonWidgets;
    QVBoxLayout* column = itemsBody(body, m_caption, [self](const QString& t) {
        if (auto p = self()) p->setCaption(t);
    }, "Contact");
    QWidget* stacked = Common::buildSwitch(
        "Always display stacked",
        [self](bool on) {
            if (auto p = self()) p->setDisplayStacked(on);
        },
        m_displayStacked);
    stacked->setObjectName("ugcStackedRow");
    column->addWidget(keepSwitch(stacked));
    // The stretch takes the spare height, so the items and the switch stay together at the top.
    column->addStretch(1);
    return scrollContent(body, parent);
}

} // namespace Tallik::ProfileCards
