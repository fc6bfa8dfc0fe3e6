/*
 * Takes one plug-in package from download to installed folder in a chain across two threads. On
 * the engine thread startLoading fetches the package and onToolState then fetches its signature;
 * on the main thread onDownloadFinished passes both to installPackage, which ends in the folder
 * swap of installStaging. setState records the outcome and, on failure, may arrange another try
 * through scheduleRetry. Queued work carries numbers taken when it was posted: the serial tells
 * whether the loader still exists, m_attempt whether its download is still the current one, and
 * m_retryGeneration whether the retry is still wanted.
 */
#include "TKD/VirtualBackgroundLoader.h"
#include "TKD/PostMain.h"

#include "ASIO/Timer.h"
#include "JSON/Object.h"
#include "JSON/Parser.h"
#include "Log/Log.h"
#include "TKD/PackageSignature.h"
#include "TKD/PluginManifest.h"
#include "TKE/Application.h"
#include "TKE/Archive.h"
#include "TKE/Conf/VBPlugin.h"
#include "TKE/EngineThread.h"
#include "TKE/Settings.h"
#include "Utils/SafeFile.h"
#include "Utils/Version.h"

#include <filesystem>
#include <future>
#include <fstream>
#include <sstream>
#include <tuple>

#ifndef TK_PLUGIN_KEY
#define TK_PLUGIN_KEY ""
#endif

namespace TKD {

namespace fs = std::filesystem;

namespace {

std::atomic<VirtualBackgroundLoader*> g_loader{nullptr};
// The serial of the live loader (0: none); posted tasks compare it with their loader's.
std::atomic<uint64_t> g_liveSerial{0};
// Raised before use, so the first loader gets 1 and 0 stays free for "none". Unlike an address, a
// serial is not reused by a later loader.
std::atomic<uint64_t> g_serials{0};
std::atomic<bool> g_pluginAvailable{true};

bool olderThan(const Utils::Version& a, const Utils::Version& b)
{
    // Major decides first, then minor, then build: 0.0.9 is older than 0.1.0. Equal versions are
    // not older, so every minimum tested with this includes the minimum itself.
    return std::tie(a.major, a.minor, a.build) < std::tie(b.major, b.minor, b.build);
}

// The version text of an info.json; throws for a file that does not parse.
std::string versionOf(const std::string& path)
{
    std::string text;
    // Throws as a parse failure does, so callers handle an unreadable file and a malformed one in
    // the same catch.
    if (!PluginManifest::readFile(path, text)) throw std::runtime_error("cannot read " + path);
    JSON::Object root;
    JSON::parseInto(&root, text);
    return root.getString("version", JSON::Text()).str();
}

} // namespace

// One download of the package or of its signature; notifies the loader while it is the current one.
class VirtualBackgroundLoader::VirtualBackgroundLoaderTool : public ASIO::HTTPDownloader {
public:
    VirtualBackgroundLoaderTool(ASIO::EventLoop& loop, VirtualBackgroundLoader* owner, bool package)
        : HTTPDownloader(loop, 131072), loader(owner), isPackage(package)
    {
        LOG_DG3("VirtualBackgroundLoaderTool[%p]::VirtualBackgroundLoaderTool", static_cast<void*>(this));
    }

