#pragma once
// TKE::UI::SubscriptionList: the account's subscriptions for one user session: the main one
// (entry 0) and its widgets (personas and call flows). Loads them through the loaders, retries
// failed loads, reloads what the chat server reports as changed, applies the results of the
// subscription requests, and announces each changed subscription through onChanged.
// Reference-counted; every operation runs on the main window's UI thread.
#include "RefObj.h"
#include "TKE/REST/ReplyStatus.h"
#include "TKE/REST/SubscriptionInfo.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace TKE::UI {

class SubscriptionList : public RefObj {
public:
    using Ptr = RefObj::Ptr<SubscriptionList>;

    struct Entry {
        REST::SubscriptionInfo info;
        bool ready = false;
    };

    enum Flag : uint32_t { mainPending = 1, mainReload = 2, widgetsPending = 4, widgetsReload = 8 };

    SubscriptionList();
    ~SubscriptionList() override;

    // A subscription was added, changed or is about to be removed.
    virtual void onChanged(uint64_t /*id*/) {}

    // The session's start: the main entry, then (after the widgets delay) the widget list.
    void load(uint64_t mainId);
    // The session's stop: no load starts and no result is applied from now on.
    void clear();
    // The chat server announced a new version of a subscription (version 0: the UI's refresh).
    void updateSubscription(uint64_t id, uint64_t version);
    // The chat server removed a persona of the account.
    void onSubscriptionChanged(uint64_t id);

    int32_t findPos(uint64_t id) const;
    // -1 for an empty list or an empty text.
    int32_t findPosByMeetingUrl(std::string_view url) const;

    // Results of the subscription requests.
    void addCreated(const REST::SubscriptionInfo& record);
    void applyProfile(const REST::SubscriptionInfo& record);
    void applyCountryAndCell(const REST::SubscriptionInfo& record);
    void applyConfiguration(uint64_t id, const std::string& configuration);
    void remove(uint64_t id);

    // Results of the loaders.
    void onMainInfo(const REST::ErrorInfo* error, const REST::SubscriptionInfo* record);
    void onWidgets(const REST::ErrorInfo* error, const std::vector<REST::SubscriptionInfo>* widgets);
    void onWidgetInfo(uint64_t id, int32_t category, const REST::ErrorInfo* error,
                      const REST::SubscriptionInfo* record);

    uint64_t mainId() const noexcept { return m_mainId; }
    uint32_t flags() const noexcept { return m_flags; }
    size_t size() const noexcept { return m_entries.size(); }
    const Entry& at(size_t index) const { return *m_entries.at(index); }

    // After a saved profile was applied: the record as saved (names, bio, e-mail, avatar, user id).
    std::function<void(const REST::SubscriptionInfo& saved)> onProfileSaved;

    // Pause before a failed load runs again, and before the first widget-list load.
    uint32_t retryDelayMs = 60000;
    uint32_t widgetsDelayMs = 5000;

protected:
    // The loads and the delayed posts; the defaults use the loaders and the main UI queue.
    virtual void startMainLoad();
    virtual void startWidgetsLoad();
    virtual void startWidgetLoad(uint64_t id, int32_t category);
    virtual void postDelayed(uint32_t delayMs, std::function<void()> task);

private:
    void reloadMain();
    void reloadWidgets(bool delayed);
    void applyWidgets(const std::vector<REST::SubscriptionInfo>& records);
    void applyInfo(const REST::SubscriptionInfo& record);
    static bool merge(Entry& entry, const REST::SubscriptionInfo& record);
    // Takes the entry at index out, announces it, then deletes it.
    void removeAt(size_t index);
    Entry* find(uint64_t id);

    uint64_t m_mainId = 0;
    std::vector<std::unique_ptr<Entry>> m_entries;
    uint32_t m_flags = 0;
};

} // namespace TKE::UI
