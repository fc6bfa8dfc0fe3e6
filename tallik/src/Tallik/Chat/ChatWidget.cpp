#include "Tallik/Chat/ChatWidget.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazChat.h"
#include "TKD/Zaz/ZazChatHooks.h"
#include "TKD/Zaz/ZazContact.h"
#include "TKD/Zaz/ZazContactsList.h"
#include "TKD/Zaz/ZazNLCEntry.h"
#include "TKD/Zaz/ZazPersona.h"
#include "TKD/Zaz/ZazUser.h"
#include "Tallik/Chat/ChatFrame.h"
#include "Tallik/Chat/ChatHeader.h"
#include "Tallik/Chat/ChatScreenHooks.h"
#include "Tallik/Chat/SearchResultWidget.h"
#include "Tallik/Chat/ChatSearchState.h"
#include "Tallik/Chat/ChatUtils.h"
#include "Tallik/Chat/ChatViewController.h"
#include "Tallik/Chat/CallStart.h"
#include "Tallik/Contacts/ContactInfoPage.h"
#include "Tallik/Contacts/GroupScreens.h"
#include "Tallik/App/AppWindow.h"
#include "Tallik/Utils/BlockList.h"
#include "Tallik/Utils/NotSelectedWidget.h"
#include "Tallik/Widgets/Overlay/ContextMenu.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"
#include "Tallik/Widgets/Text/WritingText.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QShortcut>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace Tallik::Chat {

using namespace TKD::Zaz;
using Widgets::CMItem;
namespace KitColors = Widgets::KitColors;

namespace {

constexpr int kInfoTextSize = 13;

// The editor's box: a border line on top, 16 px of space on every side.
class EditorBox : public QWidget {
public:
    explicit EditorBox(QWidget* parent) : QWidget(parent)
    {
        setObjectName("chatEditorBox");
        setMinimumHeight(ChatWidget::kEditorMinHeight);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(16, 16, 16, 16);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(QRect(0, 0, width(), 1), QColor::fromRgba(KitColors::lineGrey));
    }
};

// One line of coloured text runs.
QWidget* spansRow(const std::vector<std::pair<QString, QRgb>>& spans)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (const auto& [text, color] : spans)
        layout->addWidget(Widgets::KitLabel::make(text, Widgets::KitFont::regular(kInfoTextSize),
                                                  QColor::fromRgba(color)));
    return row;
}

} // namespace

ChatWidget::ChatWidget(TKD::UiContext& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx)
{
    setObjectName("chatWidget");
    m_stack = new QStackedLayout(this);
    m_noChat = new QWidget(this);
    m_noChat->setObjectName("chatNotSelected");
    auto* noChat = new QVBoxLayout(m_noChat);
    noChat->setContentsMargins(0, 0, 0, 36);
    noChat->addWidget(Utils::NotSelectedWidget::build("Chat not selected", "Select a chat and start conversation"));
    m_stack->addWidget(m_noChat);

    m_screen = new QWidget(this);
    m_screen->setObjectName("chatScreen");
    m_column = new QVBoxLayout(m_screen);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_frame = new ChatFrame(m_screen);
    m_column->addWidget(m_frame, 1);
    m_editorBox = new EditorBox(m_screen);
    m_column->addWidget(m_editorBox);
    m_stack->addWidget(m_screen);

    ZazState& state = ZazState::of(ctx);
    state.addListener(this);
    m_client = state.client();
    if (m_client) m_client->addListener(this);
    ZazUsersList::addListener(ctx, this);
    Utils::BlockList::of(ctx).addListener(this);
    m_search = std::make_unique<ChatSearchState>(ctx);
    // Ctrl+F anywhere in the window opens the search of the shown chat (the search field takes the focus).
    auto* find = new QShortcut(QKeySequence::Find, this);
    find->setContext(Qt::WindowShortcut);
    connect(find, &QShortcut::activated, this, [this] {
        if (m_stack->currentWidget() != m_screen || !m_shownChat) return;
        if (m_searchPanelOn)
            m_search->requestFocus();
        else
            _turnSearchPanel(true);
    });
    build();
}

