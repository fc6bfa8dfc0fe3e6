#pragma once
// TKD::Driver::Scenario: the end-to-end run of window 1's UI against the service. Its steps run one
// after another; each ends with pass (a trace line with "ok": true and what it saw) or fail (the
// reason; the run stops there), and one that has not ended after the step limit fails as timed
// out. The last line is {"step":"end"}; then the window closes, which ends the program.
// Settings from the environment: TK_DRIVER_DIR (the run folder: trace.jsonl and the control
// answers), TK_DRIVER_PHONE (the number that signs in), TK_DRIVER_STEP_MS (the step limit),
// TK_DRIVER_CLIENT2_MS (how long window 2 waits for its contacts), TK_DRIVER_LINK (the link of
// the sent text).
// One per context (UiContext::single). Thread: the UI thread.
#include "TKD/Driver/ControlLink.h"
#include "TKD/Driver/Trace.h"
#include "TKD/Scheduler.h"
#include "TKD/UiContext.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace TKD {
class UiContext;
}

namespace TKD::Driver {

class Scenario {
public:
    explicit Scenario(UiContext& ctx);
    ~Scenario();
    Scenario(const Scenario&) = delete;
    Scenario& operator=(const Scenario&) = delete;

    // True when the environment names a run folder.
    static bool configured();
    void start();

    // Link callbacks of the web requests (reference id = the step's index), of the client and of
    // the main persona's chats list.
    static void __onRestCompleted(UiContext& ctx, int32_t refId);
    static void __onStateChanged(UiContext& ctx, int32_t context, int32_t state);
    static void __onClientReady(UiContext& ctx, int32_t context);
    static void __onWalletChanged(UiContext& ctx, int32_t context);
    static void __onChatPlaced(UiContext& ctx, int32_t context, void* chat, int32_t position, int32_t previous);
    static void __onNewMessage(UiContext& ctx, int32_t context, int32_t chatRefId, void* message, uint32_t flags);
    static void __onMessageChanged(UiContext& ctx, int32_t context, int32_t chatRefId, void* message);
    static void __onSearchMessage(UiContext& ctx, int32_t context, void* message);
    static void __onSearchState(UiContext& ctx, int32_t context);
    static void __onPnmFailed(UiContext& ctx, void* error);
    static void __onPnmCompleted(UiContext& ctx, uint32_t code);
    static void __onPnmChanged(UiContext& ctx);
    static void __onDeviceRevoked(UiContext& ctx, uint32_t sessionId);
    static void __onDevicesChanged(UiContext& ctx);
    static void __onContactEvent(UiContext& ctx, int32_t refId, void* contact);
    static void __onContactsReady(UiContext& ctx, int32_t refId);

private:
    struct Step {
        const char* name;
        std::function<void()> run;
    };
    void runNext();
    void pass(QJsonObject fields = {});
    void fail(const QString& reason);
    void finish();
    // Ends the native session and lets go of the native objects the run holds.
    void release();
    // A web request of the sign-in family made by create on the window's queue; started by
    // start, its completion runs then. The request is destroyed after then.
    void restRequest(void* request, const std::function<void(void*)>& start, std::function<void(void*)> then);

    const char* currentName() const;
    // The identity section's bridge, made on first use.
    void* config();

    // Sign-in steps (SignInSteps.cpp).
    void authChannels();
    void requestCode();
    void verifyCode();
    void readIdentity();
    void restart();
    // Session steps (SessionSteps.cpp).
    void startDefaultSession();
    void sessionProgress();
    void mainPersona();
    void recentChats();
    void chatsProgress();
    void walletChange();
    // Chat steps (ChatSteps.cpp): in the private chat with the first other user.
    void sendText();
    void sendImage();
    void editText();
    void react();
    void search();
    void searchProgress();
    void injectedKinds();
    // Contact steps (ContactSteps.cpp).
    void contacts();
    void contactsFilter();
    void favourite();
    // The filter's rows: name and flags of each contact.
    QJsonArray rows(void* filter);
    // A contacts list's or filter's link with the three contact callbacks.
    template <class Link>
    Link contactLink(int32_t refId)
    {
        Link link{};
        link.refId = refId;
        link.onContactAdded = m_ctx.callables.get<&Scenario::__onContactEvent>();
        link.onContactChanged = m_ctx.callables.get<&Scenario::__onContactEvent>();
        link.onContactRemoved = m_ctx.callables.get<&Scenario::__onContactEvent>();
        return link;
    }
    // Account steps (AccountSteps.cpp): the account's numbers, an expired access token renewed
    // while a web request waits, and the logout that revokes this device's session.
    void numbers();
    void expiredToken();
    void logout();
    // Window requests reaching window 1's handler (token refresh 8, 9, 10; the second window's
    // answer); every window's handler is the driver's.
    std::optional<QString> onWindowRequest(int32_t code, const QString& text);
    // Second-window steps (SecondWindow.cpp): window 1 asks window 2 to read the contacts
    // through its own client; window 2 answers with what it read.
    void secondWindow();
    void serveSecondWindow();
    std::optional<QString> onDriverRequest(int32_t code, const QString& text);
    void readClient2Contacts(int expected);

    // Passes the step with check's fields once check gives them: now, and after every message or
    // contact event until then.
    void awaitEvents(std::function<std::optional<QJsonObject>()> check);
    void recheck();
    void keep(void* message);
    // The message's record as the trace shows it.
    QJsonObject describe(void* message);

    UiContext& m_ctx;
    QString m_dir, m_phone, m_link;
    int m_stepMs = 30000;
    std::unique_ptr<Trace> m_trace;
    std::unique_ptr<ControlLink> m_control;
    std::vector<Step> m_steps;
    size_t m_next = 0;
    int32_t m_current = -1;
    Scheduler::Id m_deadline = 0;
    bool m_done = false;
    void* m_request = nullptr;
    std::function<void(void*)> m_then;
    void* m_config = nullptr;
    QString m_code;
    std::shared_ptr<void> m_signIn; // the sign-in request model of the running step
    uint64_t m_subscriptionId = 0;
    bool m_restarted = false;

    void* m_session = nullptr;
    void* m_client = nullptr;
    std::vector<int32_t> m_states;
    bool m_ready = false;
    void* m_persona = nullptr;
    void* m_chats = nullptr;
    uint64_t m_uid = 0;
    std::vector<void*> m_placed;
    int m_expectedChats = -1;
    int m_walletChanges = 0;

    uint64_t m_peer = 0;
    void* m_chat = nullptr;
    void* m_sent = nullptr;
    void* m_image = nullptr;
    std::vector<void*> m_kept;
    std::function<std::optional<QJsonObject>()> m_check;
    bool m_checking = false;
    std::vector<void*> m_arrived; // new messages from others in the chat, in order
    void* m_search = nullptr;
    std::vector<void*> m_found;
    int m_searchPages = 0;
    int m_expectedKinds = -1;

    void* m_pnm = nullptr;
    std::vector<int32_t> m_windowRequests;
    void* m_devices = nullptr;
    bool m_devicesLoaded = false;
    void* m_client2 = nullptr;
    void* m_client2Contacts = nullptr;
    void* m_client2Filter = nullptr;
    bool m_client2Answered = false;
    int m_client2Asked = -1; // contacts expected by window 1's ask; -1 before it
    int m_client2WaitMs = 5000;
    void* m_contacts = nullptr;
    void* m_filter = nullptr;
    int m_expectedContacts = -1;
};

} // namespace TKD::Driver
