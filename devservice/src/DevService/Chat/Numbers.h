#pragma once
// DevService::Chat::Numbers: the telephone numbers of each account and the number lookups. PNMPacket
// requests: 1 load, 2 change a number's owner and name, 3 release, 4 rebuild, 6 add, 7 restore;
// every answer carries the slot limit 158, the version 13 and one group 71 per number. 5 lists
// numbers available to buy (countries 97, offered numbers 71): of the country 97 whose national
// digits begin with (160 = 1), end on (3) or else contain the digits 159, a page of kOffered; the
// session's next search with the same values offers the next page, after the last the first
// again. ObjectInfo kind 3 command 6 looks a
// number up: the user who owns it (65), the call and message prices (112, 113). A test change
// moves the version on and pushes event 106. Persisted per account. Numbers on sale: a pool per
// country (US, CA, GB; defaultPool) unless a knob sets another; 6 adds only a number on sale,
// which then leaves the pool for good (the numbers sold are persisted), and an owner given with it
// lists the number in the owner's profile. Knobs from any thread; handlers on the server's I/O
// thread.
#include "DevService/Chat/AreaState.h"
#include "DevService/Chat/ReplyKnobs.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace DevService::Chat {

class Connection;
class Module;

struct AccountNumber {
    uint64_t id = 0;
    std::string name, country, international, local;
    uint64_t ownerId = 0;
    uint32_t type = 2;
    uint32_t state = 1; // 1 active, 2 released
};

struct AvailableNumber {
    std::string country, international, local;
    uint64_t price = 0;
    uint32_t flags = 0;
};

struct LookupResult {
    uint64_t userId = 0;
    int32_t callPrice = -1, messagePrice = -1;
};

class Numbers {
public:
    enum Command : uint16_t { Load = 1, Update = 2, Release = 3, ForceUpdate = 4, Available = 5, Add = 6, Restore = 7 };
    static constexpr uint16_t kLookupKind = 3;
    static constexpr uint16_t kLookupCommand = 6;
    static constexpr uint32_t kChangedEvent = 106;
    // Numbers on sale one search offers.
    static constexpr size_t kOffered = 5;
    enum Match : uint32_t { BeginsWith = 1, Contains = 2, EndsOn = 3 };
    enum State : uint32_t { Active = 1, Released = 2 };

    explicit Numbers(Module& module);

    // Knobs. put (id 0: a new id) and setSlots move the account's version on; notify pushes
    // event 106 with the version to the account's sessions.
    uint64_t put(uint64_t account, const AccountNumber& n, bool notify = true);
    void setSlots(uint64_t account, int32_t slots);
    std::vector<AccountNumber> numbers(uint64_t account);
    uint64_t version(uint64_t account);
    void setAvailable(std::vector<std::string> countries, std::vector<AvailableNumber> numbers);
    // The numbers on sale at start: ten per country, the first two of each free, one premium.
    static std::vector<AvailableNumber> defaultPool();
    // Whether the number (E.164) was sold from the pool.
    bool sold(const std::string& international);
    // The user whose profile lists an active number of some account with these digits (a number
    // bought for one of the buyer's personas); 0 for none. The server's I/O thread only.
    uint64_t assignee(const std::string& digits);
    // The user whose number this is: who signed up with it, else its assignee; 0 for none. The
    // server's I/O thread only.
    uint64_t userOf(const std::string& number);
    // Whether the number is one of the user's: the one it signed up with, or a bought or converted
    // number its profile lists. The server's I/O thread only.
    bool isUsers(uint64_t user, const std::string& number) { return user != 0 && userOf(number) == user; }
    // A lookup of these digits answers result; other numbers: the user whose phone it is and
    // the default prices.
    void putLookup(const std::string& digits, const LookupResult& result);
    void setDefaultPrices(int32_t call, int32_t message);
    size_t lookups() const; // lookups answered so far
    ReplyKnobs& knobs() { return m_knobs; }
    ReplyKnobs& lookupKnobs() { return m_lookupKnobs; }

    void onRequest(Connection& c, const std::string& request);
    void onLookup(Connection& c, const std::string& request);

private:
    struct Book;
    Book load(uint64_t account);
    void save(uint64_t account, const Book& book);
    void notify(uint64_t account, uint64_t version);

    Module& m;
    AreaState m_state;
    AreaState m_sold; // owner 0: {"numbers": [international, ...]}
    ReplyKnobs m_knobs, m_lookupKnobs;
    mutable std::mutex m_mutex;
    std::vector<std::string> m_countries{"US", "CA", "GB"};
    std::vector<AvailableNumber> m_available = defaultPool();
    std::map<std::string, LookupResult> m_lookups;
    int32_t m_callPrice = 1200, m_messagePrice = 700;
    size_t m_lookupCount = 0;
};

} // namespace DevService::Chat
