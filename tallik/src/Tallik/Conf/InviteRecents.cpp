/*
 * Shows the recent calls as selectable rows for the invite page. start requests the list; the
 * reply lands in m_received and redraws the page, and createWidget turns it into m_items, with a
 * contact and a search key for each entry. Later changes of search text or selection go through
 * refresh, which keeps the page's widgets and places the rows again. The checked state is read
 * from the selection model each time and not stored in the items.
 */
#include "Tallik/Conf/InviteRecents.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazClient2.h"
#include "TKD/Zaz/ZazContact.h"
#include "TKD/Zaz/ZazContactsList.h"
#include "TKD/Zaz/ZazContactsSelectorModel.h"
#include "Tallik/Conf/ConfState.h"
#include "Tallik/Contacts/CntList.h"
#include "Tallik/Mw/MainWindowIPC.h"
#include "Tallik/Mw/Recent.h"
#include "Tallik/Utils/ViewPage.h"
#include "Tallik/Widgets/Avatars/Avatar2.h"
#include "Tallik/Widgets/Avatars/ContactAvatar.h"
#include "Tallik/Widgets/Controls/Button.h"
#include "Tallik/Widgets/Controls/RadioBox.h"
#include "Tallik/Widgets/Layout/DropWidget.h"
#include "Tallik/Widgets/Progress/Spinner.h"
#include "Tallik/Widgets/Text/FadeText.h"
#include "Tallik/Widgets/Text/KitLineEdit.h"
#include "Tallik/Widgets/Text/SearchInput.h"
#include "Tallik/Widgets/Theme/KitColors.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace Tallik::Conf {

using namespace Tallik::Widgets;
using Mw::RecentItemInfoEx;
using TKD::Zaz::ZazContact;

InviteRecents::InviteRecents(ConfState& state, std::shared_ptr<TKD::Zaz::ZazContactsSelectorModel> selection)
    : m_state(state), m_ctx(state.ctx()), m_selection(std::move(selection))
{}

InviteRecents::~InviteRecents()
{
    *m_alive = false;
}

void InviteRecents::start(Utils::ViewPage* page)
{
    m_page = page;
    // The reply can come late. The weak pointer expires with the object and the flag turns false
    // on dispose, and the callback tests both before it uses this.
    std::weak_ptr<bool> alive = m_alive;
    Mw::MainWindowIPC::getRecents(
        m_ctx,
        [this, alive](const QList<Mw::RecentItemInfo>& items) {
            const auto live = alive.lock();
            if (!live || !*live) return;
            m_received = items;
            // The prepared items came from an earlier reply, so createWidget has to prepare them
            // again.
            m_items.reset();
            // The view with the spinner is made anew with the rows.
            m_view = nullptr;
            redraw();
        },
        int64_t(m_state.call()->localInfo().uid));
}

void InviteRecents::dispose()
{
    *m_alive = false;
    m_page = nullptr;
    m_search.clear();
}

void InviteRecents::redraw() const
{
    if (m_page) m_page->update();
}

// Empty until createWidget has prepared the items; after that, copies of the entries that match
// the search.
std::vector<RecentItemInfoEx> InviteRecents::shownItems() const
{
    return m_items ? filter(*m_items, m_search) : std::vector<RecentItemInfoEx>{};
}

void InviteRecents::setSearch(const QString& text)
{
    m_search = text;
    redraw();
}

// The radio and a press on the whole row both end here. The direction comes from the selection and
// not from the radio's own value. An entry without a contact is ignored, and a negative uid is
// passed on as 0.
void InviteRecents::toggle(const RecentItemInfoEx& item)
{
    if (!item.contact) return;
    if (m_selection->testContact(*item.contact))
        m_selection->delContact(*item.contact);
    else
        m_selection->addContact(item.contact, uint64_t(std::max<int64_t>(item.info.uid, 0)));
}

