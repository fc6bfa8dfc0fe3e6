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
#include <string>

namespace TKD {

class UiContext {
public:
    // Sends a method without arguments on the window's channel to the shell.
    using HostSender = std::function<void(const std::string& method)>;

    // The executable's exports, found with dlsym(RTLD_DEFAULT, name).
    static Resolver processResolver();
    // "UX" for the main window, "DW <id>" for the others.
    static QString threadNameFor(int32_t windowId);

    // Without a scheduler, timers run on QTimer.
    explicit UiContext(int32_t windowId, Resolver resolver = processResolver(),
                       std::unique_ptr<Scheduler> scheduler = nullptr);
    UiContext(const UiContext&) = delete;
    UiContext& operator=(const UiContext&) = delete;

    // Facade and window channel up, in that order.
    void start();
    // Names the GUI thread in the native log for this instance; each entry calls it first.
    void enter();
    // Runs fn; whatever it throws becomes a panic line naming what.
    void guard(const char* what, const std::function<void()>& fn);
    // A panic line through the native log, or stderr when even that fails.
    void panic(const QString& text) noexcept;

    void setHostSender(HostSender s) { m_hostSender = std::move(s); }
    void sendToHost(const std::string& method)
    {
        if (m_hostSender) m_hostSender(method);
    }

    int32_t windowId() const { return m_windowId; }
    const QString& threadName() const { return m_threadName; }
    Scheduler& scheduler() { return *m_scheduler; }

private:
    int32_t m_windowId;
    QString m_threadName;
    Resolver m_resolver;
    HostSender m_hostSender;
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
};

} // namespace TKD
