/*
 * Keeps the stored sections, copies them in and out for callers and turns changes into
 * whole-document writes. saveSection() stores a copy, sets kChanged and posts onSectionSaved(),
 * which tells the listeners and then saves at once or arms one shared timer. save() swaps kChanged
 * for kWriting, builds the text under the mutex and hands it to write(); saveTaskCompleted()
 * clears kWriting and calls save() again for changes made meanwhile. The listener list has no lock
 * and belongs to the engine thread.
 */
#include "TKE/AppConfig.h"

#include "ASIO/EventLoop.h"
#include "ASIO/Timer.h"
#include "Log/Log.h"
#include "TKE/AppHooks.h"
#include "TKE/Application.h"
#include "TKE/EngineThread.h"
#include "TKE/UI/AppCfgBridge.h"

#include "Exception.h"

#include <sys/random.h>

#include <cerrno>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>

namespace TKE {

namespace {
std::atomic<AppConfig*> g_config{nullptr};
constexpr size_t kTextReserve = 16399;
}

AppConfig::AppConfig()
{
    registerSection(&m_identity);
    registerSection(&m_hardware);
    registerSection(&m_notifications);
    g_config.store(this, std::memory_order_release);
}

AppConfig::~AppConfig()
{
    AppConfig* self = this;
    // Clears the pointer only if it still names this object, so a configuration that has replaced
    // it stays published.
    g_config.compare_exchange_strong(self, nullptr, std::memory_order_acq_rel);
    if (m_delayedSave) {
        // The engine loop has ended by now, so no expiry can run.
        m_delayedSave->stop();
        m_delayedSave = nullptr;
    }
    for (UI::AppCfgBridge* bridge : m_listeners) bridge->release();
    m_listeners.clear();
}

AppConfig* AppConfig::instance() noexcept
{
    return g_config.load(std::memory_order_acquire);
}

void AppConfig::onReady(const std::string&, const std::string&) {}

void AppConfig::registerSection(ConfigSection* section)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_sections.push_back(section);
}

void AppConfig::loadAll(const JSON::Object& root)
{
    for (ConfigSection* section : m_sections) section->load(root);
}

void AppConfig::saveAll(ConfigWriter& writer)
{
    for (ConfigSection* section : m_sections) section->save(writer);
}

void AppConfig::loadDocument(const JSON::Object& root)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    loadAll(root);
}

// Runs without the mutex, which relies on sections being registered before load only, so that the
// list no longer changes.
ConfigSection* AppConfig::find(const ConfigSection& section) const noexcept
{
    for (ConfigSection* s : m_sections) {
        if (s->sameName(section)) return s;
    }
    return nullptr;
}

ASIO::EventLoop* AppConfig::stepLoop() const noexcept
{
    if (loop) return loop;
    return EngineThread::instance();
}

void AppConfig::loadSection(ConfigSection& section)
{
    ConfigSection* stored = find(section);
    if (!stored) {
        Utils::StrSlice n = section.name();
        LOG_PNC("TKE:: config section [%.*s] not found for load", n.len, n.ptr);
    } else {
        std::lock_guard<std::mutex> lock(m_mutex);
        section.copyFrom(*stored);
    }
    // Set even when no stored section matched: the caller's section then keeps its own values but
    // still counts as loaded.
    section.setLoaded(true);
}

void AppConfig::saveSection(const ConfigSection& section, uint32_t delaySeconds)
{
    ConfigSection* stored = find(section);
    if (!stored) {
        Utils::StrSlice n = section.name();
        LOG_PNC("TKE:: config section [%.*s] not found for save", n.len, n.ptr);
        return;
    }
    {
        // Copy and flag change under one lock, so a save running at the same time can't clear
        // kChanged without having written this copy.
        std::lock_guard<std::mutex> lock(m_mutex);
        stored->copyFrom(section);
        m_flags |= kChanged;
    }
    ASIO::EventLoop* l = stepLoop();
    if (!l) return; // marked only: the next save writes it
    // Taken from the stored section, not the caller's, which may be gone when the step runs: only
    // the pointer and length travel with it.
    Utils::StrSlice n = stored->name();
    l->post([this, name = n.ptr, len = static_cast<uint32_t>(n.len), delaySeconds] {
        onSectionSaved(name, len, delaySeconds);
    });
}

void AppConfig::onSectionSaved(const char* name, uint32_t nameLength, uint32_t delaySeconds)
{
    if (!Application::isRunning()) return;
    for (UI::AppCfgBridge* bridge : m_listeners) {
        const UIQueue::Ptr& queue = bridge->queue();
        if (!queue) continue;
        // This reference keeps the bridge alive until the UI step has run, even if
        // removeListener() drops it in between.
        UI::AppCfgBridge::Ptr ref(bridge);
        queue->post([ref, name, nameLength] {
            ref->onSectionChanged(Utils::StrSlice(name, static_cast<int32_t>(nameLength)));
        });
    }
    if (delaySeconds == 0) {
        save();
        return;
    }
    ASIO::EventLoop* l = stepLoop();
    std::lock_guard<std::mutex> lock(m_mutex);
    // The first timer sets the time: with 30 seconds armed, a later request for 5 still waits for
    // the first one to expire.
    if (m_delayedSave || !l) return; // the armed timer's save writes this change too
    auto timer = makeRef<ASIO::Timer>(l->ioContext());
    ASIO::Timer* raw = timer.get();
    m_delayedSave = timer;
    raw->start(delaySeconds * delayUnitMs, [this, raw] {
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            // raw is only compared here. A mismatch means that save() has taken this timer out,
            // and perhaps that a newer one is armed.
            if (m_delayedSave.get() != raw) return; // cancelled by a save meanwhile
        }
        if (Application::isRunning()) save();
    });
}

