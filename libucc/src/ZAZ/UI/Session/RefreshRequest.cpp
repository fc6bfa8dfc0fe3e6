/*
 * Fetches fresh access tokens with a form POST and reports the outcome to the manager. send
 * prepares and starts the request, onStateChanged accepts one ending per send, and onReply sorts
 * it by status. Failures go through retry, which waits on the NetClient's clock and then calls
 * send again; stopping the manager ends that cycle.
 */
#include "ZAZ/UI/Session/RefreshRequest.h"

#include "Log/Log.h"
#include "Utils/functions.h"
#include "ZAZ/UI/Session/AcessTokenManager.h"
#include "ZAZ/UI/Session/NetClient.h"
#include "ZAZ/UI/Session/TokenReply.h"

#include <exception>

namespace ZAZ::UI {

RefreshRequest::RefreshRequest(ASIO::EventLoop& loop, AcessTokenManager* manager)
    : ASIO::BaseHTTPLoader(loop, 4096), m_manager(manager)
{
    LOG_MA1("ZAZ::UI::RefreshRequest[%p]::RefreshRequest()", static_cast<void*>(this));
}

RefreshRequest::~RefreshRequest()
{
    LOG_MA1("ZAZ::UI::RefreshRequest[%p]::~RefreshRequest()", static_cast<void*>(this));
    if (m_retryWait) m_retryWait->cancel();
}

void RefreshRequest::send()
{
    if (m_manager->isStopped()) return;
    reset();
    m_handled = false;
    // The address is read anew on each send, so a retry picks up a changed one.
    std::string address = m_manager->apiAddress();
    Utils::appendPath(address, "token");
    try {
        setURL(address);
    } catch (const std::exception& e) {
        LOG_PNC("ZAZ::UI token refresh: %s", e.what());
        retry();
        return;
    }
    // The body carries the client secret and the refresh token, so an unencrypted address is
    // refused unless the manager allows it.
    if (!url->isSecure() && !m_manager->allowPlainText) {
        LOG_FLT("ZAZ::UI token refresh refused over plain text");
        retry();
        return;
    }
    method = POST;
    ioTimeout = 20;
    contentType = "application/x-www-form-urlencoded";
    body = TokenReply::formBody(m_manager->clientId(), m_manager->clientSecret(), m_manager->refreshToken(),
                                m_manager->deviceId(), m_manager->deviceName());
    try {
        run();
    } catch (const std::exception& e) {
        LOG_PNC("ZAZ::UI token refresh: %s", e.what());
        retry();
    }
}

void RefreshRequest::sendLater(uint32_t ms)
{
    NetClient* nc = m_manager->netClient();
    // Without a NetClient there is no clock, so the retry cycle ends here.
    if (!nc) return;
    Ptr self(this);
    m_retryWait = nc->clock().wait(ms, [self] {
        // Cleared before send, because a failing send stores a new wait here that a later clearing
        // would lose.
        self->m_retryWait = nullptr;
        if (!self->m_manager->isStopped()) self->send();
    });
}

void RefreshRequest::retry()
{
    LOG_DBG("ZAZ::UI retry update toke in 10 seconds");
    sendLater(m_manager->delays.retryMs);
}

void RefreshRequest::cancel()
{
    if (m_retryWait) {
        m_retryWait->cancel();
        m_retryWait = nullptr;
    }
    // Set before close, so that the state change close brings is not taken for a failure and
    // retried.
    m_handled = true;
    close();
}

void RefreshRequest::onStateChanged()
{
    // Checked first: the end that stop's close brings is told too.
    if (m_manager->isStopped()) {
        LOG_PNC("ZAZ::UI ignore response for not alive access token manager %p", static_cast<void*>(m_manager.get()));
        m_handled = true;
        return;
    }
    // States below 100 are still under way. m_handled lets one ending through until send clears
    // it.
    if (m_handled || state < 100) return;
    m_handled = true;
    if (state != Done) {
        LOG_PNC("ZAZ::UI token refresh failed (load state %u)", state);
        retry();
        return;
    }
    onReply();
}

void RefreshRequest::onReply()
{
    // A missing header counts as status 0, which, like 302 or 503, falls to the last branch and
    // retries.
    const uint32_t status = responseHeader ? responseHeader->status : 0;
    // Keeps the request alive if the manager lets go of it while handling the tokens or the
    // revocation.
    Ptr keep(this);
    try {
        if (status >= 200 && status < 300) {
            onSuccessReply();
        } else if (status >= 400 && status < 500) {
            onErrorReply();
        } else {
            LOG_PNC("ZAZ::UI token refresh failed: status %u", status);
            retry();
        }
    } catch (const std::exception& e) {
        LOG_PNC("ZAZ::UI token refresh failed: %s", e.what());
        retry();
    } catch (...) {
        LOG_PNC("Unknown exception in refresh token manager");
        retry();
    }
}

void RefreshRequest::onSuccessReply()
{
    const TokenReply reply = TokenReply::read(responseHeader->status, replyText());
    if (reply.outcome != TokenReply::Tokens) {
        LOG_PNC("ZAZ::UI token refresh failed: %s", reply.reason.c_str());
        retry();
        return;
    }
    m_manager->onTokens(reply.accessToken, reply.refreshToken, reply.expiresIn);
}

void RefreshRequest::onErrorReply()
{
    const TokenReply reply = TokenReply::read(responseHeader->status, replyText());
    // Revocation is the one outcome that does not retry: the same refresh token would be refused
    // again.
    if (reply.outcome == TokenReply::Revoked) {
        LOG_FLT("ZAZ::UI noken revoked");
        m_manager->onRevoked();
        return;
    }
    // The reason names the error and its description; the body itself may echo a token.
    LOG_PNC("ZAZ::UI unknown error on token refresh: %s", reply.reason.c_str());
    retry();
}

Utils::StrSlice RefreshRequest::replyText() const
{
    return Utils::StrSlice(readBuffer.data(), static_cast<int32_t>(readBuffer.size()));
}

} // namespace ZAZ::UI
