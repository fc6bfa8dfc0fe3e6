/*
 * Walks a user through linking one of two services. It fetches the authorize address, opens it in
 * the browser, then registers with DropBoxUtil and forces a load on a timer. DropBoxUtil reports
 * state changes back to this observer, and the first report that finds the link valid ends the
 * process. Success and failure both leave through end, which stops everything before it tells the
 * caller.
 */
#include "TKL/Dropbox/DropBoxLinking.h"

#include "TKD/UiContext.h"
#include "TKL/Dropbox/DropBoxUtil.h"
#include "TKL/Dropbox/TSRDropBoxApi.h"
#include "TKL/Dropbox/TSRDropBoxService.h"
#include "TKL/DropboxSign/TSRDropBoxSignService.h"
#include "TKL/TKLLogger.h"

#include <any>

namespace TKL::Dropbox {

namespace {

bool isWebAddress(const QString& url)
{
    return url.startsWith("https://", Qt::CaseInsensitive) || url.startsWith("http://", Qt::CaseInsensitive);
}

} // namespace

DropBoxLinking::DropBoxLinking(TKD::UiContext& ctx, Service service, TallikWsServerRequest::TokenSource token,
                               QString baseUrl, std::function<void(bool)> ended)
    : m_ctx(ctx),
      m_service(service),
      m_token(std::move(token)),
      m_baseUrl(std::move(baseUrl)),
      m_ended(std::move(ended))
{}

DropBoxLinking::~DropBoxLinking()
{
    stop();
}

void DropBoxLinking::start()
{
    const bool sign = m_service == Service::sign;
    if (sign)
        m_authLink = std::make_shared<DropboxSign::TSRDropBoxSignAuthLink>(m_ctx, m_token, m_baseUrl);
    else
        m_authLink = std::make_shared<TSRDropBoxAuthLink>(m_ctx, m_token, m_baseUrl);
    m_authLink->start(
        [this](TallikServerRequest& r) {
            const QString uri = std::any_cast<QString>(r.result());
            if (!isWebAddress(uri)) {
                TKLLogger::errorLog(m_ctx, "[TSR] DropBoxLinking: not a web address, not opened");
                return end(false);
            }
            m_ctx.tkd.openUrl(uri);
            m_address = uri;
            // DropBoxUtil keeps a raw pointer to this object, so m_observing records that stop has
            // to take it out again.
            DropBoxUtil::of(m_ctx).addObserver(this);
            m_observing = true;
            m_timer = m_ctx.scheduler().every(kPollMs, [this] { poll(); });
            if (onOpened) onOpened();
        },
        [this](TallikServerRequest&, const TSRError& e) {
            m_failure = e;
            end(false);
        });
}

// The load is forced because an unforced one returns without asking the server while the last good
// load is still recent. A failed load does not end the linking: this class overrides no error
// report, and the timer tries again.
void DropBoxLinking::poll()
{
    auto& util = DropBoxUtil::of(m_ctx);
    if (m_service == Service::sign) {
        if (!util.signLoading()) util.loadDropBoxSignAccount(m_token, m_baseUrl, true);
    } else if (!util.dropBoxLoading()) {
        util.loadDropBoxAccount(m_token, m_baseUrl, true);
    }
}

// DropBoxUtil tells its observers about both services, so a report for the other one is ignored.
void DropBoxLinking::onDropBoxState()
{
    if (m_service == Service::dropBox) check(false);
}

void DropBoxLinking::onDropBoxSignState()
{
    if (m_service == Service::sign) check(true);
}

void DropBoxLinking::check(bool sign)
{
    auto& util = DropBoxUtil::of(m_ctx);
    if (!(sign ? util.signLoggedIn() : util.dropBoxLoggedIn())) return;
    // dbAccessToken can be dereferenced because dropBoxLoggedIn requires it to have a value. The
    // folder request starts before end, whose callback may destroy this object.
    if (!sign) std::make_shared<TSRDropBoxCreateAppFolder>(m_ctx, util.dbAccessToken->accessToken)->start();
    end(true);
}

void DropBoxLinking::end(bool linked)
{
    stop();
    // The callback is moved into a local so that it survives if it destroys this object; nothing
    // may touch a member after the call.
    if (auto ended = std::move(m_ended)) ended(linked);
}

// Can be called repeatedly, as end and the destructor both do: the timer id and m_observing are
// cleared, so a second call cancels and removes nothing.
void DropBoxLinking::stop()
{
    if (m_timer) m_ctx.scheduler().cancel(m_timer);
    m_timer = 0;
    if (m_authLink) m_authLink->dispose();
    // A window's state may be ending before its dialogs: then the link state is gone already.
    if (m_observing)
        if (auto* util = m_ctx.findSingle<DropBoxUtil>()) util->removeObserver(this);
    m_observing = false;
}

} // namespace TKL::Dropbox
