/*
 * Serves the service API commands of a chat session: invite links, access codes and the account's
 * wallet. onRequest collects the few entries the commands use, loads the wallet, and lets one case
 * fill the answer, which leaves through the reply knobs at the end. Wallets are JSON objects in
 * the store, read and written on the I/O thread, so a load, change and save needs no lock. Dial-in
 * numbers and access codes live in memory under m_mutex, because other threads may set them.
 */
#include "DevService/Chat/ServiceApi.h"

#include "DevService/Chat/Connection.h"
#include "DevService/Chat/Entries.h"
#include "DevService/Chat/Module.h"
#include "DevService/Chat/Wire.h"
#include "UCP/PKT/APIRequest.h"
#include "UCP/PKT/KVCursor.h"

namespace DevService::Chat {

namespace {

// Entry ids, some with two roles: KeyUser carries the room id in an invite request and the user id
// in a lookup answer, and KeyAmount is the top-up in a request and the automatic amount in a
// wallet answer.
enum Key : uint32_t {
    KeyName = 3,
    KeyText = 23,
    KeyStatus = 49,
    KeyUser = 65,
    KeyNumber = 71,
    KeyUrl = 85,
    KeyHost = 92,
    KeyCountry = 97,
    KeyInternational = 98,
    KeyAccessCode = 141,
    KeyValue145 = 145,
    KeyCard = 161,
    KeyCardType = 162,
    KeyCard163 = 163,
    KeyCard164 = 164,
    KeyBalance = 165,
    KeyLimit = 166,
    KeyAmount = 167,
};

// Byte offset in the request's fixed part, right after the 16-bit command at 16.
constexpr size_t kFlagsAt = 18;
// Cents in the balance's units.
constexpr int64_t kCent = 1000;

} // namespace

ServiceApi::ServiceApi(Module& module) : m(module), m_state(module.m_server.store(), "wallet") {}

// A user without a stored object gets a default wallet: zero balance, no card. The check is needed
// because value() throws on anything but an object. Each missing key falls back to its default, so
// a new field can be added without converting stored wallets.
Wallet ServiceApi::load(uint64_t userId)
{
    const nlohmann::json j = m_state.load(userId);
    Wallet w;
    if (!j.is_object()) return w;
    w.balance = j.value("balance", int64_t(0));
    w.autoTopUpLimit = j.value("limit", uint32_t(0));
    w.autoTopUpAmount = j.value("amount", uint32_t(0));
    w.hasCard = j.value("card", false);
    w.cardType = j.value("cardType", std::string());
    w.cardName = j.value("cardName", std::string());
    w.cardText163 = j.value("card163", std::string());
    w.cardText164 = j.value("card164", std::string());
    return w;
}

void ServiceApi::save(uint64_t userId, const Wallet& w)
{
    // The names must match those in load(); a name that differs would read back as the default
    // without an error.
    m_state.save(userId, {{"balance", w.balance},
                          {"limit", w.autoTopUpLimit},
                          {"amount", w.autoTopUpAmount},
                          {"card", w.hasCard},
                          {"cardType", w.cardType},
                          {"cardName", w.cardName},
                          {"card163", w.cardText163},
                          {"card164", w.cardText164}});
}

void ServiceApi::putWallet(uint64_t userId, const Wallet& w)
{
    // Runs on the I/O thread so that it can't fall between a handler's load and save. The lambda
    // holds references to the arguments, so it has to finish before this method returns.
    m.onIo([&] { save(userId, w); });
}

Wallet ServiceApi::wallet(uint64_t userId)
{
    return m.onIo([&] { return load(userId); });
}

void ServiceApi::setDialIns(std::vector<std::string> numbers)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_dialIns = std::move(numbers);
}

void ServiceApi::putAccessCode(const std::string& code, uint64_t userId, uint64_t value145, uint32_t status)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A code put again takes the new user, value and status.
    m_links[code] = Link{userId, value145, status};
}

