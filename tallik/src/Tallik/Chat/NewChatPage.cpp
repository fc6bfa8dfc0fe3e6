/*
 * Turns the selection and the filter's text into three stacked slots (existing chats, mode
 * selector, contacts) and starts a chat from the selection. A selection change goes through
 * rebuild, which sets the next button and draws without comparing. Reports of the filter and the
 * chats list go through redrawIfChanged, which compares the present state with what the last draw
 * recorded in the m_shown fields. Both ways search m_existingChats anew before drawing. Until
 * createWidget has set m_body, rebuild updates the next button alone.
 */
#include "Tallik/Chat/NewChatPage.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazChat.h"
#include "TKD/Zaz/ZazChatsList.h"
#include "TKD/Zaz/ZazContact.h"
#include "TKD/Zaz/ZazContactsFilter.h"
#include "TKD/Zaz/ZazContactsList.h"
#include "TKD/Zaz/ZazContactsSelectorModel.h"
#include "TKD/Zaz/ZazPersona.h"
#include "TKD/Zaz/ZazState.h"
#include "Tallik/Chat/CompactContactPicker.h"
#include "Tallik/Widgets/Layout/DropWidget.h"
#include "Tallik/Contacts/ContactsPickerModeSelector.h"
#include "Tallik/Chat/ChatViewController.h"
#include "Tallik/Chat/ChatsListWidget.h"
#include "Tallik/Chat/NewChatNextButton.h"
#include "Tallik/Chat/NewChatPageGuard.h"
#include "Tallik/Utils/KeepScrollController.h"
#include "Tallik/Utils/ViewController.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Controls/Link.h"

#include <QFrame>
#include <QScrollArea>
#include <QVBoxLayout>

namespace Tallik::Chat {

using namespace Widgets;
using TKD::Zaz::ZazChat;
using TKD::Zaz::ZazContactsFilter;
using TKD::Zaz::ZazContactsSelectorModel;

namespace {

// What a search that found no contact shows in place of the rows.
QWidget* noResults()
{
    auto* label = KitLabel::make("No results", KitFont::regular(16), QColor::fromRgba(KitColors::grey));
    label->setObjectName("noResults");
    label->setAlignment(Qt::AlignHCenter);
    label->setContentsMargins(0, 20, 0, 20);
    return label;
}

std::shared_ptr<TKD::Zaz::ZazPersona> persona(TKD::UiContext& ctx)
{
    return TKD::Zaz::ZazState::of(ctx).selectedPersona();
}


// Looks at the layout's direct widgets only, in layout order; an item that is a nested layout has
// no widget and is passed over. A null layout, as before createWidget, gives an empty result.
std::vector<QWidget*> widgetsOf(const QLayout* layout, const char* name)
{
    std::vector<QWidget*> out;
    if (!layout) return out;
    for (int i = 0; i < layout->count(); ++i)
        if (QWidget* w = layout->itemAt(i)->widget(); w && w->objectName() == name) out.push_back(w);
    return out;
}

} // namespace

NewChatPage::NewChatPage(TKD::UiContext& ctx, std::shared_ptr<ZazChat> baseChat)
    : ViewPage(false),
      m_ctx(ctx),
      m_selector(std::make_shared<ZazContactsSelectorModel>(ctx)),
      m_scrollController(std::make_unique<Utils::KeepScrollController>()),
      m_chatsProvider(ctx)
{
    mode = NewChatMode::group;
    m_chatsProvider.reload();
    // The listener holds a bare this while the selector is shared with the picker, so the key is
    // kept for onPageDispose to remove it.
    m_selectorKey = m_selector->addListener([this] { rebuild(); });
    if (auto p = persona(ctx)) m_chatsList = p->chatsList();
    if (m_chatsList) m_chatsList->addListener(this);
    // Only a private chat brings a first pick. Its peer is just noted here; setUp adds it to the
    // selection once there is a contacts list. 0 stands for no peer.
    if (baseChat && baseChat->kind() == ZazChat::Type::Private) m_peerUid = baseChat->peerUID();
    if (m_chatsList) {
        const auto count = static_cast<int32_t>(m_chatsList->chats().size());
        // Asks only for what is lacking: with 40 chats present it passes 110, with 150 or more it
        // asks for nothing.
        if (count < kRecentChats) m_chatsList->loadRecent(kRecentChats - count);
    }
}

NewChatPage::~NewChatPage()
{
    // A page deleted without a dispose must still take its listeners off. Called from the
    // destructor, this runs this class's onPageDispose, not a subclass's override.
    if (!isDisposed()) onPageDispose();
}

QString NewChatPage::title() const
{
    // 1 is NewChatMode::broadcastChannel, the second enumerator.
    return static_cast<int>(mode) == 1 ? QStringLiteral("Broadcast Channel") : QStringLiteral("New chat");
}

// Without a persona or its contacts list the filter stays null: the page is drawn with no mode
// selector and no contact rows, and the next createWidget tries again.
void NewChatPage::setUp()
{
    auto p = persona(m_ctx);
    if (!p || !p->contactsList()) return;
    auto filter = p->contactsList()->createFilter(TKD::Zaz::ZazContactsList::kAddressBook, 1, false);
    m_selector->filter = filter;
    filter->turnSelfContact(false);
    filter->turnWithGroups(false);
    // Set before the listener is made, so the starting mode and empty text are not reported to the
    // page during this call.
    filter->setFilter(ZazContactsFilter::kWithUser, QString());
    m_filterListener = filter->createSimpleListener([this] { onFilterChanged(); });
    // The selector's listener is already on, so this pick can reach rebuild. On a first build
    // m_body is still null then, and no slot is touched.
    if (m_peerUid != 0) m_selector->addContact(p->contactsList()->needForUser(m_peerUid), m_peerUid);
}

QWidget* NewChatPage::createWidget(Utils::ViewController&, QWidget* parent)
{
    if (!m_selector->filter) setUp();
    auto* body = new QWidget(parent);
    body->setObjectName("newChatPage");
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 16, 16, 10);
    column->setSpacing(0);

