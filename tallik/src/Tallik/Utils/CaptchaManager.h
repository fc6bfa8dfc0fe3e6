#pragma once
// Tallik::Utils::CaptchaManager: the captcha of a sign-in, solved in the web browser: the service's
// captcha page opens there and its session is polled every 5 s until the answer comes, a request
// fails or the user cancels (the progress dialog's Cancel). One flow at a time, one callback per flow. One per window.
#include "TKD/Scheduler.h"
#include "TallikRest/Captcha/CaptchaSession.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace TKD {
class UiContext;
}

namespace Tallik::Widgets {
class ProgressHold;
}

namespace Tallik::Utils {

class CaptchaManager {
public:
    // (answer, false) solved; (none, true) failed; (none, false) cancelled.
    using Callback = std::function<void(const std::optional<QString>& answer, bool failed)>;
    static constexpr int kPollMs = 5000;

    explicit CaptchaManager(TKD::UiContext& ctx) : m_ctx(ctx) {}
    ~CaptchaManager();
    static CaptchaManager& shared(TKD::UiContext& ctx);

    // False while a flow runs (that flow keeps its callback); otherwise starts one.
    bool passCaptchaWith(Callback callback);
    // The progress dialog's Cancel control ("Complete captcha in web browser").
    void cancel();

    bool isRunning() const { return m_running; }
    // A status request is out.
    bool isPolling() const { return m_pollsOut > 0; }

private:
    void _initSession();
    void poll();
    void _tearDown();
    void hideDialog();
    // Ends the flow of generation gen, once: later answers of that flow are dropped.
    void finish(uint64_t gen, const std::optional<QString>& answer, bool failed);

    TKD::UiContext& m_ctx;
    bool m_running = false;
    uint64_t m_generation = 0;
    int m_pollsOut = 0; // status requests of this flow still out
    std::shared_ptr<Widgets::ProgressHold> m_progress; // this flow's show of the progress dialog
    std::optional<TallikRest::Captcha::CaptchaSession> m_session;
    std::optional<TKD::Scheduler::Id> m_timer;
    Callback m_callback;
};

} // namespace Tallik::Utils
