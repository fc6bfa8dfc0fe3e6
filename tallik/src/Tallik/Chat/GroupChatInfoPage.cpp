#include "Tallik/Chat/GroupChatInfoPage.h"

#include "TKD/TkdUserSession.h"
#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazChatsList.h"
#include "TKD/Zaz/ZazContact.h"
#include "TKD/Zaz/ZazContactsList.h"
#include "TKD/Zaz/ZazPersona.h"
#include "TKD/Zaz/ZazState.h"
#include "TKD/Zaz/ZazUser.h"
#include "Tallik/Contacts/ContactInfoPage.h"
#include "Tallik/Chat/AddMemberPage.h"
#include "Tallik/Chat/ChatProfileEditor.h"
#include "Tallik/Chat/ChatUtils.h"
#include "Tallik/Chat/GroupChatInfoAvatar.h"
#include "Tallik/Utils/KeepScrollController.h"
#include "Tallik/Utils/ViewController.h"
#include "Tallik/Chat/NewChatPageGuard.h"
#include "Tallik/Widgets/Controls/NewChatTap.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/CardLayoutWidget.h"
#include "Tallik/Widgets/Overlay/ContextMenu.h"
#include "Tallik/Widgets/Text/FadeText.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Text/KitLineEdit.h"
#include "Tallik/Widgets/Controls/Link.h"
#include "Tallik/Widgets/Text/SearchInput.h"
#include "Tallik/Widgets/Text/TextLook.h"
#include "Tallik/Widgets/Avatars/UserAvatar.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace Tallik::Chat {

using namespace Widgets;
using TKD::Zaz::ZazChat;
using TKD::Zaz::ZazChatUser;

namespace {

constexpr QRgb kRowBorder = KitColors::lightGreyFill;
constexpr int kBarHeight = 45;

std::shared_ptr<TKD::Zaz::ZazPersona> persona(TKD::UiContext& ctx)
{
    return TKD::Zaz::ZazState::of(ctx).selectedPersona();
}

} // namespace

GroupChatInfoPage::GroupChatInfoPage(TKD::UiContext& ctx, std::shared_ptr<ZazChat> chat_)
    : PageWithMenu(false),
      chat(std::move(chat_)),
      m_ctx(ctx),
      m_scrollController(std::make_unique<Utils::KeepScrollController>())
{
    if (chat) {
        chat->addListener(this);
        onMembersChanged(*chat);
    }
}

GroupChatInfoPage::~GroupChatInfoPage()
{
    if (!isDisposed()) onPageDispose();
}

void GroupChatInfoPage::onMembersChanged(ZazChat&)
{
    m_members = chat->members();
    // The avatar shows members' tiles.
    updateAvatars();
    _updateSearch();
}

void GroupChatInfoPage::updateAvatars()
{
    if (!m_card) return;
    for (auto* avatar : Widgets::childrenOf<GroupChatInfoAvatar>(m_card)) avatar->update();
}

void GroupChatInfoPage::onChatChanged(ZazChat&)
{
    // In place: a rebuild would take the member search from under the typing user (a member's
    // typing notice changes the chat too) and the selection from the title.
    if (!m_title || !m_card) return;
    if (auto* title = Widgets::childOf<FadeText>(m_title.data(), "cardTitle")) title->setText(chat->displayName());
    updateAvatars();
    fillMembers();
}

void GroupChatInfoPage::setSearchText(const QString& text)
{
    if (m_search && m_search->field()->text() != text) m_search->field()->setText(text);
    m_searchText = SearchInput::removeSpecialChars(text);
    _updateSearch();
}

void GroupChatInfoPage::_updateSearch()
{
    if (m_searchText.isEmpty()) {
        m_shownMembers = m_members;
    } else {
        const QString needle = m_searchText.toLower();
        m_shownMembers.clear();
        for (const ZazChatUser& m : m_members)
            if (m.name.toLower().contains(needle)) m_shownMembers.push_back(m);
    }
    fillMembers();
}

