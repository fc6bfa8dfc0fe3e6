#pragma once
// TKE::AppConfig: the configuration document in memory as registered sections, written whole by
// a background save task when something changed. The constructor registers "identity",
// "hardware" and "notifications" and makes the object the process-wide configuration; the
// platform subclass registers its own sections after them and supplies the file operations.
// Thread: loadSection/saveSection from any thread; onSectionSaved, the delayed save and the
// listeners on the engine thread; save from the engine, main and save threads.
#include "RefObj.h"
#include "TKE/HardwareSection.h"
#include "TKE/IdentitySection.h"
#include "TKE/NotificationsSection.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace ASIO {
class EventLoop;
class Timer;
}
namespace JSON {
class Object;
}

namespace TKE {

namespace UI {
class AppCfgBridge;
}

class AppConfig {
public:
    static constexpr uint32_t kChanged = 1; // a section was stored since the last write started
    static constexpr uint32_t kWriting = 2; // a save task runs

    AppConfig();
    AppConfig(const AppConfig&) = delete;
    AppConfig& operator=(const AppConfig&) = delete;

    // load() on every registered section in order (caller holds the mutex: see loadDocument).
    virtual void loadAll(const JSON::Object& root);
    // save() of every registered section in order.
    virtual void saveAll(ConfigWriter& writer);
    // Clears the process-wide pointer and releases the listeners.
    virtual ~AppConfig();
    // The platform's file operations.
    virtual bool fileExists() = 0;
    // Reads and parses the file, calls loadDocument, then ensureDeviceId.
    virtual void load() = 0;
    // Writes text in the background and calls saveTaskCompleted when done, whatever the outcome.
    virtual void write(std::string text) = 0;
    // The configuration is loaded and has a device id; empty in the base.
    virtual void onReady(const std::string& deviceId, const std::string& subscriptionId);

    // The live configuration, or null.
    static AppConfig* instance() noexcept;

    // Copies the stored section of the same name into section and sets its loaded bit.
    void loadSection(ConfigSection& section);
    void reloadSection(ConfigSection& section) { loadSection(section); }
    // Copies section into the stored one, marks the change and, when the engine loop exists,
    // posts onSectionSaved there. delaySeconds 0 writes at once.
    void saveSection(const ConfigSection& section, uint32_t delaySeconds);
    // Starts a write when something changed and none runs.
    void save();
    // Blocks until no write is pending or running, at most waitRounds rounds of waitRoundTime.
    void waitForSave();
    // Called by the save task when its write ended.
    void saveTaskCompleted();

    // Engine thread only.
    void addListener(UI::AppCfgBridge* bridge);
    void removeListener(UI::AppCfgBridge* bridge);
    size_t listenerCount() const noexcept { return m_listeners.size(); }

    // Stores the media settings' five hardware values with delay 0.
    void storeHardwareSection();
    // Loads "hardware" and hands it to the media settings.
    void applyHardwareSection();

    // Generates a random version-4 UUID in lower-case 8-4-4-4-12 form.
    static std::string generateDeviceId();

    uint32_t flagWord() const;
    bool hasDelayedSave() const;

    // Loop of the configuration steps; null means the engine thread's (tests may inject one).
    ASIO::EventLoop* loop = nullptr;
    // Milliseconds per delay second of saveSection (tests shorten it).
    uint32_t delayUnitMs = 1000;
    // waitForSave: number and length of the rounds, and a hook called at the start of each round
    // outside the lock (tests drive the save task from it).
    uint32_t waitRounds = 10;
    std::chrono::milliseconds waitRoundTime{1000};
    std::function<void(uint32_t round)> onWaitRound;

protected:
    // Adds a section (not owned) after the registered ones; before load only.
    void registerSection(ConfigSection* section);
    // loadAll under the mutex.
    void loadDocument(const JSON::Object& root);
    // Makes sure the identity has a device id (stored with delay 0), then onReady.
    void ensureDeviceId();
    // Called under the mutex right after save() generated the text it will hand to write(); the
    // subclass may generate other forms with generateText(). Empty in the base.
    virtual void onTextGenerated(const std::string& /*text*/) {}
    // The whole document from the stored sections; only under the mutex.
    std::string generateText();

    // Sets the changed bit so the next save writes the file (caller holds the mutex).
    void markChangedLocked() noexcept { m_flags |= kChanged; }
    IdentitySection& storedIdentity() noexcept { return m_identity; }
    std::mutex& mutex() noexcept { return m_mutex; }

private:
    ConfigSection* find(const ConfigSection& section) const noexcept;
    ASIO::EventLoop* stepLoop() const noexcept;
    void onSectionSaved(const char* name, uint32_t nameLength, uint32_t delaySeconds);
    void cancelDelayedSave();

    std::vector<ConfigSection*> m_sections;
    uint32_t m_flags = 0;
    mutable std::mutex m_mutex;
    std::condition_variable m_idle;
    std::vector<UI::AppCfgBridge*> m_listeners; // each holds a reference
    RefObj::Ptr<ASIO::Timer> m_delayedSave;     // under m_mutex
    IdentitySection m_identity;
    HardwareSection m_hardware;
    NotificationsSection m_notifications;
};

} // namespace TKE
