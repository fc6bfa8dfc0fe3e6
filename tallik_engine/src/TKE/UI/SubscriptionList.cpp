#include "TKE/UI/SubscriptionList.h"

#include "Log/Log.h"
#include "TKE/Application.h"
#include "TKE/REST/Request.h"
#include "TKE/REST/SubscriptionLoader.h"
#include "TKE/REST/WidgetsLoader.h"
#include "TKE/UIQueue.h"

#include <algorithm>
#include <utility>

namespace TKE::UI {

namespace {
// The service's retcode for a subscription it does not know.
constexpr int32_t kSubscriptionNotFound = 1;
} // namespace

using REST::ErrorInfo;
using REST::SubscriptionInfo;

SubscriptionList::SubscriptionList()
{
    LOG_MA1("TKE::UI::SubscriptionList[%p]::SubscriptionList()", static_cast<void*>(this));
}

SubscriptionList::~SubscriptionList()
{
    LOG_MA1("TKE::UI::SubscriptionList[%p]::~SubscriptionList()", static_cast<void*>(this));
}

// ---- loads ----

void SubscriptionList::startMainLoad()
{
    Ptr self(this);
    auto loader = makeRef<REST::SubscriptionLoader>([self](const ErrorInfo* error, const SubscriptionInfo* record) {
        self->onMainInfo(error, record);
    });
    loader->load(0, SubscriptionInfo::Persona);
}

void SubscriptionList::startWidgetsLoad()
{
    Ptr self(this);
    auto loader =
        makeRef<REST::WidgetsLoader>([self](const ErrorInfo* error, const std::vector<SubscriptionInfo>* widgets) {
            self->onWidgets(error, widgets);
        });
    loader->load();
}

void SubscriptionList::startWidgetLoad(uint64_t id, int32_t category)
{
    Ptr self(this);
    auto loader =
        makeRef<REST::SubscriptionLoader>([self, id, category](const ErrorInfo* error, const SubscriptionInfo* record) {
            self->onWidgetInfo(id, category, error, record);
        });
    loader->load(id, category);
}

void SubscriptionList::postDelayed(uint32_t delayMs, std::function<void()> task)
{
    UIQueue* queue = REST::Environment::get().mainQueue;
    UIQueue::postDelayed(UIQueue::Ptr(queue ? queue : Application::mainQueue()), delayMs, std::move(task));
}

// ---- lifecycle ----

void SubscriptionList::load(uint64_t mainId)
{
    m_mainId = mainId;
    auto entry = std::make_unique<Entry>();
    entry->info.id = mainId;
    entry->info.category = SubscriptionInfo::Persona;
    m_entries.push_back(std::move(entry));
    m_flags |= widgetsReload;
    reloadWidgets(true);
}

void SubscriptionList::clear()
{
    m_mainId = 0;
}

void SubscriptionList::reloadMain()
{
    if (!(m_flags & mainReload) || m_mainId == 0) return;
    if (m_flags & mainPending) {
        LOG_DBG("TKE::SubscriptionList main subscription need updata, but already have pending request");
        return;
    }
    LOG_EVT("TKE::SubscriptionList reload main subscription %llu info ...", static_cast<unsigned long long>(m_mainId));
    m_flags &= ~mainReload;
    m_flags |= mainPending;
    startMainLoad();
}

void SubscriptionList::onMainInfo(const ErrorInfo* error, const SubscriptionInfo* record)
{
    if (m_mainId == 0) return;
    if (!error && record && record->id == m_mainId) {
        LOG_EVT("TKE::SubscriptionList receive main subscription info");
        applyInfo(*record);
        m_flags &= ~mainPending;
        reloadMain();
        return;
    }
    LOG_FLT("TKE::SubscriptionList failed load main subscription info, retry in 1 minute");
    Ptr self(this);
    postDelayed(retryDelayMs, [self] {
        if (self->m_mainId != 0) self->startMainLoad();
    });
}

void SubscriptionList::reloadWidgets(bool delayed)
{
    if (m_mainId == 0) return;
    if (m_flags & widgetsReload) {
        if (m_flags & widgetsPending) {
            LOG_DBG("TKE::SubscriptionList widgets need reload, but already have pending request");
            return;
        }
        LOG_EVT("TKE::SubscriptionList reload widgets ...");
        m_flags &= ~widgetsReload;
        m_flags |= widgetsPending;
        if (delayed) {
            Ptr self(this);
            postDelayed(widgetsDelayMs, [self] {
                if (self->m_mainId != 0) self->startWidgetsLoad();
            });
        } else {
            startWidgetsLoad();
        }
        return;
    }
    if (m_flags & widgetsPending) return;
    for (size_t i = 1; i < m_entries.size(); ++i) {
        Entry& e = *m_entries[i];
        if (e.ready) continue;
        LOG_EVT("TKE::SubscriptionList reload widget %llu info ...", static_cast<unsigned long long>(e.info.id));
        m_flags |= widgetsPending;
        startWidgetLoad(e.info.id, e.info.category);
        return;
    }
    LOG_DBG("TKE::SubscriptionList all widgets is ready");
}

void SubscriptionList::onWidgets(const ErrorInfo* error, const std::vector<SubscriptionInfo>* widgets)
{
    if (m_mainId == 0) return;
    if (error || !widgets) {
        LOG_FLT("TKE::SubscriptionList failed load widgets, retry in 1 minute");
        Ptr self(this);
        postDelayed(retryDelayMs, [self] {
            if (self->m_mainId != 0) self->startWidgetsLoad();
        });
        return;
    }
    LOG_EVT("TKE::SubscriptionList receive %u widgets", static_cast<uint32_t>(widgets->size()));
    applyWidgets(*widgets);
    m_flags &= ~widgetsPending;
    reloadWidgets(false);
}

void SubscriptionList::onWidgetInfo(uint64_t id, int32_t category, const ErrorInfo* error,
                                    const SubscriptionInfo* record)
{
    if (m_mainId == 0) return;
    if (!error && record) {
        applyInfo(*record);
    } else if (error && error->type == REST::ServiceRefused && error->code == kSubscriptionNotFound) {
        LOG_WRN("TKE::SubscriptionList subscription %llu not found, reload widgets",
                static_cast<unsigned long long>(id));
        m_flags |= widgetsReload;
    } else {
        LOG_FLT("TKE::SubscriptionList failed load widget info, retry in 1 minute");
        Ptr self(this);
        postDelayed(retryDelayMs, [self, id, category] {
            if (self->m_mainId != 0) self->startWidgetLoad(id, category);
        });
        return;
    }
    m_flags &= ~widgetsPending;
    reloadWidgets(false);
}

// ---- merging ----

void SubscriptionList::applyWidgets(const std::vector<SubscriptionInfo>& records)
{
    std::vector<uint64_t> stale;
    for (size_t i = 1; i < m_entries.size(); ++i) stale.push_back(m_entries[i]->info.id);
    for (const SubscriptionInfo& r : records) {
        if (r.id == 0 || r.id == m_mainId) {
            LOG_PNC("TKE::SubscriptionList bad widget id %llu for account %llu", static_cast<unsigned long long>(r.id),
                    static_cast<unsigned long long>(m_mainId));
            continue;
        }
        applyInfo(r);
        auto it = std::find(stale.begin(), stale.end(), r.id);
        if (it != stale.end()) {
            *it = stale.back();
            stale.pop_back();
        }
    }
    for (uint64_t id : stale) {
        int32_t pos = findPos(id);
        if (pos <= 0) {
            LOG_WRN("Subscription %llu not found (%i) or main", static_cast<unsigned long long>(id), pos);
            continue;
        }
        removeAt(size_t(pos));
    }
}

void SubscriptionList::applyInfo(const SubscriptionInfo& record)
{
    if (Entry* e = find(record.id)) {
        if (merge(*e, record)) {
            LOG_EVT("TKE:: subscription %llu changed", static_cast<unsigned long long>(record.id));
            onChanged(record.id);
        } else {
            LOG_DBG("TKE:: subscription %llu unchanged", static_cast<unsigned long long>(record.id));
        }
        return;
    }
    auto entry = std::make_unique<Entry>();
    entry->info.id = record.id;
    merge(*entry, record);
    m_entries.push_back(std::move(entry));
    LOG_EVT("TKE:: subscription %llu added", static_cast<unsigned long long>(record.id));
    onChanged(record.id);
}

bool SubscriptionList::merge(Entry& entry, const SubscriptionInfo& record)
{
    bool changed = false;
    if (!entry.info.sameAs(record)) {
        entry.info = record;
        entry.info.configurationStart = 0;
        changed = true;
    }
    if (!entry.ready) {
        entry.ready = true;
        changed = true;
    }
    return changed;
}

void SubscriptionList::removeAt(size_t index)
{
    std::unique_ptr<Entry> entry = std::move(m_entries[index]);
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(index));
    onChanged(entry->info.id);
}