ChatWidget::~ChatWidget()
{
    // The request popup listens to the search state: it goes first.
    delete m_frame->requestWidget();
    m_search->dispose();
    if (m_shownChat) m_shownChat->delListener(this);
    if (auto* blocks = m_ctx.findSingle<Utils::BlockList>()) blocks->delListener(this);
    ZazUsersList::delListener(m_ctx, this);
    if (m_client) m_client->delListener(this);
    if (auto* state = m_ctx.findSingle<ZazState>()) state->delListener(this);
}

QWidget* ChatWidget::infoLine() const
{
    return m_frame->line();
}

void ChatWidget::_update()
{
    build();
}

void ChatWidget::followChat(const std::shared_ptr<ZazChat>& chat)
{
    if (m_shownChat) m_shownChat->delListener(this);
    m_shownChat = chat;
    m_shownChat->addListener(this);
    m_searchPanelOn = false;
    QPointer<ChatWidget> self(this);
    m_search->initForChat(chat, [self] {
        if (self) self->_update();
    });
}

void ChatWidget::build()
{
    // A rebuild asked for while building (the search reports focus and text changes that the
    // build itself causes) runs once after it.
    if (m_building) {
        m_rebuild = true;
        return;
    }
    m_building = true;
    for (int pass = 0; pass < 2; ++pass) {
        m_rebuild = false;
        buildScreen();
        if (!m_rebuild) break;
    }
    m_building = false;
}

void ChatWidget::buildScreen()
{
    const std::shared_ptr<ZazChat> chat = ZazState::of(m_ctx).selectedChat();
    if (!chat) {
        m_stack->setCurrentWidget(m_noChat);
        return;
    }
    if (chat != m_shownChat) followChat(chat);
    const QString typing = chat->typingText(false);
    chat->onUIDraw();
    if (chat->isSMS()) m_peerNumber = chat->pstnPeerPhoneNumber();

    if (m_searchPanelOn && m_header && m_header->closeButton()) {
        // The search header stays, with the search field and its focus; its buttons follow.
        m_search->buildInput(m_screen);
    } else if (!m_searchPanelOn && m_header && !m_header->closeButton()) {
        // The header stays too: its controls keep a press, hover or focus, the open menu its anchor.
        // A new chat brings its own avatar, which otherwise follows its model by itself.
        if (m_headerChat.lock() != chat) m_header->setAvatar(headerAvatar());
        m_header->setFacts(headerFacts());
    } else {
        QWidget* header = m_searchPanelOn ? _searchHeader() : _header();
        if (m_header) {
            m_header->hide();
            m_header->deleteLater();
        }
        m_header = static_cast<ChatHeader*>(header);
        m_column->insertWidget(0, header);
    }
    m_headerChat = chat;

    ChatScreenHooks& hooks = ChatScreenHooks::of(m_ctx);
    if (m_search->result()) {
        m_frame->setHistory(searchResultView());
    } else {
        QWidget* existing = m_frame->history();
        if (dynamic_cast<SearchResultWidget*>(existing)) existing = nullptr;
        m_frame->setHistory(hooks.history(chat, m_frame, existing));
    }
    m_frame->setRequestWidget(m_searchPanelOn && m_search->needShowRequestWidget() ? m_search->requestWidget(m_frame)
                                                                                   : nullptr);
    m_frame->setLine(buildInfoLine(typing));

    QWidget* editor = hooks.editor(chat, m_editorBox, m_editor);
    if (editor != m_editor) {
        if (m_editor) m_editor->deleteLater();
        m_editor = editor;
        m_editorBox->layout()->addWidget(editor);
    }
    m_stack->setCurrentWidget(m_screen);
}

std::shared_ptr<ZazContact> ChatWidget::peerContact() const
{
    const std::shared_ptr<ZazPersona> persona = ZazState::of(m_ctx).selectedPersona();
    if (!persona || !persona->contactsList() || !m_shownChat) return nullptr;
    return persona->contactsList()->needForUser(m_shownChat->peerUID());
}

QWidget* ChatWidget::headerAvatar()
{
    return ChatScreenHooks::of(m_ctx).chatAvatar(m_shownChat, ChatHeader::kAvatarSize, ChatHeader::kAvatarSize,
                                                 nullptr);
}

