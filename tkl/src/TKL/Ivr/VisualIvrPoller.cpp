#include "TKL/Ivr/VisualIvrPoller.h"

#include "TKD/UiContext.h"
#include "TKL/Ivr/VisualIvr.h"
#include "TKL/TKLLogger.h"

namespace TKL::Ivr {

VisualIvrPoller::VisualIvrPoller(TKD::UiContext& ctx, TallikWsServerRequest::TokenSource accessTokenSource,
                                 QString baseUrl, OnResponse onResponse)
    : m_ctx(ctx),
      m_tokens(std::move(accessTokenSource)),
      m_baseUrl(std::move(baseUrl)),
      m_onResponse(std::move(onResponse))
{}

VisualIvrPoller::~VisualIvrPoller()
{
    stop();
    if (m_menu) m_menu->dispose();
}

void VisualIvrPoller::setCallId(const QString& callId)
{
    QString& current = m_ctx.single<VisualIvr>().callId;
    // The current id again leaves the poll as it is, running or ended; only a poller that never
    // polled it (a new call screen of the same call) starts on it.
    if (callId == current && (isPolling() || callId == m_polled)) return;
    if (callId != current) TKLLogger::debugLog(m_ctx, "Change IVR call id from " + current + " to " + callId);
    stop();
    if (callId == "0" || !VisualIvr::isCallId(callId)) return;
    current = callId;
    m_polled = callId;
    m_timer = m_ctx.scheduler().every(kPollMs, [this] { tick(); });
}

void VisualIvrPoller::stop()
{
    if (m_timer) m_ctx.scheduler().cancel(m_timer);
    m_timer = 0;
}

void VisualIvrPoller::tick()
{
    if (m_menu && m_menu->isRunning()) return;
    m_menu = std::make_shared<TSRVisualIvrMenu>(m_ctx, m_tokens, m_baseUrl, m_ctx.single<VisualIvr>().callId);
    m_menu->start([this](TallikServerRequest& r) {
        const auto response = std::any_cast<IvrResponse>(r.result());
        if (response.isPlaceholder) return;
        if (!response.detached) stop();
        if (m_onResponse) m_onResponse(response);
    });
}

} // namespace TKL::Ivr
