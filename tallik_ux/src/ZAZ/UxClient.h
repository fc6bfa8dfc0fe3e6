#pragma once
// ZAZ::UxClient: the client model of the main window for the C interface. Builds the interface's
// adapters through the model's factories, forwards the client's events to the UI's client link,
// keeps the owning user session informed, owns the web API's token hand-over (refresh started:
// requests are held and request 8 goes to window 1; revoked: request 9; updated: request 10 and
// the held requests run again) and carries out the open, save and drag of message attachments
// once their downloads end. Not counted: tkd_zaz_cli_destroy (or its session) shuts it down and
// deletes it. Thread: the main window's UI thread; postToUI from any thread.
#include "TKD/RefOps.h"
#include "TKE/Conf/ZAZPhoneCallManager.h"
#include "ZAZ/UI/Session/AClient.h"
#include "tkd_api.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <utility>

namespace TKE::UI {
class UserSession;
}

namespace ZAZ::UI {
class ACallHistory;
class AContactsList;
class AMeetingsManager;
class AUsersList;
} // namespace ZAZ::UI

namespace ZAZ {

class UxChatsList;
class UxConfChatsList;

class UxClient : public UI::AClient {
public:
    // What to do with an attachment when its download ends.
    enum class AttachmentAction : int32_t { Open = 1, Save = 2, Drag = 3 };
    struct PendingAction {
        AttachmentAction action = AttachmentAction::Open;
        std::string path; // target of Save
    };
    // (message id, attachment index), message id first.
    using AttachmentKey = std::pair<uint64_t, int32_t>;

    using Callbacks = tkd_zaz_ClientCallbacks;
    using Link = TKD::Link<Callbacks>;

    // The platform's drag of a file out of the main window (the desktop shell sets it; without one
    // a drag is logged and dropped). Main thread.
    class DragOut {
    public:
        virtual ~DragOut() = default;
        // messageId 0: the file is there; otherwise the drag waits for that download to end.
        virtual void startDragAttachment(const std::string& path, const std::string& name, uint64_t messageId,
                                         int32_t index) = 0;
    };
    static void setDragOut(DragOut* dragOut) noexcept;

    // On the engine thread's loop with the default network flags and the application's user agent.
    explicit UxClient(TKE::UI::UserSession* session);
    // On a given loop and clock (tests drive time with a clock of their own).
    UxClient(TKE::UI::UserSession* session, ASIO::EventLoop& loop, UI::LoopClock::Ptr clock);
    ~UxClient() override;

    // --- Operations of the exports (UI thread)
    void setLink(const tkd_zaz_ClientLink& link) noexcept;
    const Link& link() const noexcept { return m_link; }
    // Stops session steps; tkd_zaz_cli_destroy calls it before shutdown.
    void clearSession() noexcept { m_session = nullptr; }
    TKE::UI::UserSession* session() const noexcept { return m_session; }
    // Connects (reconnect on) with info, or with a copy of the stored settings when null.
    void connectWith(const ZAZ::ClientConnectInfo* info);
    // The persona: 0 or the main id gives the main persona; an unknown id is created, registered
    // and announced (onPersonaAdded) before this returns.
    UI::APersona* persona(uint64_t uid);
    // The private chat of a known persona with a user, created when missing; null (logged) for an
    // unknown persona.
    UI::AChat* privateChat(uint64_t personaId, uint64_t userId);
    // The chat of a 48-digit user-chat id text, or null.
    UI::AChat* findUserChat(const std::string& text) const;
    tkd_zaz_DownloaderInfo downloaderInfo(UI::AMessage* message, int32_t index) const;
    // Zeros, logged, for an index outside the upload's items.
    tkd_zaz_UploaderInfo uploaderInfo(UI::AMessage* message, int32_t index) const;
    void openAttachment(UI::AMessage* message, int32_t index);
    void saveAttachment(UI::AMessage* message, int32_t index, const std::string& path);
    void tryStartDragAttachment(UI::AMessage* message, int32_t index);
    const std::map<AttachmentKey, PendingAction>& attachmentActions() const noexcept { return m_actions; }

    // --- What other families reach through the client (UI thread); null when absent.
    // A persona's lists; 0 gives the main persona's.
    UxChatsList* chatsList(uint64_t personaId = 0) const;
    UI::AContactsList* contactsList(uint64_t personaId = 0) const;
    UI::AUsersList* usersList(uint64_t personaId = 0) const;
    UI::ACallHistory* callHistory(uint64_t personaId = 0) const;
    UI::AMeetingsManager* meetingsManager(uint64_t personaId = 0) const;
    UxConfChatsList* confChats() const;
    UI::APhoneNumberManager* pnm() const noexcept { return phoneNumberManager(); }
    // The number-lookup cache adapter raises the link's onNLEntryUpdate through this.
    void notifyNLEntryUpdate(const tkd_zaz_NLCEntry* entry) const;
    // Whether a persona other than the main one is not removed (any thread).
    static bool hasPersonas() noexcept;

    // --- Slots of the client model
    void onInited() override;
    UI::APersona* createPersona(uint64_t uid) override;
    UI::AConfChatsList* createConfChatsList(UI::NetClient* netClient) override;
    UI::ANLCache* createNLCache() override;
    UI::APhoneNumberManager* createPhoneNumberManager() override;
    // The engine's phone-call manager: the client's calls become call sessions.
    UI::APhoneCallManager* createPhoneCallManager() override;
    void onReady() override;
    void onTokenRefreshRequested() override;
    void onAuthTokenRevoked() override;
    void onAuthTokenUpdated() override;
    void onPersonaAdded(UI::APersona* persona) override;
    void onPersonaRemoved(UI::APersona* persona) override;
    void onSubscriptionUpdated(uint64_t id, uint64_t version) override;
    void onServiceEvent() override;
    void onUploadProgress(UI::AttachmentUploader* upload, uint32_t progress) override;
    void onUploadFailed(UI::AttachmentUploader* upload, uint32_t stage, int32_t code, const std::string& text) override;
    void onUploadFinished(UI::AttachmentUploader* upload) override;
    void onDownloadProgress(UI::AttachmentDownloader* download, uint32_t progress) override;
    void onDownloadFailed(UI::AttachmentDownloader* download, uint32_t stage, int32_t code,
                          const std::string& text) override;
    void onDownloadFinished(UI::AttachmentDownloader* download) override;
    void postToUI(Callable fn) override;
    void postToUISync(Callable fn) override;
    void onStateChanged(uint32_t state) override;
    void onError(const ZAZ::Error& error) override;

    // Retry delay while the conference window's UI is not ready.
    uint32_t confRetryMs = 250;

protected:
    // The cache path of an attachment under "tmp/attachments" of the application folder and its
    // file name; empty for an index outside both lists.
    virtual std::string attachmentPathOf(UI::AMessage* message, int32_t index, std::string& name) const;

private:
    // True when path is a regular file; otherwise starts (or keeps) its download into path + ".tmp".
    bool ensureDownloaded(UI::AMessage* message, int32_t index, const std::string& path);
    void sendMainRequest(uint32_t code) const;
    void refreshPersonasFlag() const;
    void notifyDragDownload(uint64_t messageId, int32_t index, bool success) const;

    TKE::UI::UserSession* m_session;
    // The phone-call manager this client made: no longer the process-wide one once the client ends.
    RefObj::Ptr<TKE::Conf::ZAZPhoneCallManager> m_phoneCalls;
    Link m_link{};
    std::map<AttachmentKey, PendingAction> m_actions;
};

} // namespace ZAZ