    auto* inputBox = new QFrame;
    inputBox->setObjectName("pickerBox");
    inputBox->setStyleSheet("#pickerBox { border: none; border-bottom: 1px solid " +
                            KitColors::css(KitColors::lineGrey) + "; }");
    auto* inputLayout = new QVBoxLayout(inputBox);
    inputLayout->setContentsMargins(0, 0, 0, 0);
    // The picker works on the same m_selector, so picks made in it come back through the
    // selector's listener. setUp has run by now, so a filter it could make is already in the
    // selector.
    inputLayout->addWidget(new CompactContactPicker(m_ctx, m_selector,
                                                    {.withDropDown = false, .withBorder = false, .autoFocus = true}));
    column->addWidget(inputBox);
    column->addSpacing(10);

    auto* area = new QScrollArea;
    area->setObjectName("newChatList");
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* holder = new QWidget;
    auto* list = new QVBoxLayout(holder);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(0);
    m_chatsSlot = new QVBoxLayout;
    m_chatsSlot->setSpacing(0);
    list->addLayout(m_chatsSlot);
    m_modeSlot = new QVBoxLayout;
    m_modeSlot->setContentsMargins(0, 20, 0, 4);
    list->addLayout(m_modeSlot);
    m_contactsSlot = new QVBoxLayout;
    m_contactsSlot->setSpacing(0);
    list->addLayout(m_contactsSlot);
    list->addStretch(1);
    area->setWidget(holder);
    m_scrollController->attach(area);
    column->addWidget(area, 1);
    // Set only after all three slots exist, because rebuild takes a non-null m_body as leave to
    // draw into them.
    m_body = body;
    rebuild();
    return body;
}

