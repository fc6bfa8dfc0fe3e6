#pragma once
// TKD::UiContext: everything one window's UI instance holds: the bindings with their resolver,
// the facade, the log, the callback closures, the keep-alive collector and the window channel.
// There is no other mutable state in the module, so several windows' instances live side by side
// in one process. Thread: the GUI thread only.
#include "TKD/Callables.h"
#include "TKD/Scheduler.h"
#include "TKD/Slot.h"
#include "TKD/Tkd.h"
#include "TKD/TkdGC.h"
#include "TKD/TkdLog.h"
#include "TKD/TkdWindowChannel.h"
#include "ffi_generated_csb.h"
#include "ffi_generated_main.h"
#include "ffi_generated_rest.h"
#include "ffi_generated_us.h"
#include "ffi_generated_zaz.h"

#include <QString>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

struct tkapp_HostTable;

namespace TKD {

class UiContext {
public:
    // Sends a method without arguments on the window's channel to the shell.
    using HostSender = std::function<void(const std::string& method)>;
    // The executable's setting text of a name, nullopt when it has none.
    using HostSetting = std::function<std::optional<std::string>(const std::string& name)>;

    // The executable's exports, found with dlsym(RTLD_DEFAULT, name).
    static Resolver processResolver();
    // "UX" for the main window, "DW <id>" for the others.
    static QString threadNameFor(int32_t windowId);
    // The settings of a host table (none when it offers no setting function). The table must
    // outlive the answer.
    static HostSetting settingsOf(const tkapp_HostTable& table);

    // Without a scheduler, timers run on QTimer.
    explicit UiContext(int32_t windowId, Resolver resolver = processResolver(),
                       std::unique_ptr<Scheduler> scheduler = nullptr);
    UiContext(const UiContext&) = delete;
    UiContext& operator=(const UiContext&) = delete;

    // Facade up, the models' hook tables wired, then the window channel.
    void start();
    // Names the GUI thread in the native log for this instance; each entry calls it first.
    void enter();
    // Runs fn; whatever it throws becomes the "[ZONE GUARD] Unhandled Ux exception: <what>: <text>
    // StackTrace=" panic line, and the window goes on.
    void guard(const char* what, const std::function<void()>& fn);
    // A panic line through the native log, or stderr when even that fails.
    void panic(const QString& text) noexcept;

    void setHostSender(HostSender s) { m_hostSender = std::move(s); }
    void sendToHost(const std::string& method)
    {
        if (m_hostSender) m_hostSender(method);
    }
    void setHostSetting(HostSetting s) { m_hostSetting = std::move(s); }
    // The executable's setting text of name ("TK_WEB_SITE_URL", link host prefixes, hosts and
    // keys); empty when the host has none.
    QString setting(const QString& name) const;

    // The context's one T (T(UiContext&)), made on first use. The models keep their per-window
    // state here: instance lists, listener sets, singletons, caches. Destroyed in reverse order
    // of making, before the bindings and the log.
    template <class T>
    T& single()
    {
        const std::type_index key(typeid(T));
        for (auto& s : m_singles)
            if (s.first == key) return static_cast<Holder<T>&>(*s.second).value;
        auto holder = std::make_unique<Holder<T>>(*this);
        T& value = holder->value;
        m_singles.emplace_back(key, std::move(holder));
        return value;
    }
    // The context's T when made already, else null.
    template <class T>
    T* findSingle()
    {
        const std::type_index key(typeid(T));
        for (auto& s : m_singles)
            if (s.first == key) return &static_cast<Holder<T>&>(*s.second).value;
        return nullptr;
    }
    // Ends every single (newest first); the context stays usable.
    void clearSingles();

    int32_t windowId() const { return m_windowId; }
    const QString& threadName() const { return m_threadName; }
    Scheduler& scheduler() { return *m_scheduler; }

    ~UiContext();

private:
    struct HolderBase {
        virtual ~HolderBase() = default;
    };
    template <class T>
    struct Holder final : HolderBase {
        explicit Holder(UiContext& ctx) : value(ctx) {}
        T value;
    };

    int32_t m_windowId;
    QString m_threadName;
    Resolver m_resolver;
    HostSender m_hostSender;
    HostSetting m_hostSetting;
    std::unique_ptr<Scheduler> m_scheduler;

public:
    TkdFfiMain main;
    TkdFfiZaz zaz;
    TkdFfiCsb csb;
    TkdFfiREST rest;
    TkdFfiUs us;
    TkdLog log;
    Tkd tkd;
    Callables callables;
    TkdGC gc;
    TkdWindowChannel channel;

private:
    // Last member: gone before everything above.
    std::vector<std::pair<std::type_index, std::unique_ptr<HolderBase>>> m_singles;
};

} // namespace TKD