void AppConfig::cancelDelayedSave()
{
    RefObj::Ptr<ASIO::Timer> timer;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Once the pointer is taken out, an expiry that runs before the posted stop() finds a
        // mismatch and returns without saving.
        timer = std::move(m_delayedSave);
        m_delayedSave = nullptr;
    }
    if (!timer) return;
    // The timer belongs to the engine loop: stop it there.
    if (ASIO::EventLoop* l = stepLoop())
        l->post([timer] { timer->stop(); });
    else
        timer->stop();
}

std::string AppConfig::generateText()
{
    std::string text;
    text.reserve(kTextReserve);
    text.append("{\r\n");
    ConfigWriter writer(text);
    saveAll(writer);
    writer.closeDocument();
    return text;
}

void AppConfig::save()
{
    // Must come before the lock below, because it takes the same non-recursive mutex. Dropping the
    // timer loses nothing: kChanged stays set until a write picks the change up.
    cancelDelayedSave();
    std::string text;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // kChanged is left as it is, so saveTaskCompleted() starts the next write when this one
        // ends.
        if (m_flags & kWriting) {
            lock.unlock();
            LOG_WRN("TKE:: AppConfig already have save task");
            return;
        }
        if (!(m_flags & kChanged)) {
            lock.unlock();
            m_idle.notify_all();
            LOG_WRN("TKE:: AppConfig is unchanged");
            return;
        }
        // Cleared under the same lock that covers generateText(): a section stored after the
        // unlock sets it again and so gets another write.
        m_flags &= ~kChanged;
        m_flags |= kWriting;
        text = generateText();
        onTextGenerated(text);
    }
    LOG_EVT("TKE:: start config save task");
    // Called without the mutex, since the end of the write leads to saveTaskCompleted(), which
    // locks it.
    write(std::move(text));
}

void AppConfig::saveTaskCompleted()
{
    LOG_EVT("TKE:: config save task completed");
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_flags &= ~kWriting;
    }
    // With kChanged set this starts the next write; otherwise it finds nothing to do and only
    // wakes the waiters.
    save();
    m_idle.notify_all();
}

void AppConfig::waitForSave()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // kChanged counts as busy too, so a change that nobody saves uses up all the rounds. With the
    // default 10 rounds of 1000 ms the wait gives up after about ten seconds.
    auto busy = [this] { return (m_flags & (kChanged | kWriting)) != 0; };
    uint32_t round = 0;
    while (busy()) {
        if (round == waitRounds) {
            lock.unlock();
            LOG_FLT("TKE:: save config task is too slow, ignore it ...");
            return;
        }
        ++round;
        lock.unlock();
        LOG_WRN("TKE:: wait for save config task ...");
        if (onWaitRound) onWaitRound(round);
        lock.lock();
        // The predicate is tested before sleeping, so a write that ended while the lock was
        // released above isn't missed.
        m_idle.wait_for(lock, waitRoundTime, [&] { return !busy(); });
    }
}

uint32_t AppConfig::flagWord() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_flags;
}

bool AppConfig::hasDelayedSave() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<bool>(m_delayedSave);
}

void AppConfig::addListener(UI::AppCfgBridge* bridge)
{
    if (!bridge) return;
    bridge->addRef();
    m_listeners.push_back(bridge);
}

void AppConfig::removeListener(UI::AppCfgBridge* bridge)
{
    // The last listener fills the gap, so the order isn't kept. A bridge added twice loses one
    // entry and one reference per call.
    auto it = std::find(m_listeners.begin(), m_listeners.end(), bridge);
    if (it == m_listeners.end()) return;
    *it = m_listeners.back();
    m_listeners.pop_back();
    bridge->release();
}

void AppConfig::storeHardwareSection()
{
    Hooks::MediaSettings* media = Hooks::MediaSettings::instance();
    if (!media) return;
    HardwareSection hardware;
    media->current(hardware);
    saveSection(hardware, 0);
}

void AppConfig::applyHardwareSection()
{
    HardwareSection hardware;
    loadSection(hardware);
    if (Hooks::MediaSettings* media = Hooks::MediaSettings::instance()) media->apply(hardware);
}

std::string AppConfig::generateDeviceId()
{
    uint8_t b[16];
    size_t got = 0;
    while (got < sizeof(b)) {
        // getrandom() can return fewer bytes than asked for or be interrupted by a signal, so the
        // loop asks for the rest until all 16 are there.
        ssize_t n = getrandom(b + got, sizeof(b) - got, 0);
        if (n > 0)
            got += static_cast<size_t>(n);
        else if (errno != EINTR)
            throwException("TKE:: no system random source");
    }
    // The top bits of two bytes mark the UUID version and variant: 0xA7 in b[6] becomes 0x47, and
    // 0xFF in b[8] becomes 0xBF.
    b[6] = static_cast<uint8_t>((b[6] & 0x0F) | 0x40);
    b[8] = static_cast<uint8_t>((b[8] & 0x3F) | 0x80);
    char out[37];
    std::snprintf(out, sizeof(out), "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", b[0], b[1],
                  b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
    return std::string(out, 36);
}

void AppConfig::ensureDeviceId()
{
    IdentitySection identity;
    loadSection(identity);
    if (!identity.device_id.empty()) {
        LOG_DBG("Use loaded device id [%s]", identity.device_id.c_str());
        onReady(identity.device_id, identity.subscription_id);
        return;
    }
    identity.device_id = generateDeviceId();
    LOG_DBG("Generate new device id [%s]", identity.device_id.c_str());
    // Stored before onReady(), so code called from there already finds the new id in the
    // configuration.
    saveSection(identity, 0);
    onReady(identity.device_id, identity.subscription_id);
}

} // namespace TKE
