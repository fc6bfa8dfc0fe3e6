#include "TKE/UpdateService.h"

#include "Exception.h"
#include "JSON/Object.h"
#include "Log/Log.h"
#include "NCrypt/SHA256Hash.h"
#include "TKE/Application.h"
#include "TKE/EngineThread.h"
#include "TKE/REST/RestUtil.h"
#include "TKE/Settings.h"
#include "Utils/Format.h"
#include "Utils/functions.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>

namespace TKE {

namespace {

std::atomic<UpdateService*> g_instance{nullptr};

class InfoLock {
public:
    explicit InfoLock(std::atomic<uint32_t>& word) : m_word(word)
    {
        while (m_word.exchange(1, std::memory_order_acquire) != 0) {}
    }
    ~InfoLock() { m_word.store(0, std::memory_order_release); }

private:
    std::atomic<uint32_t>& m_word;
};

bool isSha256Hex(const std::string& text)
{
    if (text.size() != 64) return false;
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
    }
    return true;
}

std::string lower(std::string text)
{
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    }
    return text;
}

// A link the downloader fetches only over TLS with the certificate checked; a redirect from it to
// plain http is refused by the loader.
bool isHttps(const std::string& link)
{
    return lower(link.substr(0, 8)) == "https://";
}

} // namespace

// ---- CheckUpdateRequest ----

UpdateService::CheckUpdateRequest::CheckUpdateRequest(UpdateService* s, ASIO::EventLoop& l)
    : BaseHTTPLoader(l, 4096), service(s)
{}

void UpdateService::CheckUpdateRequest::onStateChanged()
{
    if (!isFinished() || !service) return;
    service->onCheckDone(this);
}

// ---- Downloader ----

UpdateService::Downloader::Downloader(UpdateService* s, ASIO::EventLoop& l) : HTTPDownloader(l, 131072), service(s) {}

void UpdateService::Downloader::onProgress(uint64_t bytes)
{
    if (service) service->m_done = static_cast<int64_t>(bytes);
}

void UpdateService::Downloader::onDownloadStateChanged(uint32_t)
{
    if (!service) return;
    switch (downloadState) {
    case Receiving:
        // The whole file's size, also when the transfer resumed with a range.
        service->m_total = static_cast<int64_t>(expectedSize);
        break;
    case Complete: service->onDownloadComplete(this); break;
    case DownloadFailed: service->resetDownload(); break;
    default: break;
    }
}

void UpdateService::Downloader::onDownloadError(uint32_t kind, int32_t code, const std::string& text)
{
    LOG_FLT("UpdateService::Downloader::onDownloadError(%u, %i, %s)", kind, code, text.c_str());
    if (!service) return;
    const char* message;
    switch (kind) {
    case FileOpenError:
    case FileWriteError: message = "Fail save update on disk, please check disk free space and try again."; break;
    case NetworkError: message = "Fail download update, check internet connection and try again"; break;
    case BadFileSize: message = "Fail download update, try again later"; break;
    default: message = "Something went wrong, please try again later"; break;
    }
    service->raiseError("Update failed", message);
}

// ---- UpdateService ----

UpdateService::UpdateService() : UpdateService(Options()) {}

UpdateService::UpdateService(Options options) : m_options(std::move(options))
{
    const Settings& settings = Settings::current();
    if (m_options.configURL.empty()) m_options.configURL = settings.configEndpoint();
    if (m_options.webSiteURL.empty()) m_options.webSiteURL = settings.webSiteURL;
    m_stableLink = m_options.webSiteURL + "/desktopApp/app/" + m_options.stableInstaller;
    g_instance.store(this);
    LOG_MA1("TKE::UpdateService[%p]::UpdateService()", static_cast<void*>(this));
}

UpdateService::~UpdateService()
{
    UpdateService* self = this;
    g_instance.compare_exchange_strong(self, nullptr);
    if (m_check) {
        m_check->service = nullptr;
        m_check.reset();
    }
    if (m_downloader) {
        m_downloader->service = nullptr;
        m_downloader.reset();
    }
    LOG_MA1("TKE::UpdateService[%p]::~UpdateService()", static_cast<void*>(this));
}

UpdateService* UpdateService::instance() noexcept
{
    return g_instance.load();
}

ASIO::EventLoop* UpdateService::loop() const
{
    if (m_options.loop) return m_options.loop;
    return EngineThread::instance();
}

void UpdateService::refresh()
{
    if (ASIO::EventLoop* l = loop()) l->post([this] { check(); });
}

void UpdateService::startUpdate()
{
    if (ASIO::EventLoop* l = loop()) {
        l->post([this] {
            if (Application::isRunning()) startDownload(false);
        });
    }
}

void UpdateService::startUpdateStable()
{
    if (ASIO::EventLoop* l = loop()) {
        l->post([this] {
            if (Application::isRunning()) startDownload(true);
        });
    }
}