QWidget* GroupChatInfoPage::createWidget(Utils::ViewController&, QWidget* parent)
{
    auto self = std::static_pointer_cast<GroupChatInfoPage>(shared_from_this());
    std::weak_ptr<GroupChatInfoPage> weak = self;
    CardLayoutWidget::Config config;
    config.page = self;
    config.avatarBuilder = [weak](double width, double height) -> QWidget* {
        auto page = weak.lock();
        return page ? page->_avatar(width, height) : new QWidget;
    };
    config.infoBuilder = [weak](double) -> QWidget* {
        auto page = weak.lock();
        return page ? page->_content() : new QWidget;
    };
    config.initialScrollOffset = 0;
    config.minContentHeight = kContentHeight;
    auto* card = new CardLayoutWidget(std::move(config), parent);
    card->setObjectName("groupChatInfoPage");
    m_card = card;
    m_scrollController->attach(card->scrollArea());
    return card;
}

QWidget* GroupChatInfoPage::_avatar(double width, double height)
{
    return GroupChatInfoAvatar::build(m_ctx, chat, width, height, kAvatarRadius);
}

QWidget* GroupChatInfoPage::_content()
{
    auto* column = new QWidget;
    column->setObjectName("groupChatInfoContent");
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_title = CardLayoutWidget::buildTextTitle(m_ctx, chat->displayName(), false, 1);
    layout->addWidget(m_title);
    layout->addSpacing(20);

    auto* bar = new QFrame;
    bar->setObjectName("groupChatButton");
    bar->setFixedHeight(kBarHeight);
    bar->setStyleSheet("#groupChatButton { background: " + KitColors::css(KitColors::lightAccent) +
                       "; border-radius: " + QString::number(kBarHeight / 2) + "px; }");
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(0, 0, 0, 0);
    barRow->setSpacing(6);
    barRow->addStretch(1);
    barRow->addWidget(new AssetIcon(m_ctx, "assets/img/chat.svg", {16, 16}));
    barRow->addWidget(KitLabel::make("Group chat", KitFont::semibold(16), QColor::fromRgba(KitColors::darkText)));
    barRow->addStretch(1);
    attachTap(bar, [this] { TKD::Zaz::ZazState::of(m_ctx).selectChat(chat); });
    layout->addWidget(bar);
    layout->addSpacing(26);

    SearchInputOptions searchOptions;
    searchOptions.onChanged = [this](const QString& text) {
        m_searchText = text;
        _updateSearch();
    };
    auto* search = new SearchInput(m_ctx, std::move(searchOptions));
    search->setObjectName("memberSearch");
    m_search = search;
    layout->addWidget(search);
    layout->addSpacing(10);

    layout->addWidget(addMemberBtn(), 0, Qt::AlignRight);

    auto* list = new QWidget;
    list->setObjectName("memberList");
    m_rows = new QVBoxLayout(list);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    m_keptRows.forget();
    m_list = list;
    layout->addWidget(list);
    layout->addStretch(1);
    fillMembers();
    if (!m_searchText.isEmpty()) {
        // A rebuild keeps the search: the field shows it as if typed (its clear button too).
        const QString kept = m_searchText;
        search->field()->setText(kept);
        Q_EMIT search->field()->textEdited(kept);
    }
    return column;
}

GroupChatInfoPage::RowKey GroupChatInfoPage::rowKey(const ZazChatUser& member)
{
    return {member.uid, member.name, member.user ? static_cast<const void*>(member.user->handle()) : nullptr};
}

int GroupChatInfoPage::shownIndexOf(uint64_t uid) const
{
    for (size_t i = 0; i < m_shownMembers.size(); ++i)
        if (m_shownMembers[i].uid == uid) return static_cast<int>(i);
    return -1;
}

void GroupChatInfoPage::fillMembers()
{
    if (!m_rows) return;
    std::vector<Widgets::KeptRows<RowKey>::Wanted> wanted;
    for (int i = 0; i < static_cast<int>(m_shownMembers.size()); ++i)
        wanted.push_back({rowKey(m_shownMembers[static_cast<size_t>(i)]), [this, i] { return _buildMember(i); }});
    m_keptRows.place(m_rows, std::move(wanted));
}

