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
#include "TKD/ListenerObjects.h"
#include "TKD/Scheduler.h"
#include "TKD/TkdListener.h"
#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazChatListenerMixin.h"
#include "TKD/Zaz/ZazChatsListListenerMixin.h"
#include "TKD/Zaz/ZazClient.h"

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

namespace TKD::Zaz {
struct ZazPNMListener;
struct ZazSearchRequestListener;
class ZazSearchRequest;
struct ZazContactsListListener;
class ZazContactsFilter;
class ZazContactsList;
class ZazChat;
class ZazChatsList;
class ZazPersona;
} // namespace TKD::Zaz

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

    // Link callback of the web requests (reference id = the step's index). Everything else is
    // heard through the models: the client, its chats and the chat the steps run in as their
    // participant (Watch), the rest through listener objects.
    static void __onRestCompleted(UiContext& ctx, int32_t refId);

private:
    // What the run hears from the models of the client, the main persona's chats list and the
    // chat the steps run in, while added as their participant.
    class Watch : public Zaz::ZazClientListenerMixin,
                  public Zaz::ZazChatsListListenerMixin,
                  public Zaz::ZazChatListenerMixin {
    public:
        explicit Watch(Scenario& run) : m_run(run) {}
        void onConnectionStateChanged() override;
        void onClientReady() override;
        void onChatsListChanged() override;
        void onNewMessage(Zaz::ZazChat& chat, tkd_zaz_msg* message, uint32_t flags) override;
        void onMessageChanged(Zaz::ZazChat& chat, tkd_zaz_msg* message) override;

    private:
        Scenario& m_run;
    };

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
    void restRequest(tkd_rest* request, const std::function<void(tkd_rest*)>& start,
                     std::function<void(tkd_rest*)> then);

    const char* currentName() const;
    // The identity section's bridge, made on first use.
    tkd_cfg* config();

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
    // The filter's rows: id, user, name and flags of each contact.
    QJsonArray rows(Zaz::ZazContactsFilter& filter);
    // Account steps (AccountSteps.cpp): the account's numbers, an expired access token renewed
    // while a web request waits, and the logout that revokes this device's session.
    void numbers();
    void expiredToken();
    void logout();
    // The first step of the run after the logout's restart.
    void afterLogout();
    // Written by the logout with this device's session id; its run checks the logout.
    static constexpr const char* kLoggedOutMarker = "logged-out";
    // Window requests reaching window 2's handler (token refresh 8, 9, 10; the driver's own);
    // window 1's go to the main window's handler (TkdMainRequests), which hands the driver's own on.
    std::optional<QString> onWindowRequest(int32_t code, const QString& text);
    static bool isDriverRequest(int32_t code);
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
    void keep(tkd_zaz_msg* message);
    // The message's record as the trace shows it.
    QJsonObject describe(tkd_zaz_msg* message);
    // What the message model loaded from it shows.
    QJsonObject describeModel(tkd_zaz_msg* message);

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
    tkd_rest* m_request = nullptr;
    std::function<void(tkd_rest*)> m_then;
    tkd_cfg* m_config = nullptr;
    QString m_code;
    std::shared_ptr<void> m_signIn; // the sign-in request model of the running step
    uint64_t m_subscriptionId = 0;
    bool m_restarted = false;

    Watch m_watch{*this};
    std::shared_ptr<Zaz::ZazPersona> m_mainPersona;
    std::shared_ptr<Zaz::ZazChatsList> m_chatsList;
    std::shared_ptr<Zaz::ZazChat> m_chatModel;
    std::shared_ptr<TkdListener> m_walletListener;
    bool m_listening = false; // m_watch is a participant of the client
    bool m_awaitingSent = false;
    uint32_t m_sentFlags = 0, m_imageFlags = 0;

    tkd_us* m_session = nullptr;
    tkd_zaz_cli* m_client = nullptr;
    std::vector<int32_t> m_states;
    bool m_ready = false;
    tkd_zaz_per* m_persona = nullptr;
    tkd_zaz_chl* m_chats = nullptr;
    uint64_t m_uid = 0;
    int m_expectedChats = -1;
    int m_walletChanges = 0;

    uint64_t m_peer = 0;
    tkd_zaz_chat* m_chat = nullptr;
    tkd_zaz_msg* m_sent = nullptr;
    tkd_zaz_msg* m_image = nullptr;
    std::vector<tkd_zaz_msg*> m_kept;
    std::function<std::optional<QJsonObject>()> m_check;
    bool m_checking = false;
    std::vector<tkd_zaz_msg*> m_arrived; // new messages from others in the chat, in order
    tkd_zaz_msr* m_search = nullptr;
    std::shared_ptr<Zaz::ZazSearchRequest> m_searchModel;
    std::shared_ptr<Zaz::ZazSearchRequestListener> m_searchListener;
    std::vector<tkd_zaz_msg*> m_found;
    int m_searchPages = 0;
    int m_expectedKinds = -1;

    tkd_zaz_pnm* m_pnm = nullptr;
    std::shared_ptr<Zaz::ZazPNMListener> m_pnmListener;
    std::vector<int32_t> m_windowRequests;
    std::shared_ptr<ListenerObject<>> m_devicesListener;
    bool m_devicesLoaded = false;
    tkd_zaz_cli2* m_client2 = nullptr;
    std::shared_ptr<Zaz::ZazContactsList> m_client2Contacts;
    std::shared_ptr<Zaz::ZazContactsFilter> m_client2Filter;
    std::shared_ptr<Zaz::ZazContactsListListener> m_client2Listener;
    bool m_client2Answered = false;
    int m_client2Asked = -1; // contacts expected by window 1's ask; -1 before it
    int m_client2WaitMs = 5000;
    tkd_zaz_cnl* m_contacts = nullptr;
    tkd_zaz_cnf* m_filter = nullptr;
    std::shared_ptr<Zaz::ZazContactsList> m_contactsList;
    std::shared_ptr<Zaz::ZazContactsFilter> m_filterModel;
    std::shared_ptr<Zaz::ZazContactsListListener> m_contactsListener, m_filterListener;
    int m_expectedContacts = -1;
};

} // namespace TKD::Driver