void ServiceApi::onRequest(Connection& c, const std::string& b)
{
    const auto req = Wire::readKV(b, UCP::PKT::APIRequest::kFixedSize);
    const uint16_t command = req->u16At(16);
    // Without a request id there is nothing to answer to, so the request is dropped silently.
    if (!Wire::requestId(b)) return;
    // Comes before any wallet change, so a refused top-up charges nothing.
    if (m_knobs.refused(m, c, b, command)) return;
    uint64_t room = 0, amount = 0;
    std::string text;
    for (UCP::PKT::KVCursor cur(*req); cur.hasEntry(); cur.nextSibling()) {
        switch (cur.id()) {
        case KeyUser: room = cur.getU64(); break;
        case KeyText: cur.copyString(text); break;
        case KeyAmount: amount = cur.getU64(); break;
        default: break;
        }
    }
    Entries e;
    // The wallet is the account's, whichever persona asks.
    const uint64_t account = c.ownId;
    Wallet w = load(account);
    switch (command) {
    case InviteInfo: {
        const std::string id = std::to_string(room);
        // The access code is the last six digits of the room id, or the whole id when shorter:
        // 123456789 gives 456789, and 4321 stays 4321.
        e.str(KeyUrl, m.m_server.baseUrl() + "/meet/" + id).str(KeyAccessCode, id.substr(id.size() > 6 ? id.size() - 6 : 0));
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const std::string& n : m_dialIns) {
            e.group(KeyNumber);
            // "US:+1..." carries the number's country too.
            const size_t colon = n.find(':');
            if (colon != std::string::npos) e.str(KeyCountry, n.substr(0, colon));
            // "US:+12025550100" gives country US and number +12025550100; a number without a colon
            // goes out whole and without a country entry.
            e.str(KeyInternational, colon == std::string::npos ? n : n.substr(colon + 1)).end();
        }
        break;
    }
    case LookupUser: {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_links.find(text);
        if (it == m_links.end()) return m.replyError(c, b, NotFound, "Unknown access code");
        e.u64(KeyUser, it->second.userId).u64(KeyValue145, it->second.value145).u32(KeyStatus, it->second.status);
        break;
    }
    case WalletLoad:
        e.s64(KeyBalance, w.balance).u32(KeyLimit, w.autoTopUpLimit).u32(KeyAmount, w.autoTopUpAmount);
        // The card group is left out altogether when there is no card, rather than sent with empty
        // fields.
        if (w.hasCard)
            e.group(KeyCard)
                .str(KeyCardType, w.cardType)
                .str(KeyName, w.cardName)
                .str(KeyCard163, w.cardText163)
                .str(KeyCard164, w.cardText164)
                .end();
        break;
    case WalletTopUp:
        if ((Wire::u16At(b, kFlagsAt) & 1) != 0) {
            if (!w.hasCard) return m.replyError(c, b, BadRequest, "No card to charge");
            // The amount is in cents and the balance in 1/100000 units: 500 cents add 500000,
            // which is 5 units.
            w.balance += static_cast<int64_t>(amount) * kCent;
            save(account, w);
        } else {
            // Only hands out the payment page; the balance stays as it was.
            e.str(KeyUrl, m.m_server.baseUrl() + "/pay?amount=" + std::to_string(amount));
        }
        break;
    case WalletSetAutoTopUp:
        // A request without an amount stores 0, which turns the automatic top-up off.
        w.autoTopUpAmount = static_cast<uint32_t>(amount);
        save(account, w);
        break;
    case CreditCardAdd: e.str(KeyUrl, m.m_server.baseUrl() + "/card"); break;
    case CreditCardDel:
        w.hasCard = false;
        // The texts are cleared along with the flag, so no card details remain in the saved
        // wallet. The balance is kept.
        w.cardType = w.cardName = w.cardText163 = w.cardText164 = "";
        save(account, w);
        break;
    default: return m.replyError(c, b, NotSupported, "Unknown API command");
    }
    // Reached by every command that succeeded. A charged top-up, the automatic top-up and a card
    // removal add no entries of their own.
    m_knobs.answerOk(m, c, b, command, e.bytes());
}

} // namespace DevService::Chat