QWidget* NewChatPage::rightButton(QWidget* parent)
{
    auto* slot = new NewChatNextButton(m_ctx, nullptr, parent);
    m_next = slot;
    // Gives the new button its action. The button and the body may be made in either order, since
    // rebuild tests m_next and m_body separately.
    rebuild();
    return slot;
}

void NewChatPage::rebuild()
{
    if (isDisposed()) return;
    if (m_next) {
        m_next->setAction(m_selector->isNotEmpty()
                              ? std::function<void()>(whileAlive(*this, [](NewChatPage& p) { p.onNext(); }))
                              : std::function<void()>());
    }
    if (!m_body) return;
    _refreshChatsList();
    draw();
}

void NewChatPage::onFilterChanged()
{
    redrawIfChanged();
}

void NewChatPage::redrawIfChanged()
{
    const auto& filter = m_selector->filter;
    // With no body or no filter there is nothing to compare, so rebuild decides: it returns on a
    // disposed page, stops after the next button without a body, and draws without contacts when
    // the filter is missing.
    if (isDisposed() || !m_body || !filter) return rebuild();
    // Only a change of what the list shows draws it again.
    _refreshChatsList();
    // All found chats are compared, also those hidden below the collapsed three, by identity and
    // order. The contact rows are compared last, only when the rest is the same.
    if (filter->mode() == m_shownMode && chatsShown() == m_shownChats && showsNoResults() == m_shownNoResults &&
        !m_shownContacts.changed(*filter, filter->size()))
        return;
    draw();
}

void NewChatPage::draw()
{
    fillChats();
    m_shownChats = chatsShown();
    const auto& filter = m_selector->filter;
    // A null filter puts no selector in the slot and records mode 0.
    if (!filter || !m_mode || filter->mode() != m_shownMode) {
        QWidget* mode = nullptr;
        if (filter)
            mode = Contacts::ContactsPickerModeSelector::build(m_ctx, filter->mode(),
                                                               whileAlive(*this, [](NewChatPage& p, uint32_t chosen) {
                                                                   // The filter is looked up when a mode is chosen, not
                                                                   // captured. Its own text is passed back, so changing
                                                                   // the mode keeps the search.
                                                                   if (const auto& f = p.m_selector->filter)
                                                                       f->setFilter(chosen, f->text());
                                                               }));
        Widgets::replaceInLayout(m_modeSlot, m_mode, mode, 0);
        m_shownMode = filter ? filter->mode() : 0;
    }
    fillContacts();
}

// The pointers serve as identities to compare and are never followed.
std::vector<const void*> NewChatPage::chatsShown() const
{
    std::vector<const void*> out;
    out.reserve(m_existingChats.size());
    for (const auto& info : m_existingChats) out.push_back(info.chat.get());
    return out;
}

bool NewChatPage::showsNoResults() const
{
    const auto& filter = m_selector->filter;
    // Text of blanks alone does not count as a search, and one existing chat found is enough to
    // keep the label away.
    return filter && filter->size() == 0 && m_existingChats.empty() && !filter->text().trimmed().isEmpty();
}

