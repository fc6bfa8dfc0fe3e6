/*
 * Loads, checks and clears the links of two services with one set of code working on a Link record
 * for each. A load fetches the account and then, only if that succeeds, the access token; the time
 * of the last success is what keeps a link valid. Observers hear of the steps, and callers who
 * joined the load are answered at its end. Calls that arrive during a load wait for it instead of
 * starting another.
 */
#include "TKL/Dropbox/DropBoxUtil.h"

#include "TKD/UiContext.h"
#include "TKL/Dropbox/TSRDropBoxService.h"
#include "TKL/DropboxSign/TSRDropBoxSignService.h"

#include <QDateTime>

#include <algorithm>

namespace TKL::Dropbox {

DropBoxUtil::DropBoxUtil(TKD::UiContext& ctx) : m_ctx(ctx), m_clock([] { return QDateTime::currentMSecsSinceEpoch(); })
{}

DropBoxUtil& DropBoxUtil::of(TKD::UiContext& ctx)
{
    return ctx.single<DropBoxUtil>();
}

void DropBoxUtil::addObserver(DropBoxUtilObserver* observer)
{
    m_observers.push_back(observer);
}

// Takes out one registration; an unknown observer is ignored. One added twice must be removed
// twice.
void DropBoxUtil::removeObserver(DropBoxUtilObserver* observer)
{
    auto it = std::find(m_observers.begin(), m_observers.end(), observer);
    if (it != m_observers.end()) m_observers.erase(it);
}

bool DropBoxUtil::observing(DropBoxUtilObserver* o) const
{
    return std::find(m_observers.begin(), m_observers.end(), o) != m_observers.end();
}

// Needs the records, a good load and an age below the limit: loaded at 1,000,000 ms, the link
// holds through 1,299,999 and is stale at 1,300,000.
bool DropBoxUtil::loggedIn(const Link& link, bool records) const
{
    return records && link.checkTime && m_clock() - *link.checkTime < kLinkValidMs;
}

bool DropBoxUtil::loading(const Link& link)
{
    return (link.accountRequest && link.accountRequest->isRunning()) ||
           (link.tokenRequest && link.tokenRequest->isRunning());
}

void DropBoxUtil::loadDropBoxAccount(TokenSource token, const QString& baseUrl, bool force, OnDone onDone)
{
    load(m_db, std::make_shared<TSRDropBoxAccount>(m_ctx, token, baseUrl),
         std::make_shared<TSRDropBoxAccessToken>(m_ctx, token, baseUrl), force, std::move(onDone));
}

void DropBoxUtil::loadDropBoxSignAccount(TokenSource token, const QString& baseUrl, bool force, OnDone onDone)
{
    load(m_dbs, std::make_shared<DropboxSign::TSRDropBoxSignAccount>(m_ctx, token, baseUrl),
         std::make_shared<DropboxSign::TSRDropBoxSignAccessToken>(m_ctx, token, baseUrl), force, std::move(onDone));
}

// The caller has already built both requests, but they are simply dropped unstarted when a load is
// running or the link is still valid. In the valid case onDone runs before this method returns;
// force skips that check but still joins a running load.
void DropBoxUtil::load(Link& link, std::shared_ptr<TallikServerRequest> account,
                       std::shared_ptr<TallikServerRequest> token, bool force, OnDone onDone)
{
    if (loading(link)) {
        if (onDone) link.waiting.push_back(std::move(onDone));
        return;
    }
    const bool records = link.sign ? dbsAccount && dbsAccessToken : dbAccount && dbAccessToken;
    if (loggedIn(link, records) && !force) {
        if (onDone) onDone(std::nullopt);
        return;
    }
    // The caller is queued and the requests are stored before start, so that even an answer
    // arriving during start finds them.
    if (onDone) link.waiting.push_back(std::move(onDone));
    link.accountRequest = account;
    link.tokenRequest = token;
    // Points at m_db or m_dbs, members of this object, so it stays valid for the callbacks as long
    // as the object does.
    Link* l = &link;
    auto onError = [this, l](TallikServerRequest&, const TSRError& e) {
        // Either request failing makes the link invalid at once, even if the previous load was
        // recent. The records themselves are not cleared here.
        l->checkTime.reset();
        for (DropBoxUtilObserver* o : std::vector(m_observers)) {
            if (!observing(o)) continue;
            if (l->sign)
                o->onDropBoxSignAccountError(e);
            else
                o->onDropBoxAccountError(e);
        }
        finish(*l, e);
    };
    account->start(
        [this, l, token, onError](TallikServerRequest&) {
            // The token request starts before observers are told, so they see the state with the
            // second step already under way.
            token->start(
                [this, l](TallikServerRequest&) {
                    // The time is set before the report, because observers such as DropBoxLinking
                    // ask right then whether the link holds.
                    l->checkTime = m_clock();
                    notifyState(*l);
                    finish(*l, std::nullopt);
                },
                onError);
            notifyState(*l);
        },
        onError);
    notifyState(link);
}

void DropBoxUtil::finish(Link& link, const std::optional<TSRError>& error)
{
    std::vector<OnDone> waiting;
    // The list is emptied before the calls, so a callback that starts a new load queues into a
    // fresh list and is not answered by this loop.
    waiting.swap(link.waiting);
    for (auto& done : waiting) done(error);
}

void DropBoxUtil::notifyState(const Link& link)
{
    // Walks a copy, since an observer may add or remove others while being told; the check skips
    // those removed meanwhile. One added during the walk first hears the next report.
    for (DropBoxUtilObserver* o : std::vector(m_observers)) {
        if (!observing(o)) continue;
        if (link.sign)
            o->onDropBoxSignState();
        else
            o->onDropBoxState();
    }
}

void DropBoxUtil::unlinkDropBoxAccount(TokenSource token, const QString& baseUrl, OnDone onDone)
{
    unlink(m_db, std::make_shared<TSRDropBoxUnlink>(m_ctx, std::move(token), baseUrl), std::move(onDone));
}

void DropBoxUtil::unlinkDropBoxSignAccount(TokenSource token, const QString& baseUrl, OnDone onDone)
{
    unlink(m_dbs, std::make_shared<DropboxSign::TSRDropBoxSignUnlink>(m_ctx, std::move(token), baseUrl), std::move(onDone));
}

void DropBoxUtil::unlink(Link& link, std::shared_ptr<TallikServerRequest> request, OnDone onDone)
{
    Link* l = &link;
    request->start(
        [this, l, onDone](TallikServerRequest& r) {
            // Records and time are cleared only after the server agreed, and before onDone, so the
            // caller already sees the link gone. On failure the link stays as it was.
            l->checkTime.reset();
            if (l->sign) {
                dbsAccount.reset();
                dbsAccessToken.reset();
            } else {
                dbAccount.reset();
                dbAccessToken.reset();
            }
            if (onDone) onDone(std::nullopt);
            r.dispose();
        },
        [onDone](TallikServerRequest& r, const TSRError& e) {
            if (onDone) onDone(e);
            r.dispose();
        });
}

} // namespace TKL::Dropbox
