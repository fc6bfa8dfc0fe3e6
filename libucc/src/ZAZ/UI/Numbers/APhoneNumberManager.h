#pragma once
// ZAZ::UI::APhoneNumberManager: the account's phone numbers and the operations on them (load,
// forced rebuild, add, release, restore, rename or reassign). One request runs at a time and every
// reply carries the whole list. Counted; the main client's UI thread.
#include "RefObj.h"
#include "ZAZ/Error2.h"

#include <cstdint>
#include <string>
#include <vector>

namespace UCP::PKT {
class PNMPacket;
}

namespace ZAZ::UI {

class NetClient;

class APhoneNumberManager : public RefObj {
public:
    // Request codes.
    enum Request : uint32_t {
        Load = 1,
        NumberUpdate = 2,
        NumberRelease = 3,
        ForceUpdate = 4,
        AddNumber = 5,
        NumberRestore = 6
    };
    static constexpr uint32_t kFreshSeconds = 3600;

    struct NumberInfo {
        // type: a converted number or one of the service; state: Active, else recently released.
        enum Type : uint32_t { Converted = 1, OfService = 2 };
        enum State : uint32_t { Released = 0, Active = 1 };

        uint64_t id = 0;           // 26
        std::string name;          // 3
        std::string country;       // 97
        std::string international; // 98
        std::string local;         // 99
        uint64_t ownerId = 0;      // 65
        uint32_t type = 0;         // 102
        uint32_t state = 0;        // 49
        uint32_t value29 = 0;      // 29
        bool operator==(const NumberInfo&) const = default;
    };

    // What the account allows (key 158): how many numbers of the service (type 2) in use (state 1)
    // it may hold; negative for no limit.
    struct SubscriptionInfo {
        int32_t slots = 0;
    };

    // Holds a reference of the client.
    explicit APhoneNumberManager(NetClient* client, uint32_t channel = 0);
    ~APhoneNumberManager() override;

    void tryUpdate(bool force);
    // The numbers were changed through the web API: the service rebuilds the list.
    void onChangedViaRest();
    void addNumber(const std::string& number, bool assignToSelf);
    void releaseNumber(uint64_t id);
    void restoreNumber(uint64_t id);
    void saveNumberInfo(uint64_t id, uint64_t ownerId, const std::string& name);
    bool isAbleBuyMoreNumbers() const;
    void resetError();

    virtual void setOnline() { m_flags |= FlagOnline; }
    virtual void setOffline() { m_flags &= ~FlagOnline; }
    // The service announced the list's version: a newer one marks the list for reloading.
    virtual void onUpdateEvent(uint64_t version);

    // Reply and failure of request code, on the UI thread.
    void onLoaded(uint32_t code, uint64_t version, int32_t slots, std::vector<NumberInfo> numbers);
    void onFailed(uint32_t code, ZAZ::Error2* error);

    bool isOnline() const noexcept { return (m_flags & FlagOnline) != 0; }
    bool isLoaded() const noexcept { return (m_flags & FlagLoaded) != 0; }
    bool needsUpdate() const noexcept { return (m_flags & FlagUpdate) != 0; }
    uint64_t version() const noexcept { return m_version; }
    int32_t slots() const noexcept { return m_subscription.slots; }
    const SubscriptionInfo& subscription() const noexcept { return m_subscription; }
    const std::vector<NumberInfo>& numbers() const noexcept { return m_numbers; }
    uint32_t pendingRequest() const noexcept { return m_pending; }
    uint32_t failedRequest() const noexcept { return m_failed; }
    ZAZ::Error2* error() const noexcept { return m_error.get(); }
    uint32_t channel() const noexcept { return m_channel; }

protected:
    enum Flag : uint32_t { FlagOnline = 0x1, FlagLoaded = 0x2, FlagUpdate = 0x4 };

    virtual void onRequestCompleted(uint32_t /*code*/) {}
    virtual void onRequestFailed(uint32_t /*code*/, ZAZ::Error2* /*error*/) {}
    virtual void onChanged() {}
    // Sends the packet of request code over the session as that code's request (takes the packet).
    virtual void sendPacket(uint32_t code, UCP::PKT::PNMPacket* packet);
    // Milliseconds of the client's clock.
    virtual uint64_t nowMs() const;

    NetClient* m_client;
    uint32_t m_channel;
    uint32_t m_flags = 0;
    uint64_t m_version = 0;

private:
    // Refuses (logging the operation) while a request is pending.
    bool busy(const char* what) const;
    void startRequest(uint32_t code, UCP::PKT::PNMPacket* packet);

    uint32_t m_pending = 0;
    uint32_t m_failed = 0;
    RefObj::Ptr<ZAZ::Error2> m_error;
    SubscriptionInfo m_subscription;
    std::vector<NumberInfo> m_numbers;
    uint32_t m_loadTime = 0;
};

} // namespace ZAZ::UI