    VirtualBackgroundLoader* loader; // engine thread; null once replaced or cancelled
    const bool isPackage;

protected:
    void onDownloadError(uint32_t kind, int32_t code, const std::string& text) override
    {
        if (loader) loader->onToolError(this, kind, code, text);
    }
    void onDownloadStateChanged(uint32_t previous) override
    {
        HTTPDownloader::onDownloadStateChanged(previous);
        // Comes last because the loader may answer by replacing this tool: a complete package
        // starts the signature download, and dropTool then sets loader to null.
        if (loader) loader->onToolState(this, downloadState);
    }
    void onProgress(uint64_t bytes) override
    {
        // Signature bytes are not counted: they would replace the package's count while m_total
        // still holds the package size, and progress would fall back from 100.
        if (loader && isPackage) {
            std::lock_guard<std::mutex> lock(loader->m_bytesLock);
            loader->m_received = bytes;
        }
    }
};

VirtualBackgroundLoader::Settings& VirtualBackgroundLoader::Settings::current()
{
    // Built on the first call and changeable through the returned reference. A loader copies its
    // settings when constructed, so a later change reaches only loaders built after it.
    static Settings s = [] {
        Settings built;
        built.publicKeyHex = TK_PLUGIN_KEY;
        return built;
    }();
    return s;
}

VirtualBackgroundLoader::VirtualBackgroundLoader(const std::string& appDir, Settings settings)
    : m_serial(++g_serials), m_settings(std::move(settings))
{
    m_tmpDir = appDir + "/tmp";
    m_pluginsDir = appDir + "/plugins";
    m_stagingDir = appDir + "/plugins.staging";
    m_versionFile = appDir + "/plugins.version";
    m_pluginDir = m_pluginsDir + "/virtual_background";
    // Trailing slashes are stripped so that exactly one separates the site from the path appended
    // below.
    std::string site = m_settings.webSiteURL.empty() ? TKE::Settings::current().webSiteURL : m_settings.webSiteURL;
    while (!site.empty() && site.back() == '/') site.pop_back();
    m_packageURL = site + "/desktopApp/app/plugins_win.zip";
    // Everything after the last slash, here plugins_win.zip, so packagePath() is that name under
    // appDir/tmp.
    m_packageName = m_packageURL.substr(m_packageURL.rfind('/') + 1);
    g_loader.store(this, std::memory_order_release);
    // Published after the paths and URL are set, so a task that finds this serial live finds them
    // filled in.
    g_liveSerial.store(m_serial, std::memory_order_release);
    LOG_DG3("VirtualBackgroundLoader::VirtualBackgroundLoader(%p)", static_cast<void*>(this));
}

VirtualBackgroundLoader::~VirtualBackgroundLoader()
{
    ++m_retryGeneration;
    uint64_t serial = m_serial;
    // Cleared only if it still holds this loader's serial; a newer loader that has taken over
    // stays registered. The pointer below follows the same rule.
    g_liveSerial.compare_exchange_strong(serial, 0, std::memory_order_acq_rel);
    VirtualBackgroundLoader* self = this;
    g_loader.compare_exchange_strong(self, nullptr, std::memory_order_acq_rel);
    if (m_download) m_download->loader = nullptr;
    LOG_DG3("VirtualBackgroundLoader::~VirtualBackgroundLoader(%p)", static_cast<void*>(this));
}

VirtualBackgroundLoader* VirtualBackgroundLoader::instance() noexcept
{
    return g_loader.load(std::memory_order_acquire);
}

bool VirtualBackgroundLoader::isLive(uint64_t serial) noexcept
{
    // Serial 0 is refused explicitly, because it would otherwise equal the value that stands for
    // no loader.
    return serial != 0 && g_liveSerial.load(std::memory_order_acquire) == serial;
}

bool VirtualBackgroundLoader::pluginAvailable() noexcept
{
    return g_pluginAvailable.load(std::memory_order_acquire);
}

bool VirtualBackgroundLoader::isLoading() const noexcept
{
    // Read once, so the three comparisons judge the same state even if another thread changes it
    // in between.
    const int32_t s = state();
    return s == Downloading || s == Unpacking || s == Installing;
}

int32_t VirtualBackgroundLoader::progress() const
{
    std::lock_guard<std::mutex> lock(m_bytesLock);
    // The total is 0 until the package's size is known, which would otherwise divide by zero.
    // Multiplying first keeps the fraction: 1000 of 3000 bytes gives 100000 / 3000 = 33.
    return m_total ? static_cast<int32_t>(m_received * 100 / m_total) : 0;
}

bool VirtualBackgroundLoader::isUpdateNeeded()
{
    const std::string json = m_pluginDir + "/info.json";
    std::error_code ec;
    if (!fs::is_regular_file(json, ec)) {
        LOG_INF("VirtualBackgroundLoader[%p]::isUpdateNeeded() json file not found", static_cast<void*>(this));
        return false;
    }
    std::string text;
    if (!PluginManifest::readFile(json, text)) {
        LOG_INF("VirtualBackgroundLoader[%p]::isUpdateNeeded() failed to open json", static_cast<void*>(this));
        return false;
    }
    try {
        std::string installed = versionOf(json);
        // The version comes before the file check, so a plug-in that is merely too old is reported
        // as such. An installed 0.0.2 passes.
        if (olderThan(Utils::Version(installed), Utils::Version(requiredPluginVersion))) {
            m_pluginValid = false;
            LOG_INF("VB plugin is too old %s, update required", installed.c_str());
            return true;
        }
        std::string error;
        // Success has a side effect: checkInstalled also records the library that the call code
        // may load.
        if (!checkInstalled(error)) {
            m_pluginValid = false;
            g_pluginAvailable = false;
            // Drops the recorded library as well, so the call code is not left with a record of
            // files that no longer match.
            TKE::Conf::VBPlugin::clear();
            LOG_WRN("VB plugin is not the signed one (%s), update required", error.c_str());
            return true;
        }
        m_pluginValid = true;
        LOG_DBG("VB plugin is valid");
    } catch (const std::exception& e) {
        LOG_WRN("Failed to read vb version from json, error %s", e.what());
    } catch (...) {
        LOG_WRN("Failed to read vb version from json, unknown error");
    }
    return false;
}

void VirtualBackgroundLoader::postStart(bool retryTillSuccess)
{
    TKE::EngineThread* engine = TKE::EngineThread::instance();
    if (!engine) return;
    // The lambda captures this but touches it only after isLive has matched the serial, since the
    // loader may be destroyed while the task waits.
    engine->post([this, serial = m_serial, retryTillSuccess] {
        if (TKE::Application::isRunning() && isLive(serial)) startLoading(retryTillSuccess);
    });
}

void VirtualBackgroundLoader::postCancel()
{
    TKE::EngineThread* engine = TKE::EngineThread::instance();
    if (!engine) return;
    // Unlike a start, a cancel is carried out even when the application is no longer running.
    engine->post([this, serial = m_serial] {
        if (isLive(serial)) cancelLoading();
    });
}

void VirtualBackgroundLoader::startLoading(bool retryTillSuccess)
{
    {
        std::lock_guard<std::mutex> lock(m_bytesLock);
        m_total = m_received = 0;
    }
    // Set before the download starts, because setState reads it on failure to decide whether to
    // try again.
    m_retryTillSuccess = retryTillSuccess;
    // The plug-in is withdrawn from the call code before anything is fetched; setState gives it
    // back on Done, or on Failed if a valid one was there.
    g_pluginAvailable = false;
    TKE::Conf::VBPlugin::clear();
    // Main-thread tasks queued by an earlier download hold the old number and do nothing once this
    // has moved on.
    ++m_attempt;
    // Must precede startTool, which sets Failed at once when there is no engine thread; the other
    // order would overwrite that with Downloading.
    setState(Downloading);
    startTool(m_packageURL, packagePath(), true);
}

void VirtualBackgroundLoader::startTool(const std::string& url, const std::string& path, bool package)
{
    dropTool();
    TKE::EngineThread* engine = TKE::EngineThread::instance();
    if (!engine) {
        setState(Failed);
        return;
    }
    // Stored before start() because onToolState and onToolError ignore any tool other than
    // m_download.
    m_download = makeRef<VirtualBackgroundLoaderTool>(*engine, this, package);
    m_download->setIOTimeout(m_settings.timeoutSec);
    m_download->start(url, path);
}

void VirtualBackgroundLoader::dropTool()
{
    if (!m_download) return;
    // The member is emptied and the back pointer cut before cancel(), so whatever the cancelled
    // tool still reports does not reach the loader. The local reference keeps the tool alive
    // through the call.
    RefObj::Ptr<VirtualBackgroundLoaderTool> old = std::move(m_download);
    old->loader = nullptr;
    old->cancel();
}

void VirtualBackgroundLoader::onToolError(VirtualBackgroundLoaderTool* tool, uint32_t kind, int32_t code,
                                          const std::string& text)
{
    if (tool != m_download.get()) return;
    LOG_FLT("VirtualBackgroundLoaderTool failed %p: %u, %u [%s]", static_cast<void*>(tool), kind,
            static_cast<uint32_t>(code), text.c_str());
    // If DownloadFailed is reported for the same download too, setState sees Failed twice and
    // ignores the second, so one failure schedules one retry.
    if (TKE::Application::isRunning()) setState(Failed);
}

void VirtualBackgroundLoader::onToolState(VirtualBackgroundLoaderTool* tool, uint32_t downloadState)
{
    if (tool != m_download.get()) return;
    switch (downloadState) {
    case ASIO::HTTPDownloader::Receiving:
        if (tool->isPackage) {
            std::lock_guard<std::mutex> lock(m_bytesLock);
            // Taken for the package only, so the signature's size does not replace the total that
            // progress() divides by.
            m_total = tool->expectedSize;
        }
        break;
    case ASIO::HTTPDownloader::Complete:
        if (tool->isPackage) {
            // The signature next, then the check and installation on the main thread.
            startTool(m_packageURL + ".sig", packagePath() + ".sig", false);
            break;
        }
        // The attempt number is read here on the engine thread, while this download is current. If
        // it is 3 and a cancel raises it to 4 before the task runs, nothing is installed.
        postMain([this, serial = m_serial, attempt = m_attempt.load()] {
            if (TKE::Application::isRunning() && isLive(serial) && m_attempt.load() == attempt) onDownloadFinished();
        });
        break;
    case ASIO::HTTPDownloader::DownloadFailed:
        postMain([this, serial = m_serial, attempt = m_attempt.load()] {
            if (TKE::Application::isRunning() && isLive(serial) && m_attempt.load() == attempt) setState(Failed);
        });
        break;
    default: break;
    }
}

void VirtualBackgroundLoader::onDownloadFinished()
{
    // Only a finished download may go on; a repeated call finds Unpacking or a later state and
    // returns.
    if (state() != Downloading) return;
    setState(Unpacking);
    // Read once: the bytes checked are the bytes unpacked, whatever happens to the file meanwhile.
    std::string package, signature;
    if (!PluginManifest::readFile(packagePath(), package) ||
        !PluginManifest::readFile(packagePath() + ".sig", signature)) {
        LOG_FLT("VirtualBackgroundLoader[%p] cannot read the package or its signature", static_cast<void*>(this));
        setState(Failed);
        return;
    }
    if (!installPackage(package, signature)) {
        setState(Failed);
        return;
    }
    setState(Done);
    std::error_code ec;
    // remove() answers false without an error when the file was already gone, so both results are
    // tested.
    if (!fs::remove(packagePath(), ec) || ec)
        LOG_PNC("VirtualBackgroundLoader[%p]::onDownloadFinished remove error %d", static_cast<void*>(this),
                ec.value());
    fs::remove(packagePath() + ".sig", ec);
}

bool VirtualBackgroundLoader::installPackage(const std::string& package, const std::string& signature)
{
    std::error_code ec;
    // Files left by an interrupted run would otherwise mix with the newly unpacked ones and be
    // checked along with them.
    fs::remove_all(m_stagingDir, ec);
    if (ec)
        LOG_WRN("VirtualBackgroundLoader[%p]::onDownloadFinished remove %s error %d", static_cast<void*>(this),
                m_stagingDir.c_str(), ec.value());
    std::string error;
    // Verified before unpacking, so the archive reader is not given bytes whose signature failed.
    // The method returns false and leaves setting Failed to its caller.
    if (!PackageSignature::verify(package, signature, m_settings.publicKeyHex, error)) {
        LOG_FLT("VirtualBackgroundLoader[%p] package refused: %s", static_cast<void*>(this), error.c_str());
        return false;
    }
    if (!TKE::Archive::extractBytes(package, m_stagingDir)) {
        LOG_FLT("VirtualBackgroundLoader[%p]::onDownloadFinished cannot unpack %s", static_cast<void*>(this),
                packagePath().c_str());
        // A failed extraction may have written part of the files.
        fs::remove_all(m_stagingDir, ec);
        return false;
    }
    setState(Installing);
    if (!installStaging()) {
        fs::remove_all(m_stagingDir, ec);
        return false;
    }
    return true;
}

std::string VirtualBackgroundLoader::highestInstalledVersion() const
{
    std::string text;
    if (!PluginManifest::readFile(m_versionFile, text)) return {};
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

bool VirtualBackgroundLoader::checkInstalled(std::string& error) const
{
    PluginManifest manifest;
    if (!PluginManifest::read(m_pluginDir, m_settings.publicKeyHex, manifest, error)) return false;
    // A manifest signed with the same key may belong to another plug-in, so its name has to match
    // too.
    if (manifest.name != kPluginName) {
        error = "a manifest of " + manifest.name;
        return false;
    }
    const std::string highest = highestInstalledVersion();
    // Only a lower version fails: with 0.0.3 recorded, an installed 0.0.3 passes and 0.0.2 does
    // not.
    if (!highest.empty() && olderThan(Utils::Version(manifest.version), Utils::Version(highest))) {
        error = "version " + manifest.version + " below the installed " + highest;
        return false;
    }
    const std::string name = kPluginName;
    // The manifest lists _info.json, but installStaging renamed that file to info.json; the pair
    // matches the listed name with the one on disk.
    if (!manifest.filesMatch(m_pluginsDir, {{name + "/_info.json", name + "/info.json"}}, error)) return false;
    // Reached only after the signature, name, version and file hashes have held, so a failed check
    // records nothing.
    recordVerified(manifest);
    return true;
}

void VirtualBackgroundLoader::recordVerified(const PluginManifest& manifest) const
{
    // What the call code may load: the library the signed manifest vouches for, by its hash.
    auto it = manifest.files.find(TKE::Conf::VBPlugin::libraryEntry());
    if (it == manifest.files.end()) {
        // Without a library entry an earlier record is cleared, or the call code would keep a hash
        // this manifest does not vouch for.
        TKE::Conf::VBPlugin::clear();
        return;
    }
    TKE::Conf::VBPlugin::record({TKE::Conf::VBPlugin::libraryPath(m_pluginDir), it->second,
                                 TKE::Conf::VBPlugin::modelPath(m_pluginDir)});
}

bool VirtualBackgroundLoader::installStaging()
{
    const std::string staged = m_stagingDir + "/" + kPluginName;
    const std::string from = staged + "/_info.json", to = staged + "/info.json";
    // The signed manifest vouches for every unpacked file.
    PluginManifest manifest;
    std::string error;
    bool vouched = PluginManifest::read(staged, m_settings.publicKeyHex, manifest, error);
    if (vouched && manifest.name != kPluginName) {
        error = "a manifest of " + manifest.name;
        vouched = false;
    }
    // Runs before the rename below, while the files still carry the names in the manifest; hence
    // no name pairs here, unlike in checkInstalled.
    if (!vouched || !manifest.filesMatch(m_stagingDir, {}, error)) {
        LOG_FLT("VirtualBackgroundLoader[%p] package refused: %s", static_cast<void*>(this), error.c_str());
        return false;
    }
    std::error_code ec;
    // From here on the staged folder has the layout that isUpdateNeeded and checkInstalled expect
    // of an installed one.
    fs::rename(from, to, ec);
    if (ec) {
        LOG_PNC("VirtualBackgroundLoader[%p]::onDownloadFinished renaming json from %s to %s error %d",
                static_cast<void*>(this), from.c_str(), to.c_str(), ec.value());
        return false;
    }
    try {
        std::string version = versionOf(to);
        if (olderThan(Utils::Version(version), Utils::Version(requiredPluginVersion))) {
            LOG_FLT("VirtualBackgroundLoader[%p] downloaded plugin is too old %s", static_cast<void*>(this),
                    version.c_str());
            return false;
        }
        if (version != manifest.version) {
            LOG_FLT("VirtualBackgroundLoader[%p] package refused: info.json says %s, the manifest %s",
                    static_cast<void*>(this), version.c_str(), manifest.version.c_str());
            return false;
        }
        // Versions only go up: an older package, even a signed one, is not installed again.
        const std::string highest = highestInstalledVersion();
        // With 0.0.4 recorded, 0.0.3 is refused although it meets the required 0.0.2, while 0.0.4
        // can be installed again.
        if (!highest.empty() && olderThan(Utils::Version(version), Utils::Version(highest))) {
            LOG_FLT("VirtualBackgroundLoader[%p] package refused: version %s is below the installed %s",
                    static_cast<void*>(this), version.c_str(), highest.c_str());
            return false;
        }
    } catch (const std::exception& e) {
        LOG_FLT("Failed to read vb version from json, error %s", e.what());
        return false;
    }
    // The working plug-in steps aside only now; the new one takes its place by rename.
    const std::string old = m_pluginsDir + ".old";
    // Clears what an earlier swap left behind, since a folder cannot be renamed onto one that
    // still has files in it.
    fs::remove_all(old, ec);
    // Remembered for the way back: on a first installation there is nothing to move aside or to
    // restore.
    const bool hadPlugins = fs::exists(m_pluginsDir, ec);
    if (hadPlugins) {
        fs::rename(m_pluginsDir, old, ec);
        if (ec) {
            LOG_FLT("VirtualBackgroundLoader[%p] cannot move %s aside: error %d", static_cast<void*>(this),
                    m_pluginsDir.c_str(), ec.value());
            return false;
        }
    }
    fs::rename(m_stagingDir, m_pluginsDir, ec);
    if (ec) {
        LOG_FLT("VirtualBackgroundLoader[%p] cannot install %s: error %d", static_cast<void*>(this),
                m_stagingDir.c_str(), ec.value());
        std::error_code back;
        // Puts the previous plug-ins back under their name. The caller then removes the staging
        // folder.
        if (hadPlugins) fs::rename(old, m_pluginsDir, back);
        return false;
    }
    // The previous plug-ins are deleted only once the new folder is in place, as they are the way
    // back until then.
    fs::remove_all(old, ec);
    recordVerified(manifest);
    const std::string highest = highestInstalledVersion();
    // The record only rises: after 0.0.4, installing 0.0.4 again leaves the file untouched and
    // 0.0.5 rewrites it.
    if (highest.empty() || olderThan(Utils::Version(highest), Utils::Version(manifest.version))) {
        Utils::SafeFile floor(m_versionFile);
        const std::string text = manifest.version + "\n";
        if (!floor.create() || !floor.write(text.data(), text.size()) || !floor.commit())
            LOG_WRN("VirtualBackgroundLoader[%p] cannot keep the installed version: error %d", static_cast<void*>(this),
                    floor.error());
    }
    return true;
}

void VirtualBackgroundLoader::setState(int32_t s)
{
    // The exchange hands each change of state to one caller, even with the engine and main threads
    // both calling; the effects below run only for a real change.
    const int32_t old = m_state.exchange(s, std::memory_order_acq_rel);
    if (old == s) return;
    LOG_DG3("VirtualBackgroundLoader[%p]::setState %d -> %d", static_cast<void*>(this), old, s);
    if (s == Failed) {
        // The plug-in that was working before the download is still in place.
        if (m_pluginValid) {
            g_pluginAvailable = true;
            std::string error;
            // startLoading cleared the recorded library. A successful check records it again, and
            // a failed one leaves the call code with none.
            if (!checkInstalled(error)) TKE::Conf::VBPlugin::clear();
        }
        if (m_retryTillSuccess) scheduleRetry();
    } else if (s == Done) {
        // Ends the retrying, so isLoadingTillSuccess() turns false once a package is installed.
        m_retryTillSuccess = false;
        m_pluginValid = true;
        g_pluginAvailable = true;
    }
}

void VirtualBackgroundLoader::scheduleRetry()
{
    // Each new retry makes the earlier ones void. If this one is 2 and a cancel or stop raises the
    // counter to 3, the timer still fires but starts nothing.
    const uint64_t generation = ++m_retryGeneration;
    auto fire = [this, serial = m_serial, generation] {
        // isLive comes first, since the timer can outlast the loader and m_retryGeneration is a
        // member of it.
        if (isLive(serial) && m_retryGeneration.load() == generation) postStart(true);
    };
    if (m_settings.schedule) {
        m_settings.schedule(m_settings.retryDelayMs, fire);
        return;
    }
    if (TKE::EngineThread* engine = TKE::EngineThread::instance()) {
        const uint32_t ms = m_settings.retryDelayMs;
        // Posted so that the timer is set up on the engine thread, as setState may run on the main
        // thread. The delay is copied, so the task does not read the loader's settings.
        engine->post([engine, ms, fire] { ASIO::Timer::schedule(engine->ioContext(), ms, fire); });
    }
}

void VirtualBackgroundLoader::cancelLoading()
{
    // Unlike stop(), a cancel also gives up the wish to retry and removes the installed plug-in.
    m_retryTillSuccess = false;
    ++m_retryGeneration;
    ++m_attempt;
    dropTool();
    // The folders go first, so a reader that sees Idle sees them gone.
    deletePlugin();
    m_state.store(Idle, std::memory_order_release);
}

void VirtualBackgroundLoader::deletePlugin()
{
    std::error_code ec;
    // A file that does not exist is no error here, so cancelling before anything was downloaded
    // logs nothing.
    fs::remove(packagePath(), ec);
    if (ec) LOG_WRN("VirtualBackgroundLoader[%p]::deletePlugin zip error %d", static_cast<void*>(this), ec.value());
    fs::remove(packagePath() + ".sig", ec);
    fs::remove_all(m_stagingDir, ec);
    // The version file lies outside this folder and stays, so a package below the highest
    // installed version is still refused after the deletion.
    fs::remove_all(m_pluginsDir, ec);
    if (ec)
        LOG_WRN("VirtualBackgroundLoader[%p]::deletePlugin remove plugin directory error %d", static_cast<void*>(this),
                ec.value());
    // With no plug-in left, a later failed download must not make one available again in setState.
    m_pluginValid = false;
}

void VirtualBackgroundLoader::stop()
{
    // Voids a waiting retry, and the next line voids main-thread tasks already queued; dropTool
    // then ends the running download. The installed files stay.
    ++m_retryGeneration;
    ++m_attempt;
    dropTool();
    m_state.store(Idle, std::memory_order_release);
}

void VirtualBackgroundLoader::stopOnEngine()
{
    TKE::EngineThread* engine = TKE::EngineThread::instance();
    // On the engine thread itself, waiting for a posted task would block the very thread that has
    // to run it.
    if (!engine || engine->isLoopThread()) {
        stop();
        return;
    }
    std::promise<void> done;
    engine->post([this, &done] {
        stop();
        done.set_value();
    });
    // The task refers to the local promise, so this frame must last until it is fulfilled. The
    // engine must still be running its tasks, or the wait does not end.
    done.get_future().wait();
}

} // namespace TKD
