#pragma once
// TKD::TkdUpdateService: follows the program's self-update: checks for a new version every 4 hours
// (first at 5 minutes), polls the native check every 50 ms until it answers, compares versions and
// decides when to remind the user. A change notifier for the update dialog. One per UI context.
// Thread: its UI thread.
#include "TKD/Scheduler.h"
#include "TKD/TkdListener.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

namespace TKD {

class UiContext;

class TkdUpdateService {
public:
    static constexpr int kTickMs = 60'000;
    static constexpr int kPollMs = 50;
    static constexpr int64_t kCheckEveryMs = 14'400'000;
    static constexpr int64_t kMinCheckGapMs = 300'000;
    static constexpr int64_t kRemindLaterMs = 86'400'000;

    explicit TkdUpdateService(UiContext& ctx);
    ~TkdUpdateService();
    static TkdUpdateService& instance(UiContext& ctx) { return ctxSingle(ctx); }

    void checkUpdates();
    bool isHaveUpdate() const { return !m_newVersion.isEmpty(); }
    bool isHaveUpdateUp();
    QString currentVersion();
    QString newVersion() const { return m_newVersion; }
    void startUpdate();
    bool isUpdating();
    bool isUpdatingStable();
    int32_t updateProgress();
    void onUpdateLater();

    // The update dialog's reminder: called with true when the user should be asked.
    void setReminderHook(std::function<void(bool)> hook) { m_reminder = std::move(hook); }
    bool hasReminderHook() const { return static_cast<bool>(m_reminder); }
    TkdListenerPtr addListener(std::function<void()> fn) { return m_listeners.create(std::move(fn)); }
    void removeListener(const TkdListenerPtr& l) { m_listeners.remove(l); }

private:
    static TkdUpdateService& ctxSingle(UiContext& ctx);
    void tick();
    void poll();
    bool mayRemind() const;

    UiContext& m_ctx;
    QString m_newVersion;
    Scheduler::Id m_tick = 0;
    Scheduler::Id m_poll = 0;
    int64_t m_lastCheck = -14'100'000;
    int64_t m_remindAfter = 0;
    std::function<void(bool)> m_reminder;
    TkdListeners m_listeners;
};

} // namespace TKD