ChatHeader::Actions ChatWidget::headerActions()
{
    QPointer<ChatWidget> self(this);
    ChatHeader::Actions actions;
    actions.openProfile = [self] {
        if (self) self->_openChatProfile();
    };
    actions.closeSearch = [self] {
        if (self) self->_turnSearchPanel(false);
    };
    actions.askUnblock = [self] {
        if (self && self->m_blocked) Utils::BlockList::of(self->m_ctx).askForUnblock(*self->m_blocked);
    };
    actions.startCall = [self] {
        if (self) self->_startCall();
    };
    actions.showOptions = [self] {
        if (self) self->showChatOptions(self->m_blocked);
    };
    return actions;
}

QWidget* ChatWidget::_header()
{
    return new ChatHeader(m_ctx, headerAvatar(), headerFacts(), headerActions(), m_screen);
}

QWidget* ChatWidget::_searchHeader()
{
    return new ChatHeader(m_ctx, headerAvatar(), m_search->buildInput(m_screen), headerActions(), m_screen);
}

ChatHeader::Facts ChatWidget::headerFacts()
{
    const std::shared_ptr<ZazChat>& chat = m_shownChat;
    ChatHeader::Facts facts;
    facts.title = chat->displayName();
    m_blocked.reset();
    Utils::BlockList& blocks = Utils::BlockList::of(m_ctx);
    if (chat->kind() == ZazChat::Type::Private) {
        std::shared_ptr<ZazContact> contact = peerContact();
        if (contact && !contact->isValidObj()) contact.reset();
        if (chat->isSMS()) {
            if (contact) {
                contact->loadFullInfo();
                const ZazContactInfo& info = contact->userInfo().userId != 0 ? contact->userInfo() : contact->abInfo();
                QString number;
                for (const ZazPhoneNumberInfo& n : info.phoneNumbers)
                    if (n.e164 == m_peerNumber || n.raw == m_peerNumber) {
                        number = n.display;
                        break;
                    }
                if (number.isEmpty()) number = contact->defaultNumber();
                if (number != facts.title) facts.subtitle = number;
            }
            if (const Contact* b = blocks.findBlockedByUserId(ZazUser::makePstnUID(m_peerNumber))) m_blocked = *b;
        } else if (contact) {
            contact->loadShortInfo();
            facts.callable = !contact->callNumber().isEmpty();
            facts.verified = (contact->flags() & ZazContact::kVerified) != 0;
            if (const Contact* b = blocks.findBlockedByUserId(contact->userId())) m_blocked = *b;
        }
    } else if (chat->isChatMember() && chat->isHaveCall()) {
        facts.subtitle = "Meeting is ongoing...";
        facts.subtitleOngoing = true;
    } else {
        facts.subtitle = QString::number(chat->membersCount()) + " participants";
    }
    facts.blocked = m_blocked;
    facts.member = chat->isChatMember();
    facts.hasCall = chat->isHaveCall();
    m_hasCall = facts.hasCall;
    facts.joined = facts.hasCall && chat->isJoinedInChatCall();
    facts.canStartCall = chat->canStartCall();
    return facts;
}

QWidget* ChatWidget::buildPriceLine()
{
    const std::shared_ptr<ZazChat>& chat = m_shownChat;
    std::vector<std::pair<QString, QRgb>> spans;
    if (chat->isSMS()) {
        const ZazNLCEntry entry = m_client ? m_client->nlcEntry(m_peerNumber) : ZazNLCEntry{};
        if (entry.callPrice > 0) {
            spans.emplace_back("Call ", KitColors::grey);
            spans.emplace_back(entry.strCallPrice() + "/min", KitColors::darkText);
        }
        if (entry.msgPrice > 0) {
            if (!spans.empty()) spans.emplace_back(" / ", KitColors::darkText);
            spans.emplace_back("SMS ", KitColors::grey);
            spans.emplace_back(entry.strMsgPrice(), KitColors::darkText);
        }
    } else if (chat->kind() == ZazChat::Type::Private && chat->peerUID() != 0) {
        const std::shared_ptr<ZazContact> contact = peerContact();
        const int64_t price = contact ? static_cast<int64_t>(contact->acl1() >> 32) : 0;
        if (price > 0) {
            spans.emplace_back("Call ", KitColors::grey);
            spans.emplace_back(ZazNLCEntry::strPriceNew(price) + "/min", KitColors::darkText);
        }
    }
    if (spans.empty()) return nullptr;
    QWidget* line = spansRow(spans);
    line->setObjectName("chatPriceLine");
    return line;
}