std::vector<QWidget*> GroupChatInfoPage::memberRows() const
{
    std::vector<QWidget*> out;
    if (!m_rows) return out;
    for (int i = 0; i < m_rows->count(); ++i)
        if (QWidget* w = m_rows->itemAt(i)->widget()) out.push_back(w);
    return out;
}

QWidget* GroupChatInfoPage::_buildMember(int index)
{
    const ZazChatUser& member = m_shownMembers[static_cast<size_t>(index)];
    const uint64_t uid = member.uid;
    auto* row = new QFrame;
    row->setObjectName("memberRow");
    row->setStyleSheet("#memberRow { border: none; border-bottom: 1px solid " + KitColors::css(kRowBorder) + "; }");
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(20, 8, 20, 8);
    layout->setSpacing(0);
    auto user = std::make_shared<TKD::Zaz::ZazUser>(m_ctx, member.user ? member.user->handle() : nullptr, uid);
    if (user->handle()) user->load();
    QWidget* avatar =
        UserAvatar::build(m_ctx, user, 40, 40, {.borderType = AvatarBorderType::dual, .showStatus = false});
    attachTap(avatar, [this, uid] { showContact(uid); });
    layout->addWidget(avatar);
    layout->addSpacing(12);
    auto* name = new FadeText(member.name, TextLook{16, QFont::Normal, KitColors::darkText});
    name->setObjectName("memberName");
    attachTap(name, [this, uid] { showContact(uid); });
    layout->addWidget(name, 1);
    layout->addSpacing(16);
    auto* chatIcon = new AssetIcon(m_ctx, "assets/img/chat.svg", {20, 20}, std::nullopt, [this, uid] { message(uid); });
    chatIcon->setObjectName("memberMessage");
    layout->addWidget(chatIcon);
    layout->addSpacing(16);
    // By member: a kept row may stand at another place of the list later.
    auto* dots = new AssetIcon(m_ctx, "assets/img/dots-vertical.svg", {20, 20}, std::nullopt,
                               [this, uid] { openMemberMenu(shownIndexOf(uid)); });
    dots->setObjectName("memberOptions");
    layout->addWidget(dots);
    return row;
}

std::optional<QRect> GroupChatInfoPage::menuAnchorRect() const
{
    const auto rows = memberRows();
    if (m_menuIndex < 0 || m_menuIndex >= static_cast<int>(rows.size()) || !m_list) return std::nullopt;
    auto* dots = rows[static_cast<size_t>(m_menuIndex)]->findChild<QWidget*>("memberOptions");
    if (!dots) return std::nullopt;
    return QRect(dots->mapTo(m_list.data(), QPoint(0, 0)), dots->size());
}

void GroupChatInfoPage::openMemberMenu(int index)
{
    if (index < 0 || index >= static_cast<int>(m_shownMembers.size())) return;
    m_menuIndex = index;
    std::weak_ptr<GroupChatInfoPage> weak = std::static_pointer_cast<GroupChatInfoPage>(shared_from_this());
    ContextMenu::showUnder(m_ctx, memberMenu(index), OverlayAnchor(m_list.data(), [weak]() -> std::optional<QRect> {
                               auto page = weak.lock();
                               return page ? page->menuAnchorRect() : std::nullopt;
                           }));
}

std::vector<CMItem> GroupChatInfoPage::memberMenu(int index)
{
    if (index < 0 || index >= static_cast<int>(m_shownMembers.size())) return {};
    const uint64_t uid = m_shownMembers[static_cast<size_t>(index)].uid;
    auto act = [this](auto fn) { return std::function<void()>(whileAlive(*this, fn)); };
    std::vector<CMItem> items;
    items.emplace_back("Show contact", act([uid](GroupChatInfoPage& p) { p.showContact(uid); }));
    items.emplace_back("Call", act([uid](GroupChatInfoPage& p) { p.call(uid, false); }));
    items.emplace_back("Message", act([uid](GroupChatInfoPage& p) { p.message(uid); }));
    items.emplace_back("Meet", act([uid](GroupChatInfoPage& p) { p.call(uid, true); }));
    items.emplace_back("Remove member", act([uid](GroupChatInfoPage& p) { p.removeMember(uid); }));
    items.emplace_back("Share history", act([uid](GroupChatInfoPage& p) { p.chat->shareHistory(uid); }), QString(),
                       chat->isCanShareHistory(uid) ? MIState::enabled : MIState::disabled);
    return items;
}

