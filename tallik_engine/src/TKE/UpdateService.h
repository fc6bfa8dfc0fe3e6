#pragma once
// TKE::UpdateService: asks the configuration endpoint whether a newer build exists, keeps the
// announced version, installer name, link and SHA-256, downloads an installer on request into the
// application's download directory and hands it to the application to start once its digest
// matches. One per process (instance()), owned by the application. Thread: refresh/startUpdate/
// startUpdateStable and the readers from any thread (UI); everything else on the engine thread.
// The service must outlive its loop's pending steps (the application joins the engine thread
// before destroying it).
#include "ASIO/BaseHTTPLoader.h"
#include "ASIO/HTTPDownloader.h"
#include "RefObj.h"
#include "TKE/AppHooks.h"
#include "Utils/StrSlice.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

namespace TKE {

class UpdateService : public Hooks::Service {
public:
    struct Options {
        // The configuration endpoint's URL (its path ends in "/config") and the web site's base URL;
        // empty: TKE::Settings::current().
        std::string configURL;
        std::string webSiteURL;
        std::string stableInstaller = "TK_installer.exe";
        // Expected SHA-256 (hex) of the stable installer; without it the stable installer is taken
        // only from an https link.
        std::string stableSha256;
        uint32_t checkTimeoutSec = 60;
        uint32_t downloadTimeoutSec = 60;
        // The downloader's first pause before resuming a broken transfer.
        uint32_t downloadRetryDelayMs = 1000;
        // Loop of the check and the download; null: the engine thread.
        ASIO::EventLoop* loop = nullptr;
        // The current session's subscription id (0 without one); null: the application's current
        // session's.
        std::function<uint64_t()> sessionUid;
        // Starts the verified installer; a non-empty error text means it failed. Null: the
        // application's startUpdate.
        std::function<void(const std::string& path, std::string& errorText)> launcher;
        // The folder of the installers; empty: the application's downloadDir().
        std::string downloadDir;
    };

    class CheckUpdateRequest : public ASIO::BaseHTTPLoader {
    public:
        CheckUpdateRequest(UpdateService* service, ASIO::EventLoop& loop);
        void onStateChanged() override;

        UpdateService* service;
    };

    class Downloader : public ASIO::HTTPDownloader {
    public:
        Downloader(UpdateService* service, ASIO::EventLoop& loop);
        void onDownloadError(uint32_t kind, int32_t code, const std::string& text) override;
        void onDownloadStateChanged(uint32_t previous) override;
        void onProgress(uint64_t bytes) override;

        UpdateService* service;
        // Lower-case hex SHA-256 the file must have; empty: the https origin vouches for it.
        std::string expectedSha256;
    };

    UpdateService();
    explicit UpdateService(Options options);
    ~UpdateService() override;
    UpdateService(const UpdateService&) = delete;
    UpdateService& operator=(const UpdateService&) = delete;

    static UpdateService* instance() noexcept;

    // Post the check / the download of the announced update / of the stable installer.
    void refresh();
    void startUpdate();
    void startUpdateStable();
    // Posts the cancellation of a running check.
    void stop() override;

    void getNewVersion(std::string& out) const;
    bool isHavePendingRequest() const noexcept { return m_checkPending.load(); }
    bool isUpdating() const noexcept { return m_updating.load(); }
    bool isUpdatingStable() const noexcept { return m_updatingStable.load(); }
    // -1 without a downloader, else whole percent (0 while the size is unknown).
    int32_t progress() const noexcept;

    // Engine thread.
    void check();
    void startDownload(bool stable);
    // The check's URL: the configuration endpoint with the system and build versions, the platform
    // and the current session's subscription id.
    std::string checkURL() const;

    const Options& options() const noexcept { return m_options; }

    // What a check answer announces: all empty for "no_update".
    struct CheckAnswer {
        std::string version;
        std::string installer;
        std::string link;
        std::string sha256; // lower-case hex
    };
    // Reads the configuration endpoint's answer body; throws (the reason as text) for a body that
    // is not JSON, an unknown action or an update without version, bare installer name, link or
    // SHA-256.
    static CheckAnswer readCheckAnswer(Utils::StrSlice body);
    // Whether text may name the installer file: [A-Za-z0-9._-]+ and not "." or "..".
    static bool isBareFileName(const std::string& text);
    // SHA-256 of a file as lower-case hex; empty when it cannot be read.
    static std::string fileSha256(const std::string& path);

private:
    friend class CheckUpdateRequest;
    friend class Downloader;

    ASIO::EventLoop* loop() const;
    void onCheckDone(CheckUpdateRequest* request);
    void setUpdateInfo(const std::string& version, const std::string& installer, const std::string& link,
                       const std::string& sha256);
    void releaseCheck();
    void onDownloadComplete(Downloader* d);
    void resetDownload();
    void raiseError(const std::string& description, const std::string& message);

    Options m_options;
    RefObj::Ptr<CheckUpdateRequest> m_check;
    RefObj::Ptr<Downloader> m_downloader;
    std::string m_newVersion;
    std::string m_installer;
    std::string m_installerLink;
    std::string m_installerSha256;
    std::string m_stableLink;
    mutable std::atomic<uint32_t> m_infoLock{0};
    std::atomic<int64_t> m_total{0};
    std::atomic<int64_t> m_done{0};
    std::atomic<bool> m_updating{false};
    std::atomic<bool> m_updatingStable{false};
    std::atomic<bool> m_checkPending{false};
    std::atomic<bool> m_hasDownloader{false};
};

} // namespace TKE