QWidget* InviteRecents::createWidget()
{
    auto* root = new QWidget;
    root->setObjectName("confInvite.recents");
    auto* v = new QVBoxLayout(root);
    v->setContentsMargins(0, 0, 0, 0);
    // The former widgets belong to the old root. m_view stays null behind the spinner, which makes
    // refresh return false, and the kept rows are forgotten so that none is reused from the old
    // page.
    m_view = nullptr;
    m_rows.forget();
    if (!m_received) {
        v->addWidget(new Spinner(m_ctx, 50, 3, QColor::fromRgba(KitColors::accent)), 0, Qt::AlignCenter);
        return root;
    }
    // Prepared once per reply, since it looks up contacts; a page made anew reuses the same items.
    if (!m_items) {
        // The local persona's own list, or none: a persona without one gets stand-alone contacts.
        const auto contacts = TKD::Zaz::ZazClient2::instance(m_ctx).personaContacts(m_state.call()->localPersonaUID());
        m_items = prepare(m_ctx, contacts, *m_received);
    }
    m_view = root;
    m_column = v;
    // The old chips belong to the old page; with m_chips null, placeChips cannot take unchanged
    // ids as a reason to place nothing in the new column.
    m_chips = nullptr;
    m_chipsOf.clear();
    placeChips();
    // The embedded style, as the contact picker's beside it: no search icon.
    SearchInputOptions options;
    options.internal = true;
    options.onChanged = [this](const QString& text) {
        m_searchController->setText(text);
        setSearch(text);
    };
    auto* search = new SearchInput(m_ctx, options);
    m_searchController->bind(search->field());
    v->addWidget(search);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* list = new QWidget;
    auto* l = new QVBoxLayout(list);
    m_rows.place(l, rows());
    l->addStretch(1);
    m_rowsLayout = l;
    m_scrollArea = scroll;
    scroll->setWidget(list);
    // The page made anew (another tab and back) stands where the old one was scrolled to.
    m_scroll.restore(scroll);
    v->addWidget(scroll, 1);
    return root;
}

bool InviteRecents::refresh()
{
    // A missing piece, as with the spinner page or a new reply not yet prepared, means that
    // createWidget has to run instead.
    if (!m_view || !m_column || !m_rowsLayout || !m_items) return false;
    placeChips();
    m_rows.place(m_rowsLayout, rows());
    // The list takes its new height now, and the scroll area fits its bar to it.
    m_rowsLayout->activate();
    if (m_scrollArea) QCoreApplication::postEvent(m_scrollArea, new QEvent(QEvent::LayoutRequest));
    return true;
}

void InviteRecents::placeChips()
{
    std::vector<int64_t> ids;
    for (const auto& entry : m_selection->selection()) ids.push_back(entry.id);
    // Unchanged ids keep the chips as they stand. Order counts: 1, 2 against 2, 1 builds them
    // anew.
    if (m_chips && ids == m_chipsOf) return;
    m_chipsOf = ids;
    // The selection's own change redraws the page.
    Widgets::replaceInLayout(m_column, m_chips,
                             m_selection->isEmpty() ? nullptr : Contacts::CntList::selectedList(m_ctx, m_selection), 0);
}

std::vector<Widgets::KeptRows<InviteRecents::RowKey>::Wanted> InviteRecents::rows()
{
    std::vector<Widgets::KeptRows<RowKey>::Wanted> out;
    const QString q = Widgets::SearchInput::removeSpecialChars(m_search).toLower();
    for (size_t i = 0; i < m_items->size(); ++i) {
        const RecentItemInfoEx& item = (*m_items)[i];
        if (!matches(item, q)) continue;
        const bool on = item.contact && m_selection->testContact(*item.contact);
        // The key holds the index in m_items, not the place among the matches, so a search does
        // not alter it. Toggling entry 3 turns {3, false} into {3, true}, a different key and so a
        // row built with the radio set. The item is captured by copy, so the factory does not
        // depend on m_items.
        out.push_back({{i, on}, [this, item] { return row(item); }});
    }
    return out;
}

QWidget* InviteRecents::row(const RecentItemInfoEx& item)
{
    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(16, 8, 16, 8);
    h->setSpacing(8);
    // A resolved contact shows its own avatar (dual border, status); any other a plain
    // service-user picture chosen by the user id.
    QWidget* avatar = nullptr;
    if (item.contact && item.contact->isResolved()) {
        avatar = ContactAvatar::build(m_ctx, item.contact, 40, 40, ModelAvatarOptions{});
    } else {
        TKD::TkdAvatarInfo plain;
        plain.isTallik = true;
        plain.defaultIndex = int64_t(item.info.uid);
        avatar = Avatar2::buildWidget(m_ctx, plain, 40, 40);
    }
    avatar->setObjectName("confInvite.recentAvatar");
    h->addWidget(avatar);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = new FadeText(item.title, TextLook{16, QFont::DemiBold, KitColors::darkText});
    title->setObjectName("confInvite.recentTitle");
    texts->addWidget(title);
    texts->addWidget(
        Mw::Recent::buildItem2Ex(m_ctx, item.info.cost, item.info.duration, item.info.time, item.info.type));
    h->addLayout(texts, 1);
    const bool on = item.contact && m_selection->testContact(*item.contact);
    RadioBox* radio = RadioBox::build(on, [this, item](bool) { toggle(item); });
    radio->setObjectName("confInvite.recentRadio");
    h->addWidget(radio);
    QWidget* pressable = Button::withChild(row, [this, item] { toggle(item); });
    pressable->setObjectName("confInvite.recent");
    return pressable;
}

