/*
 * Builds the drawing of one chat message from nested elements. createWidget() picks the path: a
 * quoted message gives its bare content, the others get a bubble, then a row with the hover
 * buttons and a spacer, then an aligned box with emoji or pending extras, and a header when the
 * item has showHeader. Pointer and hover states belong to the item rather than to the drawing, so
 * they outlast a rebuild. The context and its chat may be null, so the code tests them before use.
 */
#include "Tallik/Chat/Messages/GroupMessage.h"

#include "Tallik/Chat/ChatUtils.h"
#include "Tallik/Chat/Messages/AvatarElement.h"
#include "Tallik/Chat/Messages/UserAvatarElement.h"
#include "Tallik/Chat/Messages/BoxElement.h"
#include "Tallik/Chat/Messages/ElementPopup.h"
#include "Tallik/Chat/Messages/FlexElement.h"
#include "Tallik/Chat/Messages/MessageActions.h"
#include "Tallik/Chat/Messages/MessageContextWithChat.h"
#include "Tallik/Chat/Messages/MsgColors.h"
#include "Tallik/Chat/Messages/MsgEmoji.h"
#include "Tallik/Chat/Messages/MsgHoverBtn.h"
#include "Tallik/Chat/Messages/MsgUrl.h"
#include "Tallik/Chat/Messages/MsgUsers.h"
#include "Tallik/Chat/Elements/FixedBox.h"
#include "Tallik/Chat/Elements/Icon.h"
#include "Tallik/Chat/Elements/Label.h"
#include "Tallik/Chat/Elements/Spinner.h"
#include "Tallik/Chat/Messages/PaintElement.h"
#include "Tallik/Chat/Messages/StackElement.h"
#include "Tallik/Chat/Messages/MsgText.h"
#include "Tallik/Style/AssetStore.h"
#include "Tallik/Widgets/Overlay/ContextMenu.h"
#include "Tallik/Chat/History/ChatTextProviders.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "TallikUtils/DateTimeUtils.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazChat.h"
#include "TKD/Zaz/ZazContact.h"
#include "TKD/Zaz/ZazContactsList.h"
#include "TKD/Zaz/ZazMessage.h"
#include "TKD/Zaz/ZazPersona.h"
#include "TKD/Zaz/ZazUser.h"

#include <QClipboard>
#include <QGuiApplication>