QWidget* ChatWidget::buildInfoLine(const QString& typing)
{
    QWidget* price = buildPriceLine();
    QWidget* writing = nullptr;
    if (typing.isEmpty()) {
        // It goes with the line that held it.
        m_typingLine = nullptr;
    } else {
        if (m_typingLine) {
            m_typingLine->setText(typing);
        } else {
            m_typingLine = new Widgets::WritingText(m_ctx, typing,
                                                    Widgets::TextLook{14, QFont::Normal, KitColors::accent}, 1, true);
            m_typingLine->setObjectName("chatTypingLine");
        }
        writing = m_typingLine;
    }
    if (!price || !writing) return price ? price : writing;
    auto* row = new QWidget;
    row->setObjectName("chatInfoRow");
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(price);
    layout->addWidget(writing);
    // Taken over from an earlier line, it is shown again in this one.
    writing->show();
    return row;
}

std::vector<CMItem> ChatWidget::chatOptions(const std::optional<Contact>& blocked)
{
    std::vector<CMItem> items;
    const std::shared_ptr<ZazChat> chat = m_shownChat;
    if (!chat) return items;
    QPointer<ChatWidget> self(this);
    TKD::UiContext& ctx = m_ctx;
    const bool groupLinked = chat->hasGroup();
    const bool isPrivate = chat->kind() == ZazChat::Type::Private;
    items.emplace_back("Search", [self] {
        if (self) self->_turnSearchPanel(true);
    });
    if (!groupLinked && !isPrivate) {
        items.emplace_back("Edit chat profile", [&ctx, chat] { ChatScreenHooks::of(ctx).editChatProfile(chat); });
        items.emplace_back("Manage", [self] {
            if (self) self->_openChatProfile();
        });
    }
    if (!groupLinked)
        items.emplace_back("Add member", [&ctx, chat, isPrivate] {
            ChatScreenHooks& hooks = ChatScreenHooks::of(ctx);
            ChatViewController::instance(ctx).pushPage(isPrivate ? hooks.newChatPage(chat) : hooks.addMemberPage(chat));
        });
    items.emplace_back(chat->isMuted() ? "Unmute" : "Mute", [chat] { chat->mute(!chat->isMuted()); });
    if (!groupLinked && isPrivate) {
        const QString kind = chat->isSMS() ? "number" : "user";
        if (blocked)
            items.emplace_back("Unblock " + kind, [&ctx, b = *blocked] { Utils::BlockList::of(ctx).askForUnblock(b); });
        else
            items.emplace_back("Block " + kind, [self] {
                if (self) self->blockPeer();
            });
    }
    if (!groupLinked && !isPrivate) items.emplace_back("Leave", [&ctx, chat] { ChatUtils::leaveChat(ctx, chat); });
    return items;
}

void ChatWidget::showChatOptions(const std::optional<Contact>& blocked)
{
    if (!m_header || !m_header->menuAnchor()) return;
    Widgets::OverlayLayer::showUnderRight(m_ctx, Widgets::OverlayAnchor(m_header->menuAnchor()),
                                          new Widgets::ContextMenu(m_ctx, chatOptions(blocked)));
}

void ChatWidget::blockPeer()
{
    if (!m_shownChat) return;
    Utils::BlockList& blocks = Utils::BlockList::of(m_ctx);
    if (m_shownChat->isSMS()) {
        blocks.blockNumber(m_peerNumber);
        return;
    }
    const std::shared_ptr<ZazContact> contact = peerContact();
    if (!contact || !contact->isValidObj()) return;
    contact->loadShortInfo();
    blocks.blockSubscription(QString::number(contact->userId()));
}

