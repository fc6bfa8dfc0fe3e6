#pragma once
// TKD::Driver::Scenario: the end-to-end run of window 1's UI against the service. Its steps run one
// after another; each ends with pass (a trace line with "ok": true and what it saw) or fail (the
// reason; the run stops there), and one that has not ended after the step limit fails as timed
// out. The last line is {"step":"end"}; then the window closes, which ends the program.
// Settings from the environment: TK_DRIVER_DIR (the run folder: trace.jsonl and the control
// answers), TK_DRIVER_PHONE (the number that signs in), TK_DRIVER_STEP_MS (the step limit).
// One per context (UiContext::single). Thread: the UI thread.
#include "TKD/Driver/ControlLink.h"
#include "TKD/Driver/Trace.h"
#include "TKD/Scheduler.h"

#include <QJsonObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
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

private:
    struct Step {
        const char* name;
        std::function<void()> run;
    };
    void runNext();
    void pass(QJsonObject fields = {});
    void fail(const QString& reason);
    void finish();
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

    UiContext& m_ctx;
    QString m_dir, m_phone;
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
};

} // namespace TKD::Driver
