#pragma once
// TKD::Zaz::ZazPhoneNumberManager: the model over the client's native phone-number manager: reads
// the account's numbers by index, groups them for the numbers screens, forwards the change
// requests (one pending at a time, refused natively otherwise) and tells its listener objects.
// One per window's UI, held by the UI client; callbacks reach it through the context.
// Thread: its UI thread only.
#include "TKD/Zaz/Api/ZazError.h"
#include "TKD/Zaz/ZazListenerSet.h"
#include "tkd_api.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace TKD {
class UiContext;
}

namespace TKD::Zaz {

struct ZazPNMNumber {
    enum Type : uint32_t { Converted = 1, OfService = 2 };
    enum Status : uint32_t { Released = 0, Active = 1 };

    uint64_t id = 0;
    QString name;
    QString country;
    QString number;
    uint64_t owner = 0;  // user id the number is assigned to, 0 unassigned
    uint32_t type = 0;   // Type
    uint32_t status = 0; // Active, else recently released
    uint32_t value = 0;

    static ZazPNMNumber dummy() { return {}; }
    static ZazPNMNumber fromNative(const tkd_zaz_PNMNumber& native);
    bool isActive() const { return status == Active; }
    bool operator==(const ZazPNMNumber&) const = default;
};

struct ZazPNMGroups {
    std::vector<ZazPNMNumber> converted;
    std::vector<ZazPNMNumber> service;
    std::vector<ZazPNMNumber> released;
};

struct ZazPNMAssignGroups {
    std::vector<ZazPNMNumber> unassigned;
    std::vector<ZazPNMNumber> assigned;
    bool operator==(const ZazPNMAssignGroups&) const = default;
};

// A listener object; absent callbacks are skipped. The failure carries the error read from the
// native error object.
struct ZazPNMListener {
    std::function<void()> onChanged;
    std::function<void(uint32_t kind)> onRequestCompleted;
    std::function<void(const Api::ZazError& error)> onRequestFailed;
};

class ZazPhoneNumberManager {
public:
    using Listener = std::shared_ptr<ZazPNMListener>;

    // Request kinds.
    enum Request : uint32_t { kLoad = 1, kSave = 2, kRelease = 3, kReloadAfterRest = 4, kAdd = 5, kRestore = 6 };

    // Registers with the native manager and becomes the context's manager.
    ZazPhoneNumberManager(UiContext& ctx, tkd_zaz_pnm* handle);
    ~ZazPhoneNumberManager();
    ZazPhoneNumberManager(const ZazPhoneNumberManager&) = delete;
    ZazPhoneNumberManager& operator=(const ZazPhoneNumberManager&) = delete;

    tkd_zaz_pnm* handle() const { return m_handle; }

    Listener createListener(std::function<void()> onChanged = nullptr,
                            std::function<void(uint32_t)> onRequestCompleted = nullptr,
                            std::function<void(const Api::ZazError&)> onRequestFailed = nullptr);
    void removeListener(const Listener& listener) { m_listeners.remove(listener); }

    uint32_t size() const;
    std::optional<ZazPNMNumber> findNumber(uint64_t id) const;
    ZazPNMGroups loadGroups() const;
    ZazPNMAssignGroups loadAssignGroups() const;
    // The active numbers assigned to userId.
    std::vector<ZazPNMNumber> loadNumbersFor(uint64_t userId) const;

    // Reloads unless loaded within the hour and not marked stale, or a request is pending.
    void tryUpdate();
    void addNumber(const QString& number, bool flag);
    void saveNumberInfo(uint64_t ownerUserId, uint64_t numberId, const QString& name);
    void releaseNumber(uint64_t numberId);
    void restoreNumber(uint64_t numberId);
    void onChangedViaRest();
    bool isHavePendingRequest() const;
    uint32_t failedRequest() const;
    void resetError();
    bool isAbleBuyMoreNumbers() const;
    // Negative: unlimited.
    int32_t slotsCount() const;

    // The context's manager, or null.
    static ZazPhoneNumberManager* instance(UiContext& ctx);

private:
    static void __onRequestFailed(UiContext& ctx, tkd_zaz_error* error);
    static void __onRequestCompleted(UiContext& ctx, uint32_t kind);
    static void __onChanged(UiContext& ctx);
    std::vector<ZazPNMNumber> numbers() const;

    UiContext& m_ctx;
    tkd_zaz_pnm* m_handle;
    ZazListenerSet<Listener> m_listeners;
};

// The window's one manager.
struct ZazPNMState {
    explicit ZazPNMState(UiContext&) {}
    ZazPhoneNumberManager* instance = nullptr;
};

} // namespace TKD::Zaz
