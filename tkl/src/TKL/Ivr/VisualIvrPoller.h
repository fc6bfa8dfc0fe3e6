#pragma once
// TKL::Ivr::VisualIvrPoller: the call screen's polling of a running call's visual call flow: a new
// call id (not empty, not "0") becomes the window's current one and starts a one-second poll, as
// does the current id given to a poller that never polled it (a new screen of the same call); any
// other id ("0", empty) ends the poll and keeps the current id, and the current id seen again does
// not start an ended poll. Each tick sends a menu request unless the last is still out; a real
// response is handed on, and one whose "detached" is false ends the poll. Thread: its UI thread;
// the clock is ctx.scheduler().
#include "TKL/Ivr/IvrResponse.h"
#include "TKL/Ivr/TSRVisualIvrMenu.h"
#include "TKD/Scheduler.h"

#include <functional>
#include <memory>

namespace TKL::Ivr {

class VisualIvrPoller {
public:
    static constexpr int kPollMs = 1000;
    using OnResponse = std::function<void(const IvrResponse&)>;

    // baseUrl: the service host's root (VisualIvr::hostBase).
    VisualIvrPoller(TKD::UiContext& ctx, TallikWsServerRequest::TokenSource accessTokenSource, QString baseUrl,
                    OnResponse onResponse);
    ~VisualIvrPoller();
    VisualIvrPoller(const VisualIvrPoller&) = delete;
    VisualIvrPoller& operator=(const VisualIvrPoller&) = delete;

    // The call-flow call id of the active call, as the call screen derives it.
    void setCallId(const QString& callId);
    bool isPolling() const { return m_timer != 0; }

private:
    void tick();
    void stop();

    TKD::UiContext& m_ctx;
    TallikWsServerRequest::TokenSource m_tokens;
    QString m_baseUrl;
    OnResponse m_onResponse;
    TKD::Scheduler::Id m_timer = 0;
    // The last id this poller started on.
    QString m_polled;
    std::shared_ptr<TSRVisualIvrMenu> m_menu;
};

} // namespace TKL::Ivr