void UpdateService::stop()
{
    if (ASIO::EventLoop* l = loop()) {
        l->post([this] {
            if (!m_check) return;
            RefObj::Ptr<CheckUpdateRequest> request = std::move(m_check);
            m_checkPending = false;
            request->service = nullptr;
            request->close();
        });
    }
}

void UpdateService::getNewVersion(std::string& out) const
{
    InfoLock lock(m_infoLock);
    out = m_newVersion;
}

int32_t UpdateService::progress() const noexcept
{
    if (!m_hasDownloader.load()) return -1;
    int64_t total = m_total.load();
    if (total <= 0) return 0;
    int64_t done = m_done.load();
    if (done >= total) return 100;
    return static_cast<int32_t>(done * 100 / total);
}

void UpdateService::check()
{
    if (m_check) {
        LOG_WRN("TKE:: have pending check update request");
        return;
    }
    ASIO::EventLoop* l = loop();
    if (!l) return;
    const std::string url = checkURL();
    auto request = makeRef<CheckUpdateRequest>(this, *l);
    request->setIOTimeout(m_options.checkTimeoutSec);
    m_check = request;
    m_checkPending = true;
    try {
        request->setURL(url);
        request->run();
    } catch (const std::exception& e) {
        LOG_FLT("TKE:: check update failed: %s", e.what());
        request->service = nullptr;
        releaseCheck();
    }
}

std::string UpdateService::checkURL() const
{
    Application* app = Application::instance();
    std::string systemVersion = Application::osVersion().toString();
    std::string buildVersion = app ? app->version.toString() : Utils::Version().toString();
    uint64_t uid = 0;
    if (m_options.sessionUid)
        uid = m_options.sessionUid();
    else if (app && app->currentSession())
        uid = app->currentSession()->uid();
    std::string url = m_options.configURL;
    const std::string subscription = std::to_string(uid);
    Utils::appendFormat(url,
                        "?system_version=%s&build_version=%s&system_platform=%s&query_action=check_update&subscription_id=%s",
                        systemVersion.c_str(), buildVersion.c_str(), "win", subscription.c_str());
    return url;
}

void UpdateService::releaseCheck()
{
    if (m_check) m_check->service = nullptr;
    m_checkPending = false;
    // The loader may be inside its own state change: drop the reference after it returns.
    if (ASIO::EventLoop* l = loop())
        l->post([request = std::move(m_check)] {});
    else
        m_check.reset();
}

UpdateService::CheckAnswer UpdateService::readCheckAnswer(Utils::StrSlice body)
{
    JSON::Object root;
    REST::parseBody(root, body);
    std::string action = root.getString("action", "").str();
    CheckAnswer answer;
    if (action == "update" || action == "update_available") {
        const JSON::Object& package = root.safeObject("package");
        answer.version = package.getString("version", "").str();
        answer.installer = package.getString("installer", "").str();
        answer.link = package.getString("installer_url", "").str();
        std::string sha = package.getString("sha256", "").str();
        if (answer.version.empty()) throwException("version not found");
        if (answer.installer.empty()) throwException("installer APP not found");
        if (answer.link.empty()) throwException("installer URL not found");
        if (!isBareFileName(answer.installer)) throwExceptionf("bad installer name [%s]", answer.installer.c_str());
        if (!isSha256Hex(sha)) throwException("installer checksum not found");
        answer.sha256 = lower(sha);
    } else if (action != "no_update") {
        throwExceptionf("unexpected action [%s]", action.c_str());
    }
    return answer;
}

void UpdateService::onCheckDone(CheckUpdateRequest* request)
{
    if (request != m_check.get()) return;
    const Utils::Buffer& in = request->getReadBuffer();
    const char* data = reinterpret_cast<const char*>(in.data());
    int size = static_cast<int>(in.size());
    uint32_t status = request->getResponseHeader() ? request->getResponseHeader()->status : 0;
    if (request->getState() != ASIO::BaseHTTPLoader::Done || status < 200 || status > 299) {
        LOG_FLT("TKE:: check update failed, in buffer: %.*s", size, data ? data : "");
        releaseCheck();
        return;
    }
    try {
        CheckAnswer answer = readCheckAnswer(Utils::StrSlice(data, size));
        if (answer.version.empty()) LOG_EVT("TKE:: update not available");
        setUpdateInfo(answer.version, answer.installer, answer.link, answer.sha256);
    } catch (const std::exception& e) {
        LOG_FLT("TKE:: check update failed, fail parse response: %s\r\n%.*s", e.what(), size, data ? data : "");
        releaseCheck();
    }
}

void UpdateService::setUpdateInfo(const std::string& version, const std::string& installer, const std::string& link,
                                  const std::string& sha256)
{
    releaseCheck();
    InfoLock lock(m_infoLock);
    m_newVersion = version;
    m_installer = installer;
    m_installerLink = link;
    m_installerSha256 = sha256;
}