// ---- announcements ----

void SubscriptionList::updateSubscription(uint64_t id, uint64_t version)
{
    LOG_EVT("TKE::SubscriptionList update subscription %llu version to %llu", static_cast<unsigned long long>(id),
            static_cast<unsigned long long>(version));
    if (m_mainId == 0) return;
    if (id == m_mainId) {
        m_flags |= mainReload;
        reloadMain();
        return;
    }
    int32_t pos = findPos(id);
    if (pos >= 1) {
        m_entries[size_t(pos)]->ready = false;
        reloadWidgets(false);
        return;
    }
    m_flags |= widgetsReload;
    reloadWidgets(false);
}

void SubscriptionList::onSubscriptionChanged(uint64_t id)
{
    if (findPos(id) < 0) return;
    m_flags |= widgetsReload;
    reloadWidgets(false);
}

// ---- lookups ----

SubscriptionList::Entry* SubscriptionList::find(uint64_t id)
{
    int32_t pos = findPos(id);
    return pos < 0 ? nullptr : m_entries[size_t(pos)].get();
}

int32_t SubscriptionList::findPos(uint64_t id) const
{
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i]->info.id == id) return static_cast<int32_t>(i);
    }
    return -1;
}

int32_t SubscriptionList::findPosByMeetingUrl(std::string_view url) const
{
    if (m_entries.empty() || url.empty()) return -1;
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i]->info.meetingUrl == url) return static_cast<int32_t>(i);
    }
    return -1;
}

