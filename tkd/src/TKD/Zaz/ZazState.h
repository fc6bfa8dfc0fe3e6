#pragma once
// TKD::Zaz::ZazState: the chat area's state around the client: the client model, the selected
// persona's two contact filters (regular contacts, suggestions), the selected chat, and the
// listeners told when another persona or chat is selected. One per UI context.
// Thread: its UI thread.
#include "TKD/TkdOrderedSet.h"
#include "TKD/Zaz/ZazChat.h"
#include "tkd_api.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace TKD {
class UiContext;
}

namespace TKD::Zaz {

class ZazChat;
class ZazClient;
class ZazContactsFilter;
class ZazPersona;

class ZazStateListenerMixIn {
public:
    virtual ~ZazStateListenerMixIn() = default;
    virtual void onSelectedOtherChat() {}
    virtual void onSelectedOtherPersona() {}
};

class ZazStateListener {
public:
    ZazStateListener(std::function<void()> onChat, std::function<void()> onPersona)
        : onSelectedOtherChat(std::move(onChat)), onSelectedOtherPersona(std::move(onPersona))
    {}
    const std::function<void()> onSelectedOtherChat;
    const std::function<void()> onSelectedOtherPersona;
};

class ZazState {
public:
    // The left and the new chat fix their draft flags up this long after a change of selection.
    static constexpr int kDraftFixUpDelayMs = ZazChat::kDraftFixUpDelayMs;
    static constexpr int kRegularContacts = 1;
    static constexpr int kSuggestedContacts = 5;

    explicit ZazState(UiContext& ctx) : m_ctx(ctx) {}
    ~ZazState();
    static ZazState& of(UiContext& ctx);

    // Makes the client model over the native client and the selected persona's filters.
    void init(tkd_zaz_cli* clientHandle);
    const std::shared_ptr<ZazClient>& client() const { return m_client; }
    std::shared_ptr<ZazPersona> selectedPersona() const;
    const std::shared_ptr<ZazContactsFilter>& contactsFilter() const { return m_filterRegular; }
    const std::shared_ptr<ZazContactsFilter>& suggestedFilter() const { return m_filterSuggested; }
    const std::shared_ptr<ZazChat>& selectedChat() const { return m_selectedChat; }

    void selectPersona(const std::shared_ptr<ZazPersona>& persona);
    void selectChat(const std::shared_ptr<ZazChat>& chat);
    void selectPrivateChat(uint64_t ownId, uint64_t otherId, const std::optional<QString>& textToSend = std::nullopt);
    void chatWillRemoved(const std::shared_ptr<ZazChat>& chat);

    std::shared_ptr<ZazStateListener> createListener(std::function<void()> onSelectedOtherChat,
                                                     std::function<void()> onSelectedOtherPersona);
    void removeListener(const std::shared_ptr<ZazStateListener>& l) { m_listeners.remove(l); }
    void addListener(ZazStateListenerMixIn* l) { m_participants.add(l); }
    void delListener(ZazStateListenerMixIn* l) { m_participants.remove(l); }

private:
    void makeFilters();
    void dropFilters();

    UiContext& m_ctx;
    std::shared_ptr<ZazClient> m_client;
    std::shared_ptr<ZazContactsFilter> m_filterRegular;
    std::shared_ptr<ZazContactsFilter> m_filterSuggested;
    std::shared_ptr<ZazChat> m_selectedChat;
    TkdOrderedSet<std::shared_ptr<ZazStateListener>> m_listeners;
    TkdOrderedSet<ZazStateListenerMixIn*> m_participants;
};

} // namespace TKD::Zaz