void UpdateService::startDownload(bool stable)
{
    if (m_downloader) {
        LOG_WRN("TKE:: UpdateService already have pending downloader");
        return;
    }
    std::string installer, link, sha;
    {
        InfoLock lock(m_infoLock);
        installer = m_installer;
        link = m_installerLink;
        sha = m_installerSha256;
    }
    if (!stable && (installer.empty() || link.empty())) {
        LOG_FLT("TKE:: UpdateService not have a update info [%s] [%s]", installer.c_str(), link.c_str());
        return;
    }
    if (stable) {
        installer = m_options.stableInstaller;
        link = m_stableLink;
        sha = lower(m_options.stableSha256);
    }
    // The stable installer comes from the fixed link of the service's own web site: without a digest
    // it is taken over https only, the certificate vouching for its origin.
    const bool vouched = isSha256Hex(sha) || (stable && sha.empty() && isHttps(link));
    if (!isBareFileName(installer) || !vouched) {
        LOG_FLT("TKE:: UpdateService refuse installer [%s] without a valid name and checksum", installer.c_str());
        raiseError("Update failed", "Something went wrong, please try again later");
        return;
    }
    ASIO::EventLoop* l = loop();
    if (!l) return;
    std::string dir = m_options.downloadDir;
    if (dir.empty()) {
        Application* app = Application::instance();
        dir = app ? app->downloadDir() : ".";
    }
    ::mkdir(dir.c_str(), 0700); // an existing folder is fine
    std::string target = dir + "/" + installer;

    m_total = 0;
    m_done = 0;
    m_updating = !stable;
    m_updatingStable = stable;
    if (m_downloader) m_downloader->service = nullptr;
    m_downloader = makeRef<Downloader>(this, *l);
    m_downloader->setIOTimeout(m_options.downloadTimeoutSec);
    m_downloader->retryDelayMs = m_options.downloadRetryDelayMs;
    m_downloader->expectedSha256 = sha;
    m_hasDownloader = true;
    m_downloader->start(link, target + ".tmp");
}

void UpdateService::onDownloadComplete(Downloader* d)
{
    const std::string& temp = d->targetPath;
    std::string final = temp.substr(0, temp.size() >= 4 ? temp.size() - 4 : 0);
    std::string digest = d->expectedSha256.empty() ? std::string() : fileSha256(temp);
    if (!d->expectedSha256.empty() && (digest.empty() || digest != d->expectedSha256)) {
        LOG_FLT("TKE:: UpdateService downloaded [%s] has SHA-256 [%s], expected [%s]: refused", temp.c_str(),
                digest.c_str(), d->expectedSha256.c_str());
        std::error_code ec;
        std::filesystem::remove(temp, ec);
        raiseError("Update failed", "Fail download update, try again later");
        resetDownload();
        return;
    }
    std::string errorText;
    std::error_code ec;
    std::filesystem::remove(final, ec);
    std::filesystem::rename(temp, final, ec);
    if (ec) {
        errorText = "can't move [" + temp + "]: " + ec.message();
    } else {
        LOG_INF("TKE:: start application update from [%s] ...", final.c_str());
        if (m_options.launcher) {
            m_options.launcher(final, errorText);
        } else if (Application* app = Application::instance()) {
            app->startUpdate(final, errorText);
        }
    }
    if (!errorText.empty()) {
        LOG_FLT("Failed start updater: %s", errorText.c_str());
        raiseError("Update failed", "Failed start updater");
        resetDownload();
    }
}

void UpdateService::resetDownload()
{
    m_done = 0;
    m_total = 0;
    m_updating = false;
    m_updatingStable = false;
    m_hasDownloader = false;
    if (!m_downloader) return;
    m_downloader->service = nullptr;
    // Called from inside the downloader: release it once that call has returned.
    if (ASIO::EventLoop* l = loop())
        l->post([d = std::move(m_downloader)] {});
    else
        m_downloader.reset();
}

void UpdateService::raiseError(const std::string& description, const std::string& message)
{
    if (Application* app = Application::instance()) app->raiseError(description, message);
}

bool UpdateService::isBareFileName(const std::string& text)
{
    if (text.empty() || text == "." || text == "..") return false;
    for (char c : text) {
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
              c == '-'))
            return false;
    }
    return true;
}

std::string UpdateService::fileSha256(const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return {};
    NCrypt::SHA256Hash hash;
    std::string buffer(65536, '\0');
    size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), f)) > 0) hash.update(buffer.data(), n);
    bool readError = std::ferror(f) != 0;
    std::fclose(f);
    uint8_t digest[NCrypt::SHA256Hash::DigestSize];
    if (readError || !hash.final(digest)) return {};
    return Utils::bytesToHex(digest, sizeof digest);
}

} // namespace TKE