// ---- request results ----

void SubscriptionList::addCreated(const SubscriptionInfo& record)
{
    if (findPos(record.id) < 0) applyInfo(record);
}

void SubscriptionList::applyProfile(const SubscriptionInfo& record)
{
    Entry* e = find(record.id);
    if (!e) {
        LOG_PNC("TKE:: updated subscription %llu not found in list", static_cast<unsigned long long>(record.id));
        return;
    }
    if (e->info.copyProfile(record)) onChanged(record.id);
    if (onProfileSaved) onProfileSaved(e->info);
    // A load of the main subscription in flight may have been answered before this change reached
    // the service: it is loaded again once that answer is in.
    if (record.id == m_mainId && (m_flags & mainPending)) m_flags |= mainReload;
}

void SubscriptionList::applyCountryAndCell(const SubscriptionInfo& record)
{
    Entry* e = find(record.id);
    if (!e) {
        LOG_PNC("TKE:: updated subscription %llu not found in list", static_cast<unsigned long long>(record.id));
        return;
    }
    bool changed = false;
    if (!record.countryId.empty()) {
        e->info.countryId = record.countryId;
        changed = true;
    }
    const REST::NumberInfo& cell = record.cellPhone;
    if (!cell.internationalFormat.empty() || !cell.inCountryFormat.empty() || !cell.countryCode.empty() ||
        !cell.name.empty()) {
        e->info.cellPhone = cell;
        changed = true;
    }
    if (changed) onChanged(record.id);
}

void SubscriptionList::applyConfiguration(uint64_t id, const std::string& configuration)
{
    Entry* e = find(id);
    if (!e) {
        LOG_PNC("TKE:: updated configuration for subscription %llu not found in list",
                static_cast<unsigned long long>(id));
        return;
    }
    if (e->info.configuration != configuration) {
        e->info.configuration = configuration;
        onChanged(id);
    }
}

void SubscriptionList::remove(uint64_t id)
{
    int32_t pos = findPos(id);
    if (pos < 1) {
        LOG_WRN("Subscription %llu not found (%i) or main", static_cast<unsigned long long>(id), pos);
        return;
    }
    removeAt(size_t(pos));
}

} // namespace TKE::UI
