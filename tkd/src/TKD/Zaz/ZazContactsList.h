#pragma once
// TKD::Zaz::ZazContactsList: the model over one persona's native contacts list: finds, creates
// and saves contacts, connection requests, favourites, filtered views. Registered for the life of
// the window's UI (its context's instance list holds it); the null handle gives an unregistered
// empty list. Thread: its UI thread only.
#include "TKD/FFIInstances.h"
#include "TKD/Zaz/ZazAContactsList.h"
#include "TKD/Zaz/ZazContactInfo.h"
#include "tkd_api.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace TKD::Zaz {

class ZazContact;
class ZazContactsFilter;

class ZazContactsList : public ZazAContactsList {
public:
    tkd_zaz_cnl* handle() const { return m_handle; }

    // Source kinds of createFilter.
    enum Source : int32_t {
        kAddressBook = 0,
        kRegular = 1,
        kSuggestions = 2,
        kFavoritesFirst = 3,
        kBusyFirst = 4,
        kServiceSuggested = 5,
    };

    // Logs the making; registration is create's.
    ZazContactsList(UiContext& ctx, tkd_zaz_cnl* handle);
    // A new model over handle, registered with its native list unless handle is null.
    static std::shared_ptr<ZazContactsList> create(UiContext& ctx, tkd_zaz_cnl* handle);
    // The registered model of the native list, else a new one.
    static std::shared_ptr<ZazContactsList> fromImpl(UiContext& ctx, tkd_zaz_cnl* handle);

    bool isReady() const { return m_ready; }

    // The user's contact, made by the native list when missing.
    std::shared_ptr<ZazContact> needForUser(uint64_t userId);
    std::shared_ptr<ZazContact> findByUID(uint64_t userId);
    std::shared_ptr<ZazContact> findForNumber(const QString& number);
    std::shared_ptr<ZazContact> createContact(const ZazContactInfo& info);
    void saveContactInfo(uint64_t abId, const ZazContactInfo& info);
    void removeFromAdressBook(uint64_t abId);
    void setFavorite(uint64_t abId, bool on);
    // A new contact when the request made one, else null.
    std::shared_ptr<ZazContact> requestToConnect(tkd_zaz_cnt* contact);
    void applyConnectRequest(tkd_zaz_cnt* contact, bool accept);
    uint64_t ownerUID();
    // Whether the list has a contact for the user, phone-number users included.
    bool isInAddressBook(uint64_t userId) const;
    // Whether the user's contact has a user in one of my groups; phone-number users do not match.
    bool isInMyGroups(uint64_t userId) const;
    std::shared_ptr<ZazContactsFilter> createFilter(int32_t source, uint32_t mode = 1, bool withInit = true);
    // Group 0: every contact of the address book.
    std::shared_ptr<ZazContactsFilter> createGroupFilter(uint64_t groupId);

    // Reference id of the native list (-1 without one).
    int32_t getRefId() const;

private:
    tkd_zaz_cnl* m_handle;
    static void _onContactAdded(UiContext& ctx, int32_t index, tkd_zaz_cnt* contact);
    static void _onContactChanged(UiContext& ctx, int32_t index, tkd_zaz_cnt* contact);
    static void _onContactRemoved(UiContext& ctx, int32_t index, tkd_zaz_cnt* contact);
    static void _onContactsReady(UiContext& ctx, int32_t index);
    static std::shared_ptr<ZazContactsList> byIndex(UiContext& ctx, const char* callback, int32_t index);

    // A native contact info built from info; the caller releases it.
    tkd_zaz_cni* makeNativeInfo(const ZazContactInfo& info);
    // The model over a returned native contact, loaded and held by the collector.
    std::shared_ptr<ZazContact> adopt(tkd_zaz_cnt* contact, bool addRef);

    bool m_ready = false;
};

// The window's contacts-list models.
struct ZazContactsListState {
    explicit ZazContactsListState(UiContext&) {}
    FFIInstances<ZazContactsList> instances;
};

} // namespace TKD::Zaz