void NewChatPage::fillChats()
{
    if (!m_chatsSlot) return;
    std::vector<Widgets::KeptRows<const void*>::Wanted> wanted;
    if (m_existingChats.empty()) {
        Widgets::replaceInLayout(m_chatsSlot, m_heading, nullptr, 0);
    } else if (!m_heading) {
        auto* heading = KitLabel::make("Existing chats", KitFont::regular(14), QColor::fromRgba(KitColors::grey));
        heading->setObjectName("existingChatsHeading");
        heading->setContentsMargins(0, 20, 0, 0);
        Widgets::replaceInLayout(m_chatsSlot, m_heading, heading, 0);
    }
    // With 25 chats found, 3 are shown collapsed and 20 expanded; with 2, both are shown and there
    // is no link.
    const size_t shown = std::min(m_existingChats.size(), m_showMore ? kExpandedChats : kCollapsedChats);
    for (size_t i = 0; i < shown; ++i) {
        std::shared_ptr<ZazChat> chat = m_existingChats[i].chat;
        // The chat's address is the row's key. The builder holds a shared pointer, so the chat
        // lives as long as the builder does.
        wanted.push_back({chat.get(), [this, chat] {
                              // The chats list's own row; a click selects the chat and the page stays.
                              QWidget* row = ChatsListWidget::buildItem(
                                  m_ctx, chat, [&ctx = m_ctx](const std::shared_ptr<TKD::Zaz::ZazChat>& picked) {
                                      TKD::Zaz::ZazState::of(ctx).selectChat(picked);
                                  });
                              // chatRows() finds the rows by this name.
                              row->setObjectName("existingChat");
                              return row;
                          }});
    }
    // The heading, when there is one, takes index 0, so the rows start at 1.
    m_chatRows.place(m_chatsSlot, std::move(wanted), m_heading ? 1 : 0);
    const bool linkWanted = m_existingChats.size() > kCollapsedChats;
    // The link's text is fixed when it is made, so a toggle needs a new link. With 5 chats, a
    // click on "Show more" makes m_showMore true while m_linkSaysLess is still false: the old link
    // goes and "Show less" is made below.
    if (m_link && (!linkWanted || m_linkSaysLess != m_showMore))
        Widgets::replaceInLayout(m_chatsSlot, m_link, nullptr, 0);
    if (linkWanted && !m_link) {
        auto* link = Link::span(whileAlive(*this, [](NewChatPage& p) { p.toggleShowMore(); }), KitFont::semibold(14),
                                QColor::fromRgba(KitColors::accent), m_showMore ? "Show less" : "Show more");
        link->setObjectName("moreLessButton");
        m_link = link;
        m_chatsSlot->addWidget(link, 0, Qt::AlignLeft);
        link->show();
        m_linkSaysLess = m_showMore;
    }
}

void NewChatPage::fillContacts()
{
    m_shownNoResults = false;
    const auto& filter = m_selector->filter;
    if (!m_contactsSlot) return;
    if (!filter || showsNoResults()) {
        // The rows and the record of them are emptied together; a record left behind would no
        // longer match the empty slot.
        m_contactRows.place(m_contactsSlot, {});
        m_shownContacts.clear();
        if (filter && !m_noResults) Widgets::replaceInLayout(m_contactsSlot, m_noResults, noResults(), 0);
        // With a filter, this branch is entered only when showsNoResults() held, so having a
        // filter is test enough.
        m_shownNoResults = filter != nullptr;
        return;
    }
    Widgets::replaceInLayout(m_contactsSlot, m_noResults, nullptr, 0);
    CompactContactPicker::addContactItems(m_ctx, m_selector, filter, filter->size(), *m_contactsSlot, m_shownContacts,
                                          m_contactRows);
}

void NewChatPage::toggleShowMore()
{
    m_showMore = !m_showMore;
    // Not redrawIfChanged: it does not compare m_showMore, so it would find nothing changed and
    // leave the list as it was.
    rebuild();
}

std::vector<QWidget*> NewChatPage::chatRows() const
{
    return widgetsOf(m_chatsSlot, "existingChat");
}

std::vector<QWidget*> NewChatPage::contactRows() const
{
    return widgetsOf(m_contactsSlot, "contactRow");
}

QWidget* NewChatPage::moreLessButton() const
{
    auto found = widgetsOf(m_chatsSlot, "moreLessButton");
    return found.empty() ? nullptr : found.front();
}

