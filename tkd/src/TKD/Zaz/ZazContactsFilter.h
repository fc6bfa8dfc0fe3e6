#pragma once
// TKD::Zaz::ZazContactsFilter: the model over one native contacts filter, a filtered and ordered
// view of one source of a contacts list, narrowed by a mode and a search text. Its owner calls
// destroy; after that it is the empty filter. Thread: its UI thread only.
#include "TKD/FFIInstances.h"
#include "TKD/Zaz/ZazAContactsList.h"
#include "tkd_api.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace TKD::Zaz {

class ZazContact;

class ZazContactsFilter : public ZazAContactsList {
public:
    tkd_zaz_cnf* handle() const { return m_handle; }

    // Modes of setFilter.
    enum Mode : uint32_t {
        kEvery = 1,
        kAddressBook = 2,
        kWithUser = 3,
        kFavorites = 4,
        kNumberMatch = 5,
        kWithoutServiceUser = 6,
    };

    ZazContactsFilter(UiContext& ctx, tkd_zaz_cnf* handle) : ZazAContactsList(ctx), m_handle(handle) {}
    ~ZazContactsFilter() override = default;
    // A new model over handle, registered with its native filter unless handle is null.
    static std::shared_ptr<ZazContactsFilter> create(UiContext& ctx, tkd_zaz_cnf* handle);

    // The first call on a live filter initialises it; listeners hear a list update each time.
    void setFilter(uint32_t mode, const QString& text, bool force = false);
    uint32_t size() const;
    // The result at index, held by the collector.
    std::shared_ptr<ZazContact> at(uint32_t index);
    // The same for a contact read at once and dropped.
    std::shared_ptr<ZazContact> localObjAt(uint32_t index);

    void turnWithGroups(bool on);
    void turnSelfContact(bool on);
    void turnWithDuplicates();
    void turnGroupsOnly();
    void addIgnoreUID(uint64_t userId);
    void resetIgnoreUIDs();
    bool isSuggestionsReady() const;
    uint64_t personaUID() const;
    void destroy();

    uint32_t mode() const { return m_mode; }
    const QString& text() const { return m_text; }
    bool isInitialised() const { return m_initialised; }

    int32_t getRefId() const;
    void setRefId(int32_t id);

private:
    tkd_zaz_cnf* m_handle;
    static void _onContactAdded(UiContext& ctx, int32_t index, tkd_zaz_cnt* contact);
    static void _onContactChanged(UiContext& ctx, int32_t index, tkd_zaz_cnt* contact);
    static void _onContactRemoved(UiContext& ctx, int32_t index, tkd_zaz_cnt* contact);
    static void _onSourceReady(UiContext& ctx, int32_t index);
    static void _onSuggestionsUpdated(UiContext& ctx, int32_t index);
    static std::shared_ptr<ZazContactsFilter> byIndex(UiContext& ctx, const char* callback, int32_t index);
    std::shared_ptr<ZazContact> contactAt(uint32_t index, bool keep);

    uint32_t m_mode = 1;
    QString m_text;
    bool m_initialised = false;
};

// The window's live filter models.
struct ZazContactsFilterState {
    explicit ZazContactsFilterState(UiContext&) {}
    FFIInstances<ZazContactsFilter> instances;
};

} // namespace TKD::Zaz