std::vector<CMItem> GroupChatInfoPage::pageMenu()
{
    auto act = [this](auto fn) { return std::function<void()>(whileAlive(*this, fn)); };
    const bool muted = chat->isMuted();
    std::vector<CMItem> items;
    items.emplace_back("Edit chat profile",
                       act([](GroupChatInfoPage& p) { ChatEditProfileWidget::show(p.m_ctx, p.chat); }));
    items.emplace_back("Add member", act([](GroupChatInfoPage& p) { p.addMembers(); }));
    items.emplace_back(muted ? "Unmute chat" : "Mute chat",
                       act([muted](GroupChatInfoPage& p) { p.chat->mute(!muted); }));
    items.emplace_back("Leave chat", act([](GroupChatInfoPage& p) { p.leaveChat(); }));
    return items;
}

QWidget* GroupChatInfoPage::buildMenu()
{
    return new ContextMenu(m_ctx, pageMenu());
}

QWidget* GroupChatInfoPage::addMemberBtn()
{
    auto* add = new QWidget;
    add->setObjectName("addMembersButton");
    auto* addRow = new QHBoxLayout(add);
    addRow->setContentsMargins(0, 0, 0, 0);
    addRow->setSpacing(4);
    addRow->addWidget(new AssetIcon(m_ctx, "assets/img/add.svg", {16, 16}, QColor::fromRgba(KitColors::accent)));
    addRow->addWidget(KitLabel::make("Add members", KitFont::semibold(14), QColor::fromRgba(KitColors::accent)));
    attachTap(add, [this] { addMembers(); });
    return add;
}

void GroupChatInfoPage::addMembers()
{
    if (Utils::ViewController* c = controller()) c->pushPage(std::make_shared<AddMemberPage>(m_ctx, chat));
}

std::shared_ptr<TKD::Zaz::ZazContact> GroupChatInfoPage::contactOf(uint64_t uid)
{
    auto p = persona(m_ctx);
    if (!p || !p->contactsList()) return TKD::Zaz::ZazContact::dummy(m_ctx);
    return p->contactsList()->needForUser(uid);
}

void GroupChatInfoPage::showContact(uint64_t uid)
{
    auto contact = contactOf(uid);
    if (!contact->isValidObj() || !controller()) return;
    contact->loadFullInfo();
    controller()->pushPage(std::make_shared<Contacts::ContactInfoPage>(m_ctx, contact));
}

void GroupChatInfoPage::call(uint64_t uid, bool isMeet)
{
    auto contact = contactOf(uid);
    TKD::TkdUserSession* session = TKD::TkdUserSession::current(m_ctx);
    if (!session) return;
    TKD::TkdUserSession::OutCall more;
    more.avatar = contact->avatarUrl();
    more.isMeet = isMeet;
    more.name = contact->displayName();
    session->startOutCall2(uid, contact->callNumber(), contact->defaultNumber(), more);
}

void GroupChatInfoPage::message(uint64_t uid)
{
    auto p = persona(m_ctx);
    if (!p || !p->chatsList()) return;
    if (auto privateChat = p->chatsList()->startPrivateChat(uid)) TKD::Zaz::ZazState::of(m_ctx).selectChat(privateChat);
}

void GroupChatInfoPage::removeMember(uint64_t uid)
{
    chat->kickMember(uid);
    std::erase_if(m_members, [uid](const ZazChatUser& m) { return m.uid == uid; });
    _updateSearch();
}

void GroupChatInfoPage::leaveChat()
{
    ChatUtils::leaveChat(m_ctx, chat, whileAlive(*this, [](GroupChatInfoPage& p) { p.popPage(); }));
}

void GroupChatInfoPage::onPageDispose()
{
    if (isDisposed()) return;
    m_scrollController->detach();
    if (chat) chat->delListener(this);
    ViewPage::onPageDispose();
}

} // namespace Tallik::Chat