// Chooses among three searches. Typed text with nobody picked searches the titles. Neither picks
// nor matches gives an empty list. Otherwise the picked uids plus the persona's own are searched
// together with the uids of the first contacts the text matches, at most kMatchedContacts of them.
void NewChatPage::_refreshChatsList()
{
    const auto& filter = m_selector->filter;
    std::vector<uint64_t> selected = m_selector->selectedUIDs();
    std::vector<uint64_t> matched;
    if (filter && !filter->text().isEmpty()) {
        if (m_selector->isEmpty()) {
            m_existingChats = m_chatsProvider.findByTitle(filter->text());
            return;
        }
        const uint32_t n = std::min(filter->size(), kMatchedContacts);
        for (uint32_t i = 0; i < n; ++i) {
            auto contact = filter->at(i);
            if (!contact->isValidObj()) continue;
            contact->loadShortInfo();
            if (contact->userId() != 0) matched.push_back(contact->userId());
        }
    }
    // Tested before the persona's own uid is added; afterwards selected would not be empty, and a
    // search would run with nobody picked or matched.
    if (selected.empty() && matched.empty()) {
        m_existingChats.clear();
        return;
    }
    if (auto p = persona(m_ctx)) selected.push_back(p->uid());
    m_existingChats = m_chatsProvider.findChats(selected, matched);
}

void NewChatPage::onNext()
{
    // Counts picks, whether or not they have a uid. An empty selection takes the group way and
    // ends at its "Zero uids" report.
    if (m_selector->selection().size() == 1)
        _startPrivateChat();
    else
        _startGroupChat();
}

void NewChatPage::_startPrivateChat()
{
    const auto& picked = m_selector->selection();
    const uint64_t uid = picked.empty() ? 0 : picked.front().userId;
    if (uid != 0 && m_chatsList) {
        selectChat(m_ctx, controller(), m_chatsList->startPrivateChat(uid));
        return;
    }
    const auto& first = picked.empty() ? nullptr : picked.front().contact;
    // Also reached with a good uid when the page has no chats list; the logged user id tells the
    // cases apart.
    m_ctx.log.panic(
        QString(
            "NewChatPage._startPrivateChat contact not selected, or chat UID is 0 (selected %1 items, first %2 : %3)")
            .arg(picked.size())
            .arg(first ? first->abId() : 0)
            .arg(first ? first->userId() : 0));
}

void NewChatPage::_startGroupChat()
{
    std::vector<uint64_t> uids;
    // Picks without a uid are left out: 5, 0 and 9 start a group with 5 and 9.
    for (uint64_t uid : m_selector->selectedUIDs())
        if (uid != 0) uids.push_back(uid);
    if (uids.empty()) {
        m_ctx.log.panic("Zero uids selected for group chat");
        return;
    }
    if (!m_chatsList) return;
    selectChat(m_ctx, controller(), m_chatsList->startGroupChat(uids, nullptr, false));
}

void NewChatPage::selectChat(TKD::UiContext& ctx, Utils::ViewController* controller,
                             const std::shared_ptr<ZazChat>& chat)
{
    // Without a chat nothing is selected or popped, so the page stays with its picks.
    if (!chat) return;
    ChatViewController::selectChat(ctx, chat);
    // Comes last, as it takes this page off the stack. The function is static and gets all it
    // needs as arguments, so it uses no member of the page.
    if (controller) controller->popToHome();
}

void NewChatPage::onChatsListChanged()
{
    // The index is reloaded first, because redrawIfChanged searches it; otherwise the old chats
    // would be compared with themselves.
    m_chatsProvider.reload();
    redrawIfChanged();
}

void NewChatPage::onPageDispose()
{
    // A second call does nothing, so the filter is not destroyed twice.
    if (isDisposed()) return;
    if (const auto filter = m_selector->filter) {
        // The listener goes before destroy, so nothing the filter reports while ending reaches the
        // page.
        if (m_filterListener) filter->removeListener(m_filterListener);
        m_filterListener.reset();
        filter->destroy();
    }
    m_selector->removeListener(m_selectorKey);
    m_scrollController->detach();
    if (m_chatsList) m_chatsList->delListener(this);
    ViewPage::onPageDispose();
}

} // namespace Tallik::Chat
