/*
 * Builds and holds what one window's UI shares: the native function tables, the log, the
 * scheduler, the channel and the singles. The constructor only assembles them; start then brings
 * them to life in a fixed order. guard is the barrier that turns an escaping exception into a
 * panic line. The destructor releases the singles while the members they refer to still exist.
 */
#include "TKD/UiContext.h"

#include "TKD/ModelWiring.h"
#include "TKD/QtScheduler.h"
#include "TKD/TkdSystemClock.h"
#include "tkapp_host.h"

#include <algorithm>
#include <cstdio>
#include <dlfcn.h>

namespace TKD {

Resolver UiContext::processResolver()
{
    // Searches the symbols already loaded into the process; dlsym answers null for a name it does
    // not find.
    return [](const char* name) { return ::dlsym(RTLD_DEFAULT, name); };
}

QString UiContext::threadNameFor(int32_t windowId)
{
    return windowId == 1 ? QString("UX") : QString("DW %1").arg(windowId);
}

// The returned function keeps a reference to the table, which must therefore outlive it.
UiContext::HostSetting UiContext::settingsOf(const tkapp_HostTable& table)
{
    if (!table.setting) return nullptr;
    return [&table](const std::string& name) -> std::optional<std::string> {
        std::string value(256, '\0');
        // A negative length means no value; one above the buffer size is the length needed. For a
        // 300-byte value the first call answers 300 and the second gets a 300-byte buffer.
        int32_t length = table.setting(table.host, name.c_str(), value.data(), static_cast<int32_t>(value.size()));
        if (length < 0) return std::nullopt;
        if (static_cast<size_t>(length) > value.size()) {
            // Longer than the first guess: ask again with room for all of it.
            value.assign(static_cast<size_t>(length), '\0');
            const int32_t again = table.setting(table.host, name.c_str(), value.data(), length);
            if (again < 0) return std::nullopt;
            // The value may have changed between the calls: a second answer of 400 is cut to the
            // 300 bytes there is room for, and 250 shortens the text to 250.
            length = std::min(again, length);
        }
        value.resize(static_cast<size_t>(length));
        return value;
    };
}

QString UiContext::setting(const QString& name) const
{
    if (!m_hostSetting) return QString();
    const std::optional<std::string> value = m_hostSetting(name.toStdString());
    // A missing setting and a missing host both give a null QString, which also tests as empty.
    return value ? QString::fromStdString(*value) : QString();
}

// Without a scheduler from the caller a QtScheduler is made. Only that type gets the guard below,
// so tasks of another scheduler are not wrapped here.
UiContext::UiContext(int32_t windowId, Resolver resolver, std::unique_ptr<Scheduler> scheduler)
    : m_windowId(windowId),
      m_threadName(threadNameFor(windowId)),
      m_resolver(std::move(resolver)),
      m_scheduler(scheduler ? std::move(scheduler) : std::make_unique<QtScheduler>()),
      main(m_resolver),
      zaz(m_resolver),
      csb(m_resolver),
      rest(m_resolver),
      us(m_resolver),
      log(main),
      tkd(*this),
      callables(*this),
      gc(*this),
      channel(*this)
{
    // A timer's task is work of the window: what it throws ends the task, not the window.
    if (auto* qt = dynamic_cast<QtScheduler*>(m_scheduler.get()))
        qt->guard = [this](const std::function<void()>& task) { guard("Timer task", task); };
}

UiContext::~UiContext()
{
    TkdSystemClock::detach(*this);
    clearSingles();
}

void UiContext::clearSingles()
{
    // A single's destructor may reach another single: pop one at a time.
    while (!m_singles.empty()) {
        // Taken out of the list before it is destroyed, so a destructor that looks up another
        // single never meets a half-destroyed entry.
        std::unique_ptr<HolderBase> last = std::move(m_singles.back().second);
        m_singles.pop_back();
        last.reset();
    }
}

void UiContext::start()
{
    tkd.init(m_threadName);
    TkdSystemClock::attach(*this);
    // Must come before channel.init, which drains the queue and may already run model callbacks.
    wireModels(*this);
    channel.init(m_windowId);
}

void UiContext::enter()
{
    log.setThreadName(m_threadName);
}

void UiContext::guard(const char* what, const std::function<void()>& fn)
{
    // The UI's one line for an error nothing else handled; C++ exceptions carry no trace.
    try {
        fn();
    } catch (const std::exception& e) {
        panic(QString("[ZONE GUARD] Unhandled Ux exception: %1: %2 StackTrace=").arg(what, e.what()));
    } catch (...) {
        panic(QString("[ZONE GUARD] Unhandled Ux exception: %1 StackTrace=").arg(what));
    }
}

void UiContext::panic(const QString& text) noexcept
{
    try {
        // If logging itself throws, the text goes to stderr instead, since nothing may escape this
        // noexcept method.
        log.panic(text);
        return;
    } catch (...) {}
    std::fprintf(stderr, "PANIC [%s] %s\n", m_threadName.toUtf8().constData(), text.toUtf8().constData());
}

} // namespace TKD
