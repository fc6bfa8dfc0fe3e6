/*
 * Keeps the selected chat and the contact filters in step with the client's selected persona and
 * tells two sets of listeners about changes. Each selection method updates the state first and
 * notifies afterwards, so a callback that reads the state back sees the new selection. Filters are
 * made and destroyed through the model hooks, which may be unset.
 */
#include "TKD/Zaz/ZazState.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazChat.h"
#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazModelHooks.h"
#include "TKD/Zaz/ZazPersona.h"

namespace TKD::Zaz {

ZazState& ZazState::of(UiContext& ctx)
{
    return ctx.single<ZazState>();
}

ZazState::~ZazState() = default;

void ZazState::init(tkd_zaz_cli* clientHandle)
{
    m_client = std::make_shared<ZazClient>(m_ctx, clientHandle);
    makeFilters();
}

std::shared_ptr<ZazPersona> ZazState::selectedPersona() const
{
    return m_client ? m_client->selectedPersona() : nullptr;
}

// Reads the persona from the client, so the client must have switched before this runs. It
// overwrites the members without calling destroyFilter, which is why selectPersona drops the old
// filters first. On the early return after such a drop, both filters stay null.
void ZazState::makeFilters()
{
    ZazModelHooks& hooks = ZazModelHooks::of(m_ctx);
    std::shared_ptr<ZazPersona> persona = selectedPersona();
    if (!hooks.createFilter || !persona || !persona->contactsList()) return;
    m_filterRegular = hooks.createFilter(*persona->contactsList(), kRegularContacts);
    m_filterSuggested = hooks.createFilter(*persona->contactsList(), kSuggestedContacts);
}

void ZazState::dropFilters()
{
    ZazModelHooks& hooks = ZazModelHooks::of(m_ctx);
    for (auto* f : {&m_filterRegular, &m_filterSuggested}) {
        // The hook needs the filter object, so it runs before the pointer is reset.
        if (*f && hooks.destroyFilter) hooks.destroyFilter(**f);
        f->reset();
    }
}

void ZazState::selectPersona(const std::shared_ptr<ZazPersona>& persona)
{
    if (m_client) m_client->selectPersona(persona);
    dropFilters();
    makeFilters();
    m_listeners.forEach([](const std::shared_ptr<ZazStateListener>& l) {
        if (l->onSelectedOtherPersona) l->onSelectedOtherPersona();
    });
    m_participants.forEach([](ZazStateListenerMixIn* l) { l->onSelectedOtherPersona(); });
}

void ZazState::selectChat(const std::shared_ptr<ZazChat>& chat)
{
    // Kept because the draft fix-up needs the chat being left as well as the new one, and the next
    // line overwrites the member.
    const std::shared_ptr<ZazChat> previous = m_selectedChat;
    m_selectedChat = chat;
    ZazChat::scheduleDraftFixUp(m_ctx, previous, chat);
    m_listeners.forEach([](const std::shared_ptr<ZazStateListener>& l) {
        if (l->onSelectedOtherChat) l->onSelectedOtherChat();
    });
    m_participants.forEach([](ZazStateListenerMixIn* l) { l->onSelectedOtherChat(); });
}

void ZazState::selectPrivateChat(uint64_t ownId, uint64_t otherId, const std::optional<QString>& textToSend)
{
    std::shared_ptr<ZazChat> chat = m_client ? m_client->privateChat(ownId, otherId) : nullptr;
    if (!chat) {
        m_ctx.log.panic(QString("Fail get private chat %1 : %2").arg(ownId).arg(otherId));
        return;
    }
    selectChat(chat);
    ZazModelHooks& hooks = ZazModelHooks::of(m_ctx);
    // No text leaves the editor alone, while an empty string is still passed on.
    if (textToSend && hooks.setEditorText) hooks.setEditorText(*chat, *textToSend);
}

void ZazState::chatWillRemoved(const std::shared_ptr<ZazChat>& chat)
{
    if (!chat) return;
    // Deselecting comes before the client and handle checks, so a chat without a native handle is
    // deselected too.
    if (chat == m_selectedChat) selectChat(nullptr);
    if (!m_client || !chat->handle()) return;
    // The owner is looked up by the chat's own user id, since the chat may belong to a persona
    // other than the selected one.
    std::shared_ptr<ZazPersona> owner = m_client->findPersona(m_ctx.zaz.chat_myUID(chat->handle()));
    ZazModelHooks& hooks = ZazModelHooks::of(m_ctx);
    if (owner && owner->chatsList() && hooks.chatWillRemoved) hooks.chatWillRemoved(*owner->chatsList(), *chat);
}

// Either callback may be empty, as the notifying loops test it first. The caller needs the
// returned pointer for removeListener.
std::shared_ptr<ZazStateListener> ZazState::createListener(std::function<void()> onSelectedOtherChat,
                                                           std::function<void()> onSelectedOtherPersona)
{
    auto l = std::make_shared<ZazStateListener>(std::move(onSelectedOtherChat), std::move(onSelectedOtherPersona));
    m_listeners.add(l);
    return l;
}

} // namespace TKD::Zaz
