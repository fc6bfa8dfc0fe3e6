#pragma once
// TKD::VirtualBackgroundLoader: downloads the virtual-background plug-in package and its detached
// signature from the service's web site, reads the package once and checks the signature over
// those bytes, unpacks the same bytes into "plugins.staging" (the file is never read again), checks
// every unpacked file against the package's signed manifest (TKD::PluginManifest) and the version
// (at least requiredPluginVersion and never below the highest installed, kept in "plugins.version"),
// and swaps the staging folder in for "plugins" by rename, so a bad download leaves the working
// plug-in in place. The installed files are checked against the signed manifest again before they
// are used (checkInstalled). Reports state and progress to the UI (polled). One per process
// (instance()).
// Thread: starts, cancels, stops, retries and download notifications on the engine thread;
// unpacking and installation on the main thread; the readers from any thread (the UI's).
#include "ASIO/HTTPDownloader.h"
#include "RefObj.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

namespace TKD {

class PluginManifest;

class VirtualBackgroundLoader {
public:
    enum VbLoaderState : int32_t { Idle = 0, Downloading = 1, Unpacking = 2, Installing = 3, Done = 4, Failed = 5 };

    // Runs fire once after ms (on the engine thread by default).
    using Schedule = std::function<void(uint32_t ms, std::function<void()> fire)>;

    struct Settings {
        // The web site's base URL; empty: the engine settings' web site URL.
        std::string webSiteURL;
        // The Ed25519 key that signs plug-in packages, 64 hex digits; empty: every package is refused.
        // current() starts with the build's key (the CMake setting TK_PLUGIN_KEY).
        std::string publicKeyHex;
        uint32_t retryDelayMs = 300000;
        uint32_t timeoutSec = 60;
        // Null: a timer on the engine thread.
        Schedule schedule;

        static Settings& current();
    };

    static constexpr const char* requiredPluginVersion = "0.0.2";
    static constexpr const char* kPluginName = "virtual_background";

    // Becomes the process-wide loader; appDir holds "tmp" and "plugins".
    VirtualBackgroundLoader(const std::string& appDir, Settings settings = Settings::current());
    ~VirtualBackgroundLoader();
    VirtualBackgroundLoader(const VirtualBackgroundLoader&) = delete;
    VirtualBackgroundLoader& operator=(const VirtualBackgroundLoader&) = delete;

    static VirtualBackgroundLoader* instance() noexcept;
    // Read by the call subsystem before it loads the plug-in: cleared by a download, set by an
    // installation (and again when a failed download leaves a valid plug-in).
    static bool pluginAvailable() noexcept;

    // True when the installed plug-in is older than requiredPluginVersion or its files are not the ones
    // its signed manifest lists; sets plugin valid (and clears pluginAvailable for files that differ).
    bool isUpdateNeeded();
    // Any thread, before the plug-in's files are loaded: the installed manifest's signature holds
    // under the key, its version is not below the highest installed, and every installed file has
    // its listed hash (no file unlisted). False with the reason in error.
    bool checkInstalled(std::string& error) const;
    // Posted to the engine thread: start (only while the application runs) and cancel.
    void postStart(bool retryTillSuccess);
    void postCancel();

    // Engine thread.
    void startLoading(bool retryTillSuccess);
    void cancelLoading();
    void stop();
    // Main thread, at application stop: runs stop() on the engine thread and waits for it (at once
    // without an engine thread).
    void stopOnEngine();

    // Main thread: checks, unpacks and installs the downloaded package.
    void onDownloadFinished();
    // Main thread, the step of onDownloadFinished after the package's one read: checks the
    // signature over package, unpacks package itself (Unpacking, then Installing) and installs it.
    // False (logged) when refused; the working plug-in stays.
    bool installPackage(const std::string& package, const std::string& signature);

    int32_t state() const noexcept { return m_state.load(std::memory_order_acquire); }
    bool isLoading() const noexcept;
    bool isLoadingTillSuccess() const noexcept { return m_retryTillSuccess.load(std::memory_order_acquire); }
    bool isPluginValid() const noexcept { return m_pluginValid.load(std::memory_order_acquire); }
    int32_t progress() const;
    const std::string& pluginsDir() const noexcept { return m_pluginsDir; }
    const std::string& pluginDir() const noexcept { return m_pluginDir; }
    const std::string& packageURL() const noexcept { return m_packageURL; }
    std::string packagePath() const { return m_tmpDir + "/" + m_packageName; }

private:
    class VirtualBackgroundLoaderTool;
    friend class VirtualBackgroundLoaderTool;

    // Whether the loader of serial is still the process-wide one (tasks test it before they touch it).
    static bool isLive(uint64_t serial) noexcept;
    void setState(int32_t s);
    void onToolState(VirtualBackgroundLoaderTool* tool, uint32_t downloadState);
    void onToolError(VirtualBackgroundLoaderTool* tool, uint32_t kind, int32_t code, const std::string& text);
    void startTool(const std::string& url, const std::string& path, bool package);
    void dropTool();
    void deletePlugin();
    void scheduleRetry();
    // Main thread step of installPackage; false ends in Failed.
    bool installStaging();
    // Records the installed library's path and signed hash for the call code (TKE::Conf::VBPlugin).
    void recordVerified(const PluginManifest& manifest) const;
    // The highest version installed so far; empty before the first installation.
    std::string highestInstalledVersion() const;

    const uint64_t m_serial;
    Settings m_settings;
    std::string m_tmpDir;
    std::string m_pluginsDir;
    std::string m_stagingDir;
    std::string m_versionFile;
    std::string m_pluginDir;
    std::string m_packageURL;
    std::string m_packageName;
    mutable std::mutex m_bytesLock;
    uint64_t m_total = 0;
    uint64_t m_received = 0;
    RefObj::Ptr<VirtualBackgroundLoaderTool> m_download; // engine thread
    std::atomic<int32_t> m_state{Idle};
    std::atomic<bool> m_retryTillSuccess{false};
    std::atomic<bool> m_pluginValid{false};
    std::atomic<uint64_t> m_retryGeneration{0};
    // Counts starts, cancels and stops: a main-thread task of an earlier download finds it moved on.
    std::atomic<uint64_t> m_attempt{0};
};

} // namespace TKD
