/*
 * Builds the smile and more buttons from the flags in the shared MsgHoverBtnState and runs the
 * popups they open. A click sets locked and opens a popup; the popup's dispose callback clears
 * locked and schedules a rebuild, which drops the buttons if the pointer has left meanwhile. The
 * state outlives this element when the item passes one in, so callbacks that may run late hold the
 * state weakly instead of pointing at the buttons. Choosing a reaction sends its code point to the
 * selected chat, or 0 to remove it.
 */
#include "Tallik/Chat/Messages/MsgHoverBtn.h"

#include "Tallik/Chat/ChatUtils.h"
#include "Tallik/Chat/Elements/Icon.h"
#include "Tallik/Chat/Messages/ElementPopup.h"
#include "Tallik/Chat/Messages/EmojiSelectorRow.h"
#include "Tallik/Chat/Messages/MessageContextWithChat.h"
#include "Tallik/Chat/Messages/MsgColors.h"
#include "Tallik/Chat/Messages/MsgEmoji.h"
#include "Tallik/Widgets/Overlay/ContextMenu.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazChat.h"
#include "TKD/Zaz/ZazMessage.h"
#include "TKD/Zaz/ZazState.h"

#include <variant>

namespace Tallik::Chat::Messages {

using TKD::Zaz::ZazMsgType;
using Widgets::CMItem;

// m_state is never null after this: without one from the item the buttons make their own, and the
// other methods use it unchecked.
MsgHoverBtn::MsgHoverBtn(bool isMine, std::shared_ptr<TKD::Zaz::ZazMessage> message,
                         std::shared_ptr<MessageContextWithChat> context, std::shared_ptr<MsgHoverBtnState> state)
    : m_isMine(isMine),
      m_message(std::move(message)),
      m_context(std::move(context)),
      m_state(state ? std::move(state) : std::make_shared<MsgHoverBtnState>())
{
    // The buttons of the item's new drawing: shown or locked, they stand at once. The pointer tells
    // the new icons afresh whether it is over them (the old ones heard that it left).
    m_state->m_buttons = this;
    m_state->smileHovered = m_state->moreHovered = false;
    if (m_state->buttonsShown || m_state->locked) rebuild();
}

MsgHoverBtn::~MsgHoverBtn()
{
    // A new drawing may have registered before the old one is destroyed; without the comparison
    // the old buttons would clear the new ones' registration.
    if (m_state->m_buttons == this) m_state->m_buttons = nullptr;
}

TKD::UiContext& MsgHoverBtn::ui() const
{
    return m_message->context();
}

std::shared_ptr<TKD::Zaz::ZazChat> MsgHoverBtn::selectedChat() const
{
    return TKD::Zaz::ZazState::of(ui()).selectedChat();
}

namespace {
// A message with neither text nor meta gets no buttons at all, and layout then takes no room for
// them.
bool hasContent(const TKD::Zaz::ZazMessage& m)
{
    return m.isHaveText() || !std::holds_alternative<std::monostate>(m.meta);
}
} // namespace

bool MsgHoverBtn::isEmojiAvailable() const
{
    const auto chat = selectedChat();
    // Having no selected chat counts as not being an SMS chat, so the smile remains available.
    return (!chat || !chat->isSMS()) && hasContent(*m_message) && m_message->type != ZazMsgType::poll;
}

bool MsgHoverBtn::isMenuAvailable() const
{
    const auto chat = selectedChat();
    // In an SMS chat the menu is offered on own messages only: Reply is left out there, and
    // another person's message cannot be edited, retracted or deleted.
    if (chat && chat->isSMS() && !m_isMine) return false;
    return hasContent(*m_message);
}

std::function<void()> MsgHoverBtn::_doUnlock()
{
    // The item's state, not these buttons: the item may have been rebuilt while the popup was open.
    std::weak_ptr<MsgHoverBtnState> weak = m_state;
    TKD::UiContext* ctx = &ui();
    // The rebuild waits for the next turn: the popup may close inside a button's own handler.
    return [weak, ctx] {
        const auto state = weak.lock();
        // A repeated call finds locked already false and stops, so one lock leads to one scheduled
        // rebuild.
        if (!state || !state->locked) return;
        state->locked = false;
        ctx->scheduler().after(0, [weak] {
            if (const auto later = weak.lock()) later->rebuildButtons();
        });
    };
}

std::vector<CMItem> MsgHoverBtn::moreMenuItems() const
{
    // The entries capture shared pointers by value, not this, so they still work when the item's
    // drawing, and these buttons with it, is replaced while the menu is open.
    std::vector<CMItem> items;
    const auto chat = selectedChat();
    const auto message = m_message;
    const auto context = m_context;
    if (!chat || !chat->isSMS())
        items.emplace_back(QStringLiteral("Reply"), [context, message] {
            if (context) context->replayToMessage(message);
        });
    if (message->type != ZazMsgType::stripePayment)
        items.emplace_back(QStringLiteral("Forward"), [context, message] {
            if (context) context->forwardMessage(message);
        });
    if (m_isMine && message->isEditable(chat.get()))
        items.emplace_back(QStringLiteral("Edit"), [chat, message] {
            if (chat) chat->requestMessageEdit(message);
        });
    // The vote is the item's own chat's: another chat may be selected, with another user id.
    const auto own = m_context && m_context->chat ? m_context->chat : chat;
    // Code 0 is the same value that _onEmojiSelected sends to take a reaction back.
    if (m_isMine && own && message->hasVoteFrom(own->myUID()))
        items.emplace_back(QStringLiteral("Retract vote"), [own, message] { own->setMsgEmoji(message->handle(), 0); });
    if (m_isMine)
        items.emplace_back(QStringLiteral("Delete"),
                           [ctx = &ui(), chat, message] { ChatUtils::deleteMessage(*ctx, chat, message); });
    return items;
}

void MsgHoverBtn::_showMoreMenu()
{
    // The menu needs the more button as its anchor. Locking comes before opening, so that a leave
    // of the pointer while the popup is shown cannot remove that button.
    if (!m_more) return;
    m_state->locked = true;
    auto* menu = new Widgets::ContextMenu(ui(), moreMenuItems());
    ElementPopup::showLeftOf(ui(), *m_more, _doUnlock(), menu);
}

void MsgHoverBtn::rebuild()
{
    // The old elements are destroyed here, so the raw pointers to them are reset at once; they
    // stay null when neither flag asks for buttons.
    m_children.clear();
    m_smile = m_more = nullptr;
    if (m_state->buttonsShown || m_state->locked) {
        const bool emoji = isEmojiAvailable(), menu = isMenuAvailable();
        // Expires with these buttons. The handlers test it before touching this or the raw state
        // pointer, which m_state keeps valid only while the buttons live.
        TKD::Lifetime::Token alive = m_lifetime.token();
        MsgHoverBtnState* state = m_state.get();
        const auto button = [&](const char* asset, bool MsgHoverBtnState::*flag,
                                std::shared_ptr<Widgets::PointerState> link, std::function<void()> tap) {
            const auto tint = [](bool hovered) { return QColor(hovered ? MsgColors::text : MsgColors::lightGrey); };
            // The first tint comes from the flag, so a rebuild under a resting pointer keeps the
            // dark icon instead of flashing grey.
            auto e =
                std::make_unique<Elements::Icon>(ui(), QString::fromLatin1(asset), QSizeF(18, 18), tint(state->*flag));
            Elements::Interaction act;
            act.cursor = Qt::PointingHandCursor;
            Elements::Icon* self = e.get();
            // Hovering only retints.
            act.onHover = [state, alive, flag, self, tint](bool inside) {
                if (alive.expired() || state->*flag == inside) return;
                state->*flag = inside;
                self->setTint(tint(inside));
            };
            act.onClick = std::move(tap);
            // The link lives in the state, so a press begun on the old icon can be completed on
            // the one that replaces it.
            act.pointerState = std::move(link);
            e->setInteraction(std::move(act));
            return e;
        };
        const auto addMore = [&] {
            m_more = &add(button("assets/img/more-menu.svg", &MsgHoverBtnState::moreHovered, m_state->moreLink,
                                 [this, alive] {
                                     if (!alive.expired()) _showMoreMenu();
                                 }));
        };
        const auto addSmile = [&] {
            m_smile =
                &add(button("assets/img/smile.svg", &MsgHoverBtnState::smileHovered, m_state->smileLink, [this, alive] {
                    if (alive.expired() || !m_smile) return;
                    m_state->locked = true;
                    showEmojiSelector(ui(), *m_smile, m_message, _doUnlock());
                }));
        };
        // The order is mirrored: more then smile on own messages, smile then more on the others.
        if (m_isMine) {
            if (menu) addMore();
            if (emoji) addSmile();
        } else {
            if (emoji) addSmile();
            if (menu) addMore();
        }
    }
    relayout();
    repaint();
}

QSizeF MsgHoverBtn::layout(double)
{
    // Room is counted from what is available, not from m_children, which is empty while hidden.
    // With both buttons the size is 40 by 26: icons 18 wide at x 1 and 21, and 8 px above their 18
    // px height.
    const int n = int(isEmojiAvailable()) + int(isMenuAvailable());
    double x = 1;
    for (auto& c : m_children) {
        c->layout(18);
        c->setPos({x, 8});
        x += 20;
    }
    setSize({20.0 * n, n ? 26.0 : 0.0});
    return size();
}

int MsgHoverBtn::currentIndex(TKD::UiContext& ctx, const TKD::Zaz::ZazMessage& message)
{
    const auto chat = TKD::Zaz::ZazState::of(ctx).selectedChat();
    // Without a selected chat the own id falls back to 0.
    const uint64_t me = chat ? chat->myUID() : 0;
    for (const auto& e : message.emojis)
        if (e.uid == me) return e.emoji;
    return -1;
}

void MsgHoverBtn::showEmojiSelector(TKD::UiContext& ctx, const Elements::Element& anchor,
                                    const std::shared_ptr<TKD::Zaz::ZazMessage>& message,
                                    std::function<void()> onDispose)
{
    // The own reaction is read once, on opening; the choice is later compared with this value,
    // even if the message's reactions change while the selector is open.
    const int current = currentIndex(ctx, *message);
    auto* row = new EmojiSelectorRow(ctx, current, [&ctx, message, current](int chosen) {
        _onEmojiSelected(ctx, message, chosen, current);
    });
    ElementPopup::showAboveRight(ctx, anchor, std::move(onDispose), Widgets::OverlayLayer::defaultBox(row));
}

void MsgHoverBtn::_onEmojiSelected(TKD::UiContext& ctx, const std::shared_ptr<TKD::Zaz::ZazMessage>& message,
                                   int chosen, int current)
{
    Widgets::OverlayLayer::removeTopItem(ctx);
    // With current 2, choosing 2 sends 0 and choosing 0 sends 0x2764. With current -1 no valid
    // choice matches, so a code is always sent; at() throws for an index outside 0 to 5.
    const uint32_t code = chosen == current ? 0 : MsgEmoji::kCodes.at(size_t(chosen));
    if (auto chat = TKD::Zaz::ZazState::of(ctx).selectedChat()) chat->setMsgEmoji(message->handle(), code);
}

} // namespace Tallik::Chat::Messages
