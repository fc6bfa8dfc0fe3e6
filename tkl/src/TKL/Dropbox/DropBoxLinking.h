#pragma once
// TKL::Dropbox::DropBoxLinking: the sign-in dialog's link steps for either service: the service's
// authorize address opened in the browser (web addresses only), then a forced load every
// kPollMs, unless one runs, until the link holds; a new cloud-file link gets the app folder.
// Stops when destroyed or stopped. Thread: its UI thread.
#include "TKL/Dropbox/DropBoxUtilObserver.h"
#include "TKL/TallikWsServerRequest.h"

#include <functional>
#include <optional>
#include <memory>

namespace TKL::Dropbox {

class DropBoxLinking : public DropBoxUtilObserver {
public:
    enum class Service { dropBox, sign };
    static constexpr int kPollMs = 5000;

    // linked: the link holds (true), or the authorize address could not be had or opened (false).
    DropBoxLinking(TKD::UiContext& ctx, Service service, TallikWsServerRequest::TokenSource token, QString baseUrl,
                   std::function<void(bool linked)> ended);
    ~DropBoxLinking() override;

    void start();
    void stop();
    bool isPolling() const { return m_timer != 0; }
    Service service() const { return m_service; }
    // Why the authorize address could not be had (none before, or for an address that is not a web one).
    const std::optional<TSRError>& failure() const { return m_failure; }
    // The authorize address handed to the browser (empty before), for a person whose browser did
    // not open to copy; onOpened hears when it is had.
    const QString& authorizeAddress() const { return m_address; }
    std::function<void()> onOpened;

    void onDropBoxState() override;
    void onDropBoxSignState() override;

private:
    void poll();
    void check(bool sign);
    void end(bool linked);

    TKD::UiContext& m_ctx;
    Service m_service;
    TallikWsServerRequest::TokenSource m_token;
    QString m_baseUrl;
    QString m_address;
    std::optional<TSRError> m_failure;
    std::function<void(bool)> m_ended;
    std::shared_ptr<TallikServerRequest> m_authLink;
    uint64_t m_timer = 0;
    bool m_observing = false;
};

} // namespace TKL::Dropbox
