#pragma once
// DevService::Chat::ServiceApi: the service API requests over the chat session (APIRequest): 1 the
// invite info of a conference room (its link on the server's web port, its dial-in numbers), 2 the user behind a meeting link's access code, 3 the wallet,
// 4 a top-up (charged at once from the stored card when the fixed-part flag bit 0 is set, else a
// payment page), 5 the automatic top-up, 6 a payment page for a new card, 7 removing the card.
// One wallet per account (its own user, also for requests of its personas), persisted in the
// store. Answers may be refused or split by the knobs.
// Knobs from any thread; handlers on the server's I/O thread.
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

struct Wallet {
    int64_t balance = 0;          // 1/100000 currency units
    uint32_t autoTopUpLimit = 0;  // cents
    uint32_t autoTopUpAmount = 0; // cents; 0: off
    bool hasCard = false;
    std::string cardType, cardName, cardText163, cardText164;
};

class ServiceApi {
public:
    enum Command : uint16_t {
        InviteInfo = 1,
        LookupUser = 2,
        WalletLoad = 3,
        WalletTopUp = 4,
        WalletSetAutoTopUp = 5,
        CreditCardAdd = 6,
        CreditCardDel = 7,
    };

    explicit ServiceApi(Module& module);

    // Knobs.
    void putWallet(uint64_t userId, const Wallet& w);
    Wallet wallet(uint64_t userId);
    // Dial-in numbers (international forms) of every invite info; "US:+1…" names the country too.
    // One US number until set.
    static constexpr const char* kDefaultDialIn = "US:+12025550100";
    void setDialIns(std::vector<std::string> numbers);
    // The user (and status) behind an access code of a meeting link.
    void putAccessCode(const std::string& code, uint64_t userId, uint64_t value145, uint32_t status);
    ReplyKnobs& knobs() { return m_knobs; }

    void onRequest(Connection& c, const std::string& request);

private:
    void save(uint64_t userId, const Wallet& w);
    Wallet load(uint64_t userId);

    Module& m;
    AreaState m_state;
    ReplyKnobs m_knobs;
    struct Link {
        uint64_t userId = 0, value145 = 0;
        uint32_t status = 0;
    };
    std::mutex m_mutex;
    std::vector<std::string> m_dialIns{kDefaultDialIn};
    std::map<std::string, Link> m_links;
};

} // namespace DevService::Chat
