#pragma once
// TKD::Zaz::ZazClient: the model of the signed-in session's communications client: its connection
// state (0 disconnected, 5 connected and ready), one ZazPersona per persona of the account (the
// main one first), the phone-number manager, and the client-level operations. One per UI context,
// made by the session start (ZazState::init). Thread: its UI thread.
#include "TKD/TkdOrderedSet.h"
#include "TKD/Zaz/ZazDownloaderInfo.h"
#include "TKD/Zaz/ZazNLCEntry.h"
#include "tkd_api.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace TKD {
class UiContext;
}

namespace TKD::Zaz {

class ZazChat;
class ZazMeeting;
class ZazPersona;
class ZazPhoneNumberManager;

// Participants: screens that follow the client.
class ZazClientListenerMixin {
public:
    virtual ~ZazClientListenerMixin() = default;
    virtual void onConnectionStateChanged() {}
    virtual void onClientReady() {}
    virtual void onUploadProgress(tkd_zaz_msg* /*message*/) {}
    virtual void onDownloadProgress(tkd_zaz_msg* /*message*/) {}
    virtual void onNLEntryUpdate(const ZazNLCEntry& /*entry*/) {}
};

class ZazClient {
public:
    using DisconnectStep = std::function<void(int32_t state)>;
    static constexpr int32_t kStateDisconnected = 0;
    static constexpr int32_t kStateReady = 5;
    static constexpr int kRecentChats = 50;
    static constexpr int kAssistantHistory = 100;

    ZazClient(UiContext& ctx, tkd_zaz_cli* handle);
    ~ZazClient();
    ZazClient(const ZazClient&) = delete;
    ZazClient& operator=(const ZazClient&) = delete;

    // The client of the context, or null.
    static ZazClient* single(UiContext& ctx);

    tkd_zaz_cli* handle() const { return m_impl; }
    int32_t state() const { return m_state; }
    // The network client handed to API requests' create functions.
    tkd_zaz_net* netClient() const;
    // The network client API requests run on: the client's when a client model exists, else the
    // second client's (null before either).
    static tkd_zaz_net* netClientFor(UiContext& ctx);
    std::shared_ptr<ZazPersona> selectedPersona() const { return m_selected; }
    std::shared_ptr<ZazPersona> findPersona(uint64_t uid) const;
    std::shared_ptr<ZazPersona> mainPersona() const;
    const std::vector<std::shared_ptr<ZazPersona>>& personas() const { return m_personas; }
    bool isMainPersonaSelected() const;
    const std::shared_ptr<ZazPhoneNumberManager>& pnm() const { return m_pnm; }

    // Makes persona the selected one and moves the chats-list selection to it.
    void selectPersona(const std::shared_ptr<ZazPersona>& persona);
    // The first meeting with that id that the user hosts, persona by persona.
    std::shared_ptr<ZazMeeting> findMyMeeting(uint64_t meetingId) const;

    std::shared_ptr<ZazChat> privateChat(uint64_t personaId, uint64_t userId);
    std::shared_ptr<ZazChat> findUserChat(const QString& chatId);
    void openAttachment(tkd_zaz_msg* message, int32_t index);
    void saveAttachment(tkd_zaz_msg* message, const QString& path, int32_t index);
    void tryStartDragAttachment(tkd_zaz_msg* message, int32_t index);
    ZazDownloaderInfo downloaderInfo(tkd_zaz_msg* message, int32_t index);
    uint64_t myUID();
    // The number-lookup entry of number (the native cache makes and refreshes it); the empty
    // entry without a native client.
    ZazNLCEntry nlcEntry(const QString& number) const;

    // The one owner of token refreshes on the UI side: asks the native client to refresh.
    void requestTokenRefresh();
    void forceReconnect();
    // Asks the native client to disconnect; step gets every state reported until the first 0, or
    // 0 at once when the client is disconnected. Over the null handle the step runs at once with 0.
    void disconnect(DisconnectStep step);

    void addListener(ZazClientListenerMixin* l) { m_participants.add(l); }
    void delListener(ZazClientListenerMixin* l) { m_participants.remove(l); }

    static void __onStateChanged(UiContext& ctx, int32_t index, int32_t state);
    static void __onClientReady(UiContext& ctx, int32_t index);
    static void __onPersonaAdded(UiContext& ctx, int32_t index, uint64_t uid);
    static void __onPersonaRemoved(UiContext& ctx, int32_t index, uint64_t uid);
    static void __onUploadProgress(UiContext& ctx, int32_t index, tkd_zaz_msg* message, uint32_t status,
                                   uint64_t value);
    static void __onDownloadProgress(UiContext& ctx, int32_t index, tkd_zaz_msg* message, uint32_t status,
                                     uint64_t value);
    static void __onNLEntryUpdate(UiContext& ctx, int32_t index, const tkd_zaz_NLCEntry* entry);
    static void __onWalletChanged(UiContext& ctx, int32_t index);

private:
    struct Statics;
    std::shared_ptr<ZazPersona> makePersona(tkd_zaz_per* native);
    void onStateChanged(int32_t state);
    void onClientReady();
    void onPersonaRemoved(uint64_t uid);
    template <class Fn>
    void tell(Fn fn) const
    {
        m_participants.forEach(fn);
    }

    UiContext& m_ctx;
    tkd_zaz_cli* m_impl = nullptr;
    int32_t m_state = 0;
    std::shared_ptr<ZazPhoneNumberManager> m_pnm;
    std::vector<std::shared_ptr<ZazPersona>> m_personas;
    std::shared_ptr<ZazPersona> m_selected;
    TkdOrderedSet<ZazClientListenerMixin*> m_participants;
    DisconnectStep m_disconnectStep;
};

} // namespace TKD::Zaz