namespace Tallik::Chat::Messages {

using Elements::Element;
using TKD::Zaz::ZazMessage;
using Widgets::CMItem;
namespace KitFont = Widgets::KitFont;
using Align = FlexElement::Align;
using TallikUtils::DateTimeUtils;

GroupMessage::GroupMessage(MessagePtr m, ContextPtr c) : UIMessage(std::move(m), std::move(c))
{
    setFlag(History::groupItem);
}

// Made on first use and then kept, so the name link of a rebuilt drawing gets the same state
// object as the one before.
const std::shared_ptr<Widgets::PointerState>& GroupMessage::nameLinkState()
{
    if (!m_nameLinkState) m_nameLinkState = std::make_shared<Widgets::PointerState>();
    return m_nameLinkState;
}

const std::shared_ptr<Widgets::PointerState>& GroupMessage::avatarLinkState()
{
    if (!m_avatarLinkState) m_avatarLinkState = std::make_shared<Widgets::PointerState>();
    return m_avatarLinkState;
}

// Both conditions count: a message with a handle gets a full bubble even when rootMsg is set.
bool GroupMessage::isQuoted() const
{
    return !message->handle() && message->rootMsg != nullptr;
}

std::unique_ptr<Element> GroupMessage::createWidget()
{
    // m_hover points into the previous drawing, which owned the button; it is cleared first, since
    // the new one may have none (a quoted message or a search response).
    m_hover = nullptr;
    if (isQuoted()) return _createContent();
    return isMine ? _buildSelfMsg() : _buildPeerMsg();
}

// White goes with the ownDelivered ground: bubbleColor() tests the same two things, so a change to
// one condition belongs in both.
QColor GroupMessage::bodyTextColor() const
{
    return QColor(isMine && message->errorCode != 0 ? Widgets::KitColors::white : MsgColors::text);
}

std::unique_ptr<Element> GroupMessage::displayTextContent() const
{
    auto t = History::ChatText::text(message->displayText(), MsgText::style(KitFont::regular(16), bodyTextColor()));
    t.selectedContentProvider = History::MsgMainTextProvider(message);
    return MsgText::build(*this, History::SelectionKey::kMainText, std::move(t));
}

QColor GroupMessage::bubbleColor() const
{
    if (!isMine) return QColor(MsgColors::peerBubble);
    return QColor(message->errorCode != 0 ? MsgColors::ownDelivered : MsgColors::ownBubble);
}

// Makes the line that stands for a header in copied text. The selection must start at 0 and hold
// something, and with whole it must also reach the end: for a five-character text, 0 to 4 gives
// nullopt and 0 to 5 gives the line with date and name. The strings are captured by value, so the
// provider does not need the item.
History::ChatTextContentProvider GroupMessage::headerProvider(const QString& date, const QString& name, bool whole)
{
    return [date, name, whole](const QString& text, int start, int end) -> std::optional<QString> {
        if (start != 0 || end <= start || (whole && end < text.size())) return std::nullopt;
        return QStringLiteral("\n[") + date + QStringLiteral("] ") + name + QStringLiteral(":\n");
    };
}

std::unique_ptr<Element> GroupMessage::_createContent()
{
    auto content = createContent();
    if (!message->forwardInfo) return content;
    const auto& fwd = *message->forwardInfo;
    std::shared_ptr<TKD::Zaz::ZazContact> contact;
    // A uid of 0 or a missing context, chat, owner or contacts list leaves contact empty, and the
    // name falls back to fromName, as it does for a contact with an empty display name.
    if (fwd.fromUid != 0 && context && context->chat)
        if (auto owner = context->chat->owner(); owner && owner->contactsList())
            contact = owner->contactsList()->needForUser(fwd.fromUid);
    const QString name = contact && !contact->displayName().isEmpty() ? contact->displayName() : fwd.fromName;
    History::ChatText line;
    line.spans.push_back(MsgText::span(QStringLiteral("Forwarded from: "), KitFont::regular(14),
                                       QColor(MsgColors::grey)));
    const auto nameStyle = MsgText::style(KitFont::semibold(14), QColor(MsgColors::accent));
    if (contact && !isSearchContext()) {
        TKD::UiContext* ui = &this->ui();
        // The link holds the UI context and the contact, not this item, and looks the hook up at
        // the click, so a hook set later still works and an unset one does nothing.
        line.spans.push_back(History::ChatTextSpan::link(name, nameStyle, [ui, contact] {
            if (auto& show = ui->single<MessageActions>().showContactPage) show(contact);
        }));
    } else {
        line.spans.push_back(History::ChatTextSpan::plain(name, nameStyle));
    }
    line.softWrap = false;
    line.overflow = History::ChatTextOverflow::fade;
    line.selectable = false;
    auto lineBox = std::make_unique<BoxElement>(MsgText::build(*this, 0, std::move(line)));
    lineBox->padding({0, 0, 0, 4});
    auto column = FlexElement::column();
    column->add(std::move(lineBox));
    column->add(std::move(content));
    return column;
}

bool GroupMessage::showsFailureAlert() const
{
    // Nonzero codes up to 399 recolour an own bubble but raise no alert: 302 does the one, 404
    // with content both. A failed attachment raises it even without content or code.
    return (message->errorCode > 399 && hasContent()) || message->isAttachmentFailed();
}

// The bubble is the one flexible child, so the spacer and the hover button are laid out first and
// the bubble gets the rest: in a width of 600 with a 40 px button, at most 600 - 80 - 40 = 480.
// The spacer keeps the bubble off the opposite edge.
std::unique_ptr<Element> GroupMessage::_bubbleRow(std::unique_ptr<Element> bubble)
{
    auto row = FlexElement::row();
    std::unique_ptr<MsgHoverBtn> hover;
    if (!hasFlag(History::searchResponse)) {
        hover = std::make_unique<MsgHoverBtn>(isMine, message, context, hoverState());
        m_hover = hover.get();
    }
    if (isMine) {
        row->add(std::make_unique<Elements::FixedBox>(QSizeF(80, 0)));
        if (hover) row->add(std::move(hover));
        row->add(std::move(bubble), Align::start, true);
    } else {
        row->add(std::move(bubble), Align::start, true);
        if (hover) row->add(std::move(hover));
        row->add(std::make_unique<Elements::FixedBox>(QSizeF(80, 0)));
    }
    if (m_hover) {
        Elements::Interaction act;
        // The item's state: a drawing left behind by a rebuild still hears that the pointer left.
        act.onHover = [state = hoverState()](bool inside) { inside ? state->showButtons() : state->hideButtons(); };
        row->setInteraction(std::move(act));
    }
    return row;
}

std::unique_ptr<Element> GroupMessage::_msgBox(std::unique_ptr<Element> row)
{
    std::unique_ptr<Element> result;
    if (!message->emojis.empty() && !(context && context->isSMS())) {
        result = isMine ? MsgEmoji::buildEmoji(message, std::move(row), std::nullopt, 44.0)
                        : MsgEmoji::buildEmoji(message, std::move(row), 84.0, std::nullopt);
    } else if (isMine && message->time == ZazMessage::kPendingTime) {
        auto stack = std::make_unique<StackElement>(std::move(row));
        auto spinner = std::make_unique<Elements::Spinner>(ui(), 16, 2, QColor(MsgColors::accent));
        // For a base 300 wide the 16 px spinner starts at 300 - 10 - 16 = 274, inside the 30 px
        // margin right of an own bubble, which ends at 270.
        stack->over(std::move(spinner),
                    [](const QSizeF& base, const QSizeF& own) { return QPointF(base.width() - 10 - own.width(), 4); });
        result = std::move(stack);
        if (message->flags & TKD::Zaz::ZazMessage::kFlagNotStored) {
            // Held in memory only: a quit before it is sent loses it.
            auto note = std::make_unique<BoxElement>(std::make_unique<Elements::Label>(
                QString(kNotSavedNote), KitFont::regular(12), QColor(MsgColors::error)));
            note->padding({0, 2, 10, 2});
            auto column = FlexElement::column();
            column->add(std::move(result), Align::end);
            column->add(std::move(note), Align::end);
            result = std::move(column);
        }
    } else {
        result = std::move(row);
    }
    auto aligned = std::make_unique<BoxElement>(std::move(result));
    // _bubbleRow() does not fill, so a row with a short bubble is narrow; this box takes the full
    // width and pushes the row to its side.
    aligned->fillWidth(isMine ? Qt::AlignRight : Qt::AlignLeft);
    if (hasFlag(History::foundMessage)) aligned->ground(QColor(MsgColors::found));
    return aligned;
}

void GroupMessage::_contextMenuBox(Element& bubble)
{
    Elements::Interaction act;
    act.onContextMenu = [this](QPointF global) {
        // Tested at the click, not when the drawing is built, so the answer fits the message as it
        // is then.
        if (hasContent()) _showContextMenu(global);
    };
    bubble.setInteraction(std::move(act));
}

std::unique_ptr<Element> GroupMessage::_buildPeerMsg()
{
    auto inner = std::make_unique<BoxElement>(_createContent());
    inner->ground(bubbleColor(), {0, 8, 8, hasFlag(History::lastInGroup) ? 8.0 : 0.0}).padding({16, 8, 16, 8});
    _contextMenuBox(*inner);
    auto bubble = std::make_unique<BoxElement>(std::move(inner));
    // 68 px on the left hold the avatar, which sits at x = 20 and is 40 wide, and leave 8 px
    // between it and the bubble. The header's padding uses the same 68.
    bubble->margin({68, 1, 8, 1});
    auto boxed = _msgBox(_bubbleRow(std::move(bubble)));
    if (!hasFlag(History::showHeader)) return boxed;

    auto column = FlexElement::column();
    column->fill();
    column->add(_buildPeerHdr());
    column->add(std::move(boxed));
    auto stack = std::make_unique<StackElement>(std::move(column));
    const bool phone = (message->flags & ZazMessage::kFlagGuest) != 0;
    std::unique_ptr<Element> avatar;
    // A guest's avatar gets no click handler, hand cursor or pointer state, and is made without a
    // lookup in the users list.
    if (phone) {
        avatar = AvatarElement::make(ui(), QString(), message->fromUid, 40, 4);
    } else {
        Widgets::Avatar2::Style style;
        style.border = Widgets::AvatarBorderType::dual;
        avatar = UserAvatarElement::make(ui(), MsgUsers::find(context ? context->chat : nullptr, message->fromUid),
                                         senderName(), message->fromUid, 40, style);
        Elements::Interaction act;
        act.cursor = Qt::PointingHandCursor;
        act.onClick = [this] { _openPeerProfile(); };
        act.pointerState = avatarLinkState();
        avatar->setInteraction(std::move(act));
    }
    stack->over(std::move(avatar), [](const QSizeF&, const QSizeF&) { return QPointF(20, 34); });
    return stack;
}

QString GroupMessage::senderName() const
{
    if (auto user = MsgUsers::find(context ? context->chat : nullptr, message->fromUid);
        user && !user->name().isEmpty())
        return user->name();
    return message->peerName();
}

std::unique_ptr<Element> GroupMessage::_buildPeerHdr()
{
    const bool phone = (message->flags & ZazMessage::kFlagGuest) != 0;
    // A sender the users list names keeps that name; else the message's peer name, a telephone
    // sender's marked as a guest.
    const auto user = phone && message->fromUid == 0 ? nullptr
                                                     : MsgUsers::find(context ? context->chat : nullptr, message->fromUid);
    // A guest with uid 0 and the peer name "Desk" becomes "Desk - (Guest)"; a guest found in the
    // users list with a name gets that name without the mark.
    const QString name = user && !user->name().isEmpty()
                             ? user->name()
                             : message->peerName() + (phone ? QStringLiteral(" - (Guest)") : QString());
    const auto nameStyle = MsgText::style(KitFont::semibold(16), QColor(MsgColors::text));
    History::ChatText nameText;
    nameText.spans.push_back(History::ChatTextSpan::plain(name, nameStyle));
    // Every sender's name opens the profile; a guest has no contact, so it opens nothing.
    nameText.spans.back().onTap = [this] { _openPeerProfile(); };
    nameText.spans.back().pointerState = nameLinkState();
    nameText.softWrap = false;
    nameText.overflow = History::ChatTextOverflow::ellipsis;
    nameText.selectionCursor = false;
    // With whole false, a selection that starts at the name's first letter and holds just part of
    // it already yields the full header line.
    nameText.selectedContentProvider = headerProvider(DateTimeUtils::formatDateAndTime(date), name, false);
    History::ChatText time =
        History::ChatText::text(timeString(), MsgText::style(KitFont::regular(16), QColor(MsgColors::grey)));
    time.softWrap = false;
    time.selectionCursor = false;
    time.selectedContentProvider = &History::ChatText::zeroContanetProvide;
    auto row = FlexElement::row();
    // The name is the flexible child: the time and the 6 px gap are measured first, and a long
    // name ends in an ellipsis instead of pushing the time out.
    row->add(MsgText::build(*this, History::SelectionKey::kSender, std::move(nameText)), Align::end, true);
    row->add(std::make_unique<Elements::FixedBox>(QSizeF(6, 0)));
    row->add(MsgText::build(*this, History::SelectionKey::kTime, std::move(time)), Align::end);
    auto box = std::make_unique<BoxElement>(std::move(row));
    box->padding({68, 26, 0, 0}).fillWidth();
    return box;
}

// An own message shows no name, just its time, so the time text yields the line with date and name
// for copying, and only when it is selected whole.
std::unique_ptr<Element> GroupMessage::_buildSelfHdr()
{
    History::ChatText time =
        History::ChatText::text(timeString(), MsgText::style(KitFont::regular(16), QColor(MsgColors::grey)));
    time.softWrap = false;
    time.selectionCursor = false;
    const QString own = MsgUsers::name(ui(), context ? context->chat : nullptr, message->fromUid);
    time.selectedContentProvider = headerProvider(DateTimeUtils::formatDateAndTime(date), own, true);
    auto box = std::make_unique<BoxElement>(MsgText::build(*this, History::SelectionKey::kTime, std::move(time)));
    // 30 px on the right match the margin of the own bubble, so the time ends where the bubble
    // does.
    box->padding({0, 26, 30, 0}).fillWidth(Qt::AlignRight);
    return box;
}

// Mirrors _buildPeerMsg(): the 30 px margin is on the right, there is no avatar, and the failure
// alert is laid over the bubble before the row is built, so alert and bubble move together as the
// row's flexible child.
std::unique_ptr<Element> GroupMessage::_buildSelfMsg()
{
    auto inner = std::make_unique<BoxElement>(_createContent());
    inner->ground(bubbleColor(), {8, 0, hasFlag(History::lastInGroup) ? 8.0 : 0.0, 8}).padding({16, 8, 16, 8});
    _contextMenuBox(*inner);
    auto margin = std::make_unique<BoxElement>(std::move(inner));
    margin->margin({8, 1, 30, 1});
    std::unique_ptr<Element> bubble = std::move(margin);
    if (showsFailureAlert()) {
        auto stack = std::make_unique<StackElement>(std::move(bubble));
        TKD::UiContext& ctx = ui();
        auto alert = std::make_unique<Elements::Icon>(ctx, QStringLiteral("assets/img/alert-circle.svg"),
                                                      QSizeF(16, 16), QColor(MsgColors::error));
        if (!isSearchContext()) {
            Elements::Interaction act;
            act.cursor = Qt::PointingHandCursor;
            // The message and the chat are captured, not this, so the handler does not depend on
            // the item being alive; in search results the alert is shown without a handler.
            const auto m = message;
            const auto chat = context ? context->chat : nullptr;
            act.onClick = [&ctx, m, chat] {
                if (auto& show = ctx.single<MessageActions>().showErrorPopup) show(m, chat);
            };
            alert->setInteraction(std::move(act));
        }
        // A round white ground under it, centred on the bubble's lower left corner (inside the
        // 8 px outer space).
        auto round = std::make_unique<BoxElement>(std::move(alert));
        round->ground(Qt::white, Corners::all(8));
        stack->over(std::move(round), [](const QSizeF& base, const QSizeF& own) {
            // A base of 200 x 50 and a 16 px round give (8 - 8, 50 - 1 - 8) = (0, 41), so the
            // centre is (8, 49): 8 and 1 are the bubble's left and bottom margins.
            return QPointF(8 - own.width() / 2, base.height() - 1 - own.height() / 2);
        });
        bubble = std::move(stack);
    }
    auto boxed = _msgBox(_bubbleRow(std::move(bubble)));
    if (!hasFlag(History::showHeader)) return boxed;
    auto column = FlexElement::column();
    column->fill();
    column->add(_buildSelfHdr());
    column->add(std::move(boxed));
    return column;
}

void GroupMessage::addContextMenuItemsGroup1(std::vector<CMItem>& items)
{
    // Read once as the menu is built and copied into the actions, since the hovered address may be
    // another, or none, by the time an item is clicked.
    const QString url = uiState->hoveredUrl;
    if (url.isEmpty()) return;
    TKD::UiContext* ctx = &ui();
    items.emplace_back(QStringLiteral("Copy URL"), [url] {
        if (QClipboard* c = QGuiApplication::clipboard()) c->setText(url);
    });
    items.emplace_back(QStringLiteral("Open URL"), [ctx, url] { MsgUrl::open(*ctx, url); });
    items.emplace_back(QString());
}

void GroupMessage::addContextMenuItemsGroup2(std::vector<CMItem>& items)
{
    const auto chat = context ? context->chat : nullptr;
    const auto m = message;
    // The actions hold their own references to chat, context and message, so they can run after
    // the drawing is rebuilt; a missing chat or context makes the click do nothing.
    if (!isSearchContext() && message->isEditable(chat.get()))
        items.emplace_back(QStringLiteral("Edit"), [chat, m] {
            if (chat) chat->requestMessageEdit(m);
        });
    if (!isSearchContext() && !(context && context->isSMS())) {
        const auto c = context;
        items.emplace_back(QStringLiteral("Reply"), [c, m] {
            if (c) c->replayToMessage(m);
        });
    }
    addCopyAndForwardContextMenuItem(items);
}

void GroupMessage::addCopyAndForwardContextMenuItem(std::vector<CMItem>& items)
{
    const auto c = context;
    const auto m = message;
    // Forward is offered in search results too, unlike Edit and Reply; without a context the click
    // does nothing.
    items.emplace_back(QStringLiteral("Forward"), [c, m] {
        if (c) c->forwardMessage(m);
    });
    auto& actions = ui().single<MessageActions>();
    // An unset isCanCopy hides Copy. The action keeps ts rather than the message and takes the
    // copy hook at the click.
    if (actions.isCanCopy && actions.isCanCopy(message->ts)) {
        TKD::UiContext* ctx = &ui();
        const uint64_t ts = message->ts;
        items.emplace_back(QStringLiteral("Copy"), [ctx, ts] {
            if (auto& copy = ctx->single<MessageActions>().copy) copy(ts);
        });
    }
}

void GroupMessage::addContextMenuItemsGroup3(std::vector<CMItem>& items)
{
    if (!isMine || isSearchContext()) return;
    const auto chat = context ? context->chat : nullptr;
    TKD::UiContext* ctx = &ui();
    items.emplace_back(QStringLiteral("Delete"), [ctx, chat, m = message] { ChatUtils::deleteMessage(*ctx, chat, m); });
}

std::vector<CMItem> GroupMessage::contextMenuItems()
{
    std::vector<CMItem> items;
    // The calls set the order of the menu: address items first, then edit, reply, forward and
    // copy, delete last.
    addContextMenuItemsGroup1(items);
    addContextMenuItemsGroup2(items);
    addContextMenuItemsGroup3(items);
    return items;
}

void GroupMessage::_showContextMenu(QPointF globalPos)
{
    auto items = contextMenuItems();
    if (items.empty()) return;
    Widgets::ContextMenu::showAt(ui(), std::move(items), ElementPopup::toWindow(ui(), globalPos));
}

void GroupMessage::_openPeerProfile() const
{
    openContact(message->fromUid);
}

void GroupMessage::openContact(uint64_t uid) const
{
    if (!context || !context->chat) return;
    auto owner = context->chat->owner();
    if (!owner || !owner->contactsList()) return;
    auto contact = owner->contactsList()->needForUser(uid);
    if (!contact || !contact->isValidObj()) return;
    // The full info is requested in search results as well, where the page itself is not opened.
    contact->loadFullInfo();
    if (isSearchContext()) return;
    if (auto& show = ui().single<MessageActions>().showContactPage) show(contact);
}

} // namespace Tallik::Chat::Messages
