/*
 * Runs a camera effect through a plug-in library whose bytes are checked against a digest before
 * loading. init loads the library, looks up its functions, makes an instance and only then starts
 * the worker that uses it; destroy ends the worker before the instance. m_running is never set
 * back to true, so an object serves one round of init and destroy. Library handles stay in a
 * process-wide map and outlive the objects using them.
 */
#include "TKE/Conf/VirtualBackground.h"

#include "Log/Log.h"
#include "TKE/Conf/VBPlugin.h"
#include "TKE/Conf/VirtualBackgroundImpl.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <map>
#include <memory>
#include <system_error>

namespace TKE::Conf {

// With 8-byte pointers each of the first two planes takes 16 bytes: pointer at 0, stride at 8,
// padding up to 16. The stride of v sits at 40, so width lands at 42 and height at 44, and two
// bytes of padding complete the 48.
static_assert(sizeof(VirtualBackground::FrameRecord) == 48, "the plug-in's frame record is 48 bytes");
static_assert(offsetof(VirtualBackground::FrameRecord, u) == 16 && offsetof(VirtualBackground::FrameRecord, v) == 32 &&
                  offsetof(VirtualBackground::FrameRecord, width) == 42,
              "frame record layout");

namespace {

using InitFn = void* (*)(const char*);
using StopFn = void (*)(void*);
using DestroyFn = void (*)(void*);
using SetEffectFn = void (*)(void*, int32_t, const char*);

// Loaded libraries by the digest they were verified with; never unloaded.
std::mutex g_libraryLock;
std::map<std::string, void*> g_libraries;

// An owner other than this user or root counts as well, since an owner can change the mode. Thus
// 0755 owned by root gives false, 0775 gives true, and 0644 owned by another ordinary user gives
// true.
bool writableByOthers(const struct stat& st)
{
    return (st.st_mode & (S_IWGRP | S_IWOTH)) != 0 || (st.st_uid != geteuid() && st.st_uid != 0);
}

// Writes two lower-case digits for each byte, high half first, so 0x3f gives 3f. The result is
// compared as text, so the recorded digest has to use the same case.
std::string hex(const unsigned char* p, size_t n)
{
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < n; ++i) {
        out += digits[p[i] >> 4];
        out += digits[p[i] & 15];
    }
    return out;
}

// SHA-256 of what fd holds; empty on a read error.
std::string sha256Of(int fd)
{
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1) return {};
    unsigned char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) return {};
        if (n == 0) break;
        if (EVP_DigestUpdate(ctx.get(), buf, size_t(n)) != 1) return {};
    }
    unsigned char digest[32];
    unsigned int len = 0;
    if (EVP_DigestFinal_ex(ctx.get(), digest, &len) != 1 || len != 32) return {};
    return hex(digest, len);
}

// The verified library, loaded from the very file whose bytes were checked; null (logged) when
// the file, its folder or its bytes are not the verified ones.
void* loadLibrary(const void* self, const VBPlugin::Verified& plugin)
{
    LOG_INF("Lib name is %s", plugin.library.c_str());
    const std::string& path = plugin.library;
    const auto slash = path.rfind('/');
    auto refuse = [&](const char* why) {
        LOG_FLT("TKE::Conf::VirtualBackground[%p]::loadLibrary(), error while loading dll [%s], error %s", self,
                path.c_str(), why);
        return nullptr;
    };
    if (path.empty() || path[0] != '/' || slash == std::string::npos) return refuse("not an absolute path");
    struct stat dir {};
    // The folder is tested because whoever can write it could put another file under the same
    // name. For /a/b.so the slash is at 2, so /a is tested.
    if (::stat(path.substr(0, slash).c_str(), &dir) != 0 || !S_ISDIR(dir.st_mode) || writableByOthers(dir))
        return refuse("its folder is missing or writable by others");
    // O_NOFOLLOW makes open fail when the last part of the path is a symbolic link. From here on
    // the checks use the descriptor, so they describe the opened file and not whatever the path
    // names.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return refuse(std::strerror(errno));
    struct stat file {};
    if (::fstat(fd, &file) != 0 || !S_ISREG(file.st_mode) || writableByOthers(file)) {
        ::close(fd);
        return refuse("not a regular file or writable by others");
    }
    if (sha256Of(fd) != plugin.sha256) {
        ::close(fd);
        return refuse("its bytes are not the verified ones");
    }
    // Held across both lookup and dlopen, so two threads cannot each load the same digest. Equal
    // bytes under a second path give the handle already in the map.
    std::lock_guard<std::mutex> lock(g_libraryLock);
    auto it = g_libraries.find(plugin.sha256);
    if (it != g_libraries.end()) {
        ::close(fd);
        return it->second;
    }
    // The descriptor's file is the one just hashed, whatever the path names by now. It stays open
    // with the library (never unloaded), so no later load can reuse the name.
    const std::string byFd = "/proc/self/fd/" + std::to_string(fd);
    void* library = ::dlopen(byFd.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = ::dlerror();
        ::close(fd);
        return refuse(why ? why : "unknown");
    }
    g_libraries.emplace(plugin.sha256, library);
    return library;
}

} // namespace

VirtualBackground::Ptr VirtualBackground::create()
{
    return Ptr::adopt(new VirtualBackgroundImpl());
}

VirtualBackground::VirtualBackground()
{
    LOG_MA1("TKE::Conf::VirtualBackground[%p]::VirtualBackground()", static_cast<void*>(this));
}

