#pragma once
// TKL::Dropbox::DropBoxUtil: the window's link state of the cloud-file and e-signature services
// (records, the requests that load them, the time of the last good load), loads, unlinks and
// observers. A link counts as valid for kLinkValidMs after the last good load. One per UiContext.
// Thread: its UI thread.
#include "TKL/Dropbox/DBRecords.h"
#include "TKL/Dropbox/DropBoxUtilObserver.h"
#include "TKL/DropboxSign/DBSRecords.h"
#include "TKL/TallikWsServerRequest.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace TKD {
class UiContext;
}

namespace TKL::Dropbox {

class DropBoxUtil {
public:
    using TokenSource = TallikWsServerRequest::TokenSource;
    // No error: loaded, or nothing had to be loaded.
    using OnDone = std::function<void(const std::optional<TSRError>&)>;
    static constexpr int64_t kLinkValidMs = 300000;

    explicit DropBoxUtil(TKD::UiContext& ctx);
    static DropBoxUtil& of(TKD::UiContext& ctx);

    void addObserver(DropBoxUtilObserver* observer);
    void removeObserver(DropBoxUtilObserver* observer);

    bool dropBoxLoggedIn() const { return loggedIn(m_db, dbAccount.has_value() && dbAccessToken.has_value()); }
    bool signLoggedIn() const { return loggedIn(m_dbs, dbsAccount.has_value() && dbsAccessToken.has_value()); }
    bool dropBoxLoading() const { return loading(m_db); }
    bool signLoading() const { return loading(m_dbs); }

    // A load asked for while one runs ends with it.
    void loadDropBoxAccount(TokenSource token, const QString& baseUrl, bool force = false, OnDone onDone = nullptr);
    void loadDropBoxSignAccount(TokenSource token, const QString& baseUrl, bool force = false, OnDone onDone = nullptr);
    void unlinkDropBoxAccount(TokenSource token, const QString& baseUrl, OnDone onDone);
    void unlinkDropBoxSignAccount(TokenSource token, const QString& baseUrl, OnDone onDone);

    // Wall-clock milliseconds since the epoch; tests put their clock here.
    void setClock(std::function<int64_t()> clock) { m_clock = std::move(clock); }

    std::optional<DBAccount> dbAccount;
    std::optional<DBAccessToken> dbAccessToken;
    std::optional<DropboxSign::DBSAccount> dbsAccount;
    std::optional<DropboxSign::DBSAccessToken> dbsAccessToken;

    std::shared_ptr<TallikServerRequest> dbAccountRequest() const { return m_db.accountRequest; }
    std::shared_ptr<TallikServerRequest> dbAccessTokenRequest() const { return m_db.tokenRequest; }
    std::shared_ptr<TallikServerRequest> dbsAccountRequest() const { return m_dbs.accountRequest; }
    std::shared_ptr<TallikServerRequest> dbsAccessTokenRequest() const { return m_dbs.tokenRequest; }
    std::optional<int64_t> dbCheckTime() const { return m_db.checkTime; }
    std::optional<int64_t> dbsCheckTime() const { return m_dbs.checkTime; }

private:
    struct Link {
        bool sign = false;
        std::shared_ptr<TallikServerRequest> accountRequest;
        std::shared_ptr<TallikServerRequest> tokenRequest;
        std::optional<int64_t> checkTime;
        std::vector<OnDone> waiting; // callers of the running load
    };
    bool loggedIn(const Link& link, bool records) const;
    // Still registered (one told earlier in a walk may remove another).
    bool observing(DropBoxUtilObserver* o) const;
    static bool loading(const Link& link);
    static Link signLink()
    {
        Link l;
        l.sign = true;
        return l;
    }
    void load(Link& link, std::shared_ptr<TallikServerRequest> account, std::shared_ptr<TallikServerRequest> token,
              bool force, OnDone onDone);
    void finish(Link& link, const std::optional<TSRError>& error);
    void notifyState(const Link& link);
    void unlink(Link& link, std::shared_ptr<TallikServerRequest> request, OnDone onDone);

    TKD::UiContext& m_ctx;
    std::vector<DropBoxUtilObserver*> m_observers;
    Link m_db;
    Link m_dbs = signLink();
    std::function<int64_t()> m_clock;
};

} // namespace TKL::Dropbox