QString InviteRecents::numberAndName(const QString& number, const QString& name)
{
    return name.isEmpty() ? number : number + " (" + name + ")";
}

// Keeps ASCII digits, '+', '*' and '#' in their order: "+1 (23) 45-6" becomes "+123456", and a
// text with none of them becomes empty.
QString InviteRecents::dialable(const QString& text)
{
    QString out;
    for (const QChar c : text)
        if ((c >= '0' && c <= '9') || c == '+' || c == '*' || c == '#') out += c;
    return out;
}

// Makes one item per recent, in the same order. A failed lookup does not drop an entry: it gets a
// synthetic contact, so it can still be shown and selected.
std::vector<RecentItemInfoEx> InviteRecents::prepare(TKD::UiContext& ctx,
                                                     const std::shared_ptr<TKD::Zaz::ZazContactsList>& contacts,
                                                     const QList<Mw::RecentItemInfo>& recents)
{
    std::vector<RecentItemInfoEx> items;
    items.reserve(size_t(recents.size()));
    for (const Mw::RecentItemInfo& r : recents) {
        RecentItemInfoEx item{r, {}, {}, nullptr};
        const uint64_t uid = r.uid > 0 ? uint64_t(r.uid) : 0;
        const bool serviceUser = ZazContact::isTallikUid(uid);
        std::shared_ptr<ZazContact> contact;
        if (contacts) {
            if (serviceUser) {
                contact = contacts->needForUser(uid);
            } else if (!contacts->handle()) {
                contact = ZazContact::dummy(ctx);
            } else {
                contact = contacts->findByUID(uid);
                if (contact && contact->handle()) contact->loadFullInfo();
            }
        }
        // Taken with no contact list, with no match and with a contact that has no handle. The
        // display name keeps the number as recorded, while the call number holds just its dialable
        // characters.
        if (!contact || !contact->handle()) {
            ZazContact::SyntheticFields f;
            f.userId = uid;
            f.flags = ZazContact::kCallNumberE164;
            f.displayName = numberAndName(r.number, r.name);
            f.defaultNumber = r.number;
            f.callNumber = dialable(r.number);
            contact = ZazContact::synthetic(ctx, std::move(f));
        }
        QString text;
        // A synthetic contact counts as resolved, so its own display name is used. An unresolved
        // service user shows the recent's name alone; any other unresolved contact shows number
        // and name, as in "100 (Ann)".
        const bool resolved = contact->isSynthetic() ? true : contact->isResolved();
        if (resolved)
            text = contact->displayName();
        else if (r.uid <= 0 || !serviceUser)
            text = numberAndName(r.number, r.name);
        else
            text = r.name;
        if (text.isEmpty()) text = "Anonymous";
        item.title = text;
        // matches searches this key, so the title "100 (Ann)" is found by "ann" as well as by
        // "100".
        item.key = text.toLower();
        item.contact = std::move(contact);
        items.push_back(std::move(item));
    }
    return items;
}

// Expects a query already in lower case, as the key is; an empty one matches every item.
bool InviteRecents::matches(const RecentItemInfoEx& item, const QString& query)
{
    return query.isEmpty() || item.key.contains(query);
}

std::vector<RecentItemInfoEx> InviteRecents::filter(const std::vector<RecentItemInfoEx>& items, const QString& text)
{
    // Normalised once, in the same way as in rows(), so that shownItems and the rows on the page
    // agree.
    const QString q = Widgets::SearchInput::removeSpecialChars(text).toLower();
    std::vector<RecentItemInfoEx> out;
    for (const auto& i : items)
        if (matches(i, q)) out.push_back(i);
    return out;
}

} // namespace Tallik::Conf