VirtualBackground::~VirtualBackground()
{
    shutdown();
    LOG_MA1("TKE::Conf::VirtualBackground[%p]::~VirtualBackground()", static_cast<void*>(this));
}

void VirtualBackground::shutdown()
{
    // A user that never called destroy: the worker must not outlive the object, nor the instance.
    if (m_library && !(m_worker.joinable() && m_worker.get_id() == std::this_thread::get_id())) destroy();
    {
        std::lock_guard<std::mutex> lock(m_inputLock);
        m_running = false;
    }
    m_inputReady.notify_all();
    if (m_worker.joinable() && m_worker.get_id() != std::this_thread::get_id()) m_worker.join();
    // Still joinable here only on the worker itself, which cannot join itself; destroying a
    // joinable std::thread would end the process.
    if (m_worker.joinable()) m_worker.detach();
}

void* VirtualBackground::symbol(const char* name) const
{
    return m_library ? ::dlsym(m_library, name) : nullptr;
}

// An empty name or none gives 1, blur gives 2, and any other text gives 3 and is taken as an image
// path, without a look at the file.
int32_t VirtualBackground::effectKind(const std::string& name)
{
    if (name.empty() || name == "none") return None;
    if (name == "blur") return Blur;
    return Image;
}

// After a failure m_library and the instance may already be set, so the caller still calls
// destroy, as VideoPreview does, or leaves it to shutdown.
bool VirtualBackground::init()
{
    VBPlugin::Verified plugin;
    if (!VBPlugin::get(plugin)) return false;
    m_handle = nullptr;
    m_pluginDir = plugin.library.substr(0, plugin.library.rfind('/') + 1);
    m_modelPath = plugin.model;
    LOG_EVT("TKE:: loading virtual backgroud plugin [%s]", m_pluginDir.c_str());
    m_library = loadLibrary(this, plugin);
    LOG_DBG("TKE:: virtual background plugin instance is %p", m_library);
    if (!m_library) return false;

    void* initF = symbol("init");
    void* startF = symbol("start");
    void* stopF = symbol("stop");
    void* effectF = symbol("setEffect");
    void* processF = symbol("process");
    if (!initF || !startF || !stopF || !effectF || !processF) {
        LOG_FLT("TKE:: fail init virtual background API init %p, start %p, stop %p, setEffect %p, process %p", initF,
                startF, stopF, effectF, processF);
        return false;
    }
    m_handle = reinterpret_cast<InitFn>(initF)(m_modelPath.c_str());
    if (!m_handle) {
        LOG_FLT("TKE:: virtual background plugin init gave no instance");
        return false;
    }
    LOG_DBG("TKE:: virtual background plugin inited");
    // The instance exists before the thread starts, because run passes m_handle on without testing
    // it.
    try {
        m_worker = std::thread([this] { run(); });
    } catch (const std::system_error& e) {
        LOG_FLT("TKE:: virtual background worker not started: %s", e.what());
        return false;
    }
    return true;
}

void VirtualBackground::configure(int32_t effect, const std::string& imagePath)
{
    LOG_EVT("TKE::VirtualBackground::configure[%p], effect %i, image path %s", static_cast<void*>(this), effect,
            imagePath.c_str());
    if (!m_library) {
        LOG_PNC("TKE::VirtualBackground::configure[%p] lib handle is null", static_cast<void*>(this));
        return;
    }
    auto effectF = reinterpret_cast<SetEffectFn>(symbol("setEffect"));
    if (!effectF) {
        LOG_PNC("TKE::VirtualBackground::configure[%p] invalid shared lib exported funtion: setEffect_func %p",
                static_cast<void*>(this), reinterpret_cast<void*>(effectF));
        return;
    }
    // On the caller's thread, while the worker may be inside process: the plug-in allows that.
    if (m_handle) effectF(m_handle, effect, imagePath.c_str());
}

void VirtualBackground::destroy()
{
    LOG_INF("TKE::VirtualBackground::destroy[%p]", static_cast<void*>(this));
    {
        // Changed under the lock the worker waits with, so the change cannot fall between the
        // worker's test and its wait and leave it asleep.
        std::lock_guard<std::mutex> lock(m_inputLock);
        m_running = false;
    }
    m_inputReady.notify_all();
    if (!m_library) {
        LOG_PNC("TKE::VirtualBackground::destroy[%p] lib handle is null", static_cast<void*>(this));
        return;
    }
    // init may have failed before the worker started.
    if (m_worker.joinable() && m_worker.get_id() != std::this_thread::get_id()) m_worker.join();
    auto stopF = reinterpret_cast<StopFn>(symbol("stop"));
    auto destroyF = reinterpret_cast<DestroyFn>(symbol("destroy"));
    if (stopF) {
        if (m_handle) {
            stopF(m_handle);
            if (destroyF) destroyF(m_handle);
        }
        m_handle = nullptr;
    } else {
        LOG_PNC("TKE::VirtualBackground::destroy[%p] stop_func = nullptr", static_cast<void*>(this));
    }
    // Cleared last, since symbol needs it above; the handle itself stays in g_libraries. A second
    // destroy then ends at the null test.
    m_library = nullptr;
}

uint64_t VirtualBackground::processedFrames() const
{
    std::lock_guard<std::mutex> lock(m_inputLock);
    return m_processed;
}

} // namespace TKE::Conf
