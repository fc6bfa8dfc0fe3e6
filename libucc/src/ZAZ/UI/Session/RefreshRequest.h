#pragma once
// ZAZ::UI::RefreshRequest: one POST to "/token" for the access-token manager; accepts every status
// so that error replies complete with their bodies; retries after a delay without limit.
// Thread: the network loop only.
#include "ASIO/BaseHTTPLoader.h"
#include "RefObj.h"
#include "Utils/StrSlice.h"
#include "ZAZ/UI/Session/LoopClock.h"

namespace ZAZ::UI {

class AcessTokenManager;

class RefreshRequest : public ASIO::BaseHTTPLoader {
public:
    using Ptr = RefObj::Ptr<RefreshRequest>;

    RefreshRequest(ASIO::EventLoop& loop, AcessTokenManager* manager);
    ~RefreshRequest() override;

    void send();
    void sendLater(uint32_t ms);
    void retry();
    // Stops the retry wait and closes the loader.
    void cancel();

    bool isSuccess() override { return true; }
    void onStateChanged() override;

private:
    // Judges the ended request's reply by its status; any exception ends in a retry.
    void onReply();
    // 2xx: the new tokens, or a retry when the reply lacks one.
    void onSuccessReply();
    // 4xx: "invalid_grant" revokes; any other error retries.
    void onErrorReply();
    Utils::StrSlice replyText() const;

    RefObj::Ptr<AcessTokenManager> m_manager;
    LoopClock::Wait::Ptr m_retryWait;
    bool m_handled = false;
};

} // namespace ZAZ::UI