void ChatWidget::_openChatProfile()
{
    const std::shared_ptr<ZazChat> chat = m_shownChat;
    if (!chat) return;
    ChatViewController& pages = ChatViewController::instance(m_ctx);
    if (chat->kind() == ZazChat::Type::Private) {
        const std::shared_ptr<ZazContact> contact = peerContact();
        if (!contact || !contact->isValidObj()) return;
        contact->loadFullInfo();
        pages.pushPage(std::make_shared<Contacts::ContactInfoPage>(m_ctx, contact));
    } else if (!chat->hasGroup()) {
        pages.pushPage(ChatScreenHooks::of(m_ctx).groupChatInfoPage(chat));
    } else if (const std::shared_ptr<ZazPersona> persona = ZazState::of(m_ctx).selectedPersona();
               persona && persona->usersList()) {
        pages.pushPage(Contacts::GroupScreens::groupPage(m_ctx, persona->usersList()->groupInfo(chat->groupId())));
    }
}

void ChatWidget::_startCall()
{
    const std::shared_ptr<ZazChat> chat = m_shownChat;
    if (!chat) return;
    if (chat->kind() == ZazChat::Type::Private) {
        std::shared_ptr<ZazContact> contact = peerContact();
        if (contact && !contact->isValidObj()) contact.reset();
        if (contact) contact->loadShortInfo();
        TKD::TkdUserSession::OutCall more;
        more.name = contact ? contact->displayName() : QString();
        more.avatar = contact ? contact->avatarUrl() : QString();
        const uint64_t uid = contact ? contact->userId() : 0;
        if (!m_peerNumber.isEmpty())
            CallStart::startOutCall2(m_ctx, uid, m_peerNumber, m_peerNumber, more);
        else if (contact && !contact->callNumber().isEmpty())
            CallStart::startOutCall2(m_ctx, uid, contact->callNumber(), contact->defaultNumber(), more);
        else
            m_ctx.log.error("Fail start call for not number peer user " + QString::number(chat->peerUID()));
    } else if (m_hasCall) {
        CallStart::connectToChatCall(m_ctx, chat->getCalledNumber());
    } else {
        TKD::TkdUserSession::OutCall more;
        more.name = chat->displayName();
        CallStart::startOutCall2(m_ctx, 0, chat->getCalledNumber(), "", more);
    }
}

QWidget* ChatWidget::searchResultView()
{
    QWidget* view = m_search->resultWidget(m_frame);
    auto* result = dynamic_cast<SearchResultWidget*>(view);
    if (result && !result->contentHeight) {
        // The found message is placed in the height of the app's content, as the history places
        // its jumps; the view's own height while there is no window.
        TKD::UiContext& ctx = m_ctx;
        result->contentHeight = [&ctx, result]() -> double {
            App::AppWindow* window = App::AppWindow::of(ctx);
            return window && window->content() ? double(window->content()->height()) : double(result->height());
        };
    }
    return view;
}

void ChatWidget::_turnSearchPanel(bool on)
{
    m_searchPanelOn = on;
    m_search->reset();
    _update();
    if (on) m_search->requestFocus();
}

void ChatWidget::onSelectedOtherChat()
{
    m_peerNumber.clear();
    _update();
}

void ChatWidget::onChatChanged(ZazChat& chat)
{
    if (&chat == m_shownChat.get()) _update();
}

void ChatWidget::onChatBlocked(ZazChat& chat)
{
    if (&chat != m_shownChat.get()) return;
    Widgets::TallikWarningDialog::Options options;
    options.action = "ok";
    Widgets::TallikWarningDialog::show(m_ctx, "This chat is blocked by peer", "Blocked", options);
}

void ChatWidget::onMembersChanged(ZazChat&)
{
    _update();
}

void ChatWidget::onGroupInfoChanged(uint64_t groupId)
{
    if (m_shownChat && m_shownChat->groupId() > 0 && m_shownChat->groupId() == groupId) _update();
}

void ChatWidget::onUserChanged(tkd_zaz_user* user)
{
    if (m_shownChat && m_shownChat->kind() == ZazChat::Type::Private &&
        m_shownChat->peerUID() == TKD::Zaz::ZazUser::uidOf(m_ctx, user))
        _update();
}

void ChatWidget::onBlockedContactsChanged()
{
    if (m_shownChat && m_shownChat->kind() == ZazChat::Type::Private) _update();
}

void ChatWidget::onNLEntryUpdate(const ZazNLCEntry& entry)
{
    if (!m_peerNumber.isEmpty() && entry.number == m_peerNumber) _update();
}

} // namespace Tallik::Chat
