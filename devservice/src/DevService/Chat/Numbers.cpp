#include "DevService/Chat/Numbers.h"

#include "DevService/Chat/Connection.h"
#include "DevService/Chat/Entries.h"
#include "DevService/Chat/Events.h"
#include "DevService/Chat/Module.h"
#include "DevService/Chat/ProfileNumbers.h"
#include "DevService/Chat/Profiles.h"
#include "DevService/Chat/Wire.h"
#include "DevService/Decimal.h"
#include "DevService/PhoneCountry.h"
#include "UCP/PKT/KVCursor.h"
#include "UCP/PKT/ObjectInfo.h"
#include "UCP/PKT/PNMPacket.h"

#include <algorithm>

namespace DevService::Chat {

namespace {

enum Key : uint32_t {
    KeyName = 3,
    KeyVersion = 13,
    KeyId = 26,
    KeyValue29 = 29,
    KeyState = 49,
    KeyFlags = 56,
    KeyOwner = 65,
    KeyNumber = 71,
    KeyCountry = 97,
    KeyInternational = 98,
    KeyLocal = 99,
    KeyType = 102,
    KeyCallPrice = 112,
    KeyMessagePrice = 113,
    KeyPrice = 142,
    KeyFilter = 159,
    KeyMatch = 160,
    KeySlots = 158,
};

// Whether a number on sale answers a search for digits by match: its national digits, with or
// without the trunk 0, begin with, end on or else contain them.
bool offeredFor(const AvailableNumber& a, const std::string& digits, uint32_t match)
{
    if (digits.empty()) return true;
    const std::string national = digitsOf(a.local);
    const std::string significant = national.starts_with('0') ? national.substr(1) : national;
    for (const std::string& form : {national, significant}) {
        if (match == Numbers::BeginsWith ? form.starts_with(digits)
            : match == Numbers::EndsOn   ? form.ends_with(digits)
                                         : form.find(digits) != std::string::npos)
            return true;
    }
    return false;
}

} // namespace

struct Numbers::Book {
    uint64_t version = 1;
    uint64_t nextId = 1;
    int32_t slots = -1;
    std::vector<AccountNumber> numbers;

    AccountNumber* find(uint64_t id)
    {
        auto it = std::find_if(numbers.begin(), numbers.end(), [&](const AccountNumber& n) { return n.id == id; });
        return it == numbers.end() ? nullptr : &*it;
    }
    uint64_t put(AccountNumber n)
    {
        if (n.id == 0) n.id = nextId;
        nextId = std::max(nextId, n.id + 1);
        if (AccountNumber* old = find(n.id))
            *old = n;
        else
            numbers.push_back(n);
        ++version;
        return n.id;
    }
};

Numbers::Numbers(Module& module)
    : m(module), m_state(module.m_server.store(), "numbers"), m_sold(module.m_server.store(), "numbers_sold")
{
}

std::vector<AvailableNumber> Numbers::defaultPool()
{
    // Numbers set aside for fiction: 555-01xx in North America, 020 7946 0xxx in London.
    const struct {
        const char* country;
        const char* prefix;
        int first;
    } pools[] = {{"US", "+12125550", 130}, {"CA", "+14165550", 120}, {"GB", "+442079460", 130}};
    std::vector<AvailableNumber> out;
    for (const auto& p : pools)
        for (int i = 0; i < 10; ++i) {
            const std::string tail = std::to_string(p.first + i);
            AvailableNumber a;
            a.country = p.country;
            a.international = p.prefix + tail;
            a.local = PhoneCountry::of(a.international).local;
            a.price = i < 2 ? 0 : i == 9 ? 2500000 : 100000 * (i + 2); // 1/100000 dollar
            a.flags = i == 9 ? 2 : 0;                                   // 2: premium
            out.push_back(a);
        }
    return out;
}

bool Numbers::sold(const std::string& international)
{
    return m.onIo([&] {
        const nlohmann::json doc = m_sold.load(0);
        for (const auto& n : doc.value("numbers", nlohmann::json::array()))
            if (n == international) return true;
        return false;
    });
}

uint64_t Numbers::assignee(const std::string& digits)
{
    if (digits.empty()) return 0;
    for (uint64_t account : m_state.owners())
        for (const AccountNumber& n : load(account).numbers)
            if (n.state == Active && n.ownerId != 0 && digitsOf(n.international) == digits &&
                ProfileNumbers::lists(m.m_objects.userExtras(n.ownerId).profile, n.international))
                return n.ownerId;
    return 0;
}

uint64_t Numbers::userOf(const std::string& number)
{
    const std::string digits = digitsOf(number);
    if (digits.empty()) return 0;
    const auto u = m.m_store.userByPhoneDigits(digits);
    return u ? u->id : assignee(digits);
}

Numbers::Book Numbers::load(uint64_t account)
{
    Book book;
    const nlohmann::json doc = m_state.load(account);
    if (!doc.is_object()) return book;
    book.version = doc.value("version", uint64_t(1));
    book.nextId = doc.value("nextId", uint64_t(1));
    book.slots = doc.value("slots", int32_t(-1));
    for (const auto& j : doc.value("numbers", nlohmann::json::array())) {
        AccountNumber n;
        n.id = j.value("id", uint64_t(0));
        n.name = j.value("name", std::string());
        n.country = j.value("country", std::string());
        n.international = j.value("intl", std::string());
        n.local = j.value("local", std::string());
        n.ownerId = j.value("owner", uint64_t(0));
        n.type = j.value("type", uint32_t(2));
        n.state = j.value("state", uint32_t(1));
        book.numbers.push_back(n);
    }
    return book;
}

void Numbers::save(uint64_t account, const Book& book)
{
    nlohmann::json list = nlohmann::json::array();
    for (const AccountNumber& n : book.numbers)
        list.push_back({{"id", n.id},
                        {"name", n.name},
                        {"country", n.country},
                        {"intl", n.international},
                        {"local", n.local},
                        {"owner", n.ownerId},
                        {"type", n.type},
                        {"state", n.state}});
    m_state.save(account,
                 {{"version", book.version}, {"nextId", book.nextId}, {"slots", book.slots}, {"numbers", list}});
}

void Numbers::notify(uint64_t account, uint64_t version)
{
    m.events().push(account, kChangedEvent, Entries().u64(KeyVersion, version).bytes());
}

uint64_t Numbers::put(uint64_t account, const AccountNumber& n, bool notifyAccount)
{
    return m.onIo([&] {
        Book book = load(account);
        const uint64_t id = book.put(n);
        save(account, book);
        if (notifyAccount) notify(account, book.version);
        return id;
    });
}

void Numbers::setSlots(uint64_t account, int32_t slots)
{
    m.onIo([&] {
        Book book = load(account);
        book.slots = slots;
        ++book.version;
        save(account, book);
    });
}

std::vector<AccountNumber> Numbers::numbers(uint64_t account)
{
    return m.onIo([&] { return load(account).numbers; });
}

uint64_t Numbers::version(uint64_t account)
{
    return m.onIo([&] { return load(account).version; });
}

void Numbers::setAvailable(std::vector<std::string> countries, std::vector<AvailableNumber> numbers)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_countries = std::move(countries);
    m_available = std::move(numbers);
}

void Numbers::putLookup(const std::string& digits, const LookupResult& result)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lookups[digitsOf(digits)] = result;
}

void Numbers::setDefaultPrices(int32_t call, int32_t message)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_callPrice = call;
    m_messagePrice = message;
}

size_t Numbers::lookups() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lookupCount;
}

void Numbers::onRequest(Connection& c, const std::string& b)
{
    const auto req = Wire::readKV(b, UCP::PKT::PNMPacket::kFixedSize);
    const uint16_t command = req->u16At(16);
    if (!Wire::requestId(b)) return;
    if (m_knobs.refused(m, c, b, command)) return;
    uint64_t id = 0, owner = 0;
    uint32_t match = 0;
    std::string name, number, country, filter;
    bool named = false;
    for (UCP::PKT::KVCursor cur(*req); cur.hasEntry(); cur.nextSibling()) {
        switch (cur.id()) {
        case KeyId: id = cur.getU64(); break;
        case KeyOwner: owner = cur.getU64(); break;
        case KeyName:
            cur.copyString(name);
            named = true;
            break;
        case KeyNumber: cur.copyString(number); break;
        case KeyCountry: cur.copyString(country); break;
        case KeyFilter: cur.copyString(filter); break;
        case KeyMatch: match = cur.getU32(); break;
        default: break;
        }
    }
    Entries e;
    nlohmann::json soldDoc = m_sold.load(0);
    nlohmann::json& soldList = soldDoc["numbers"];
    if (!soldList.is_array()) soldList = nlohmann::json::array();
    const auto isSold = [&](const std::string& number) {
        return std::find(soldList.begin(), soldList.end(), number) != soldList.end();
    };
    if (command == Available) {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const std::string& ctry : m_countries) e.str(KeyCountry, ctry);
        const std::string digits = digitsOf(filter);
        std::vector<size_t> matches; // indexes in the pool
        for (size_t i = 0; i < m_available.size(); ++i) {
            const AvailableNumber& a = m_available[i];
            if (!isSold(a.international) && (country.empty() || a.country == country) &&
                offeredFor(a, digits, match))
                matches.push_back(i);
        }
        // The same search again goes on after the last number it offered.
        const std::string search = country + '\n' + digits + '\n' + std::to_string(match);
        Connection::Offered& offered = c.offered;
        if (offered.search != search) offered.after = 0;
        offered.search = search;
        auto from = std::lower_bound(matches.begin(), matches.end(), offered.after);
        if (from == matches.end()) from = matches.begin();
        const auto to = matches.end() - from > static_cast<ptrdiff_t>(kOffered) ? from + kOffered : matches.end();
        for (auto it = from; it != to; ++it) {
            const AvailableNumber& a = m_available[*it];
            e.group(KeyNumber).str(KeyCountry, a.country).str(KeyInternational, a.international).str(KeyLocal, a.local);
            e.u64(KeyPrice, a.price).u32(KeyFlags, a.flags).end();
        }
        if (from != to) offered.after = *(to - 1) + 1;
        return m_knobs.answerOk(m, c, b, command, e.bytes());
    }
    const uint64_t account = c.ownId;
    Book book = load(account);
    switch (command) {
    case Load:
    case ForceUpdate: break;
    case Update:
    case Release:
    case Restore: {
        AccountNumber* n = book.find(id);
        if (!n) return m.replyError(c, b, NotFound, "No such number");
        if (command == Update) {
            n->ownerId = owner;
            if (named) n->name = name;
        }
        if (command == Release) n->state = Released;
        if (command == Restore) n->state = Active;
        ++book.version;
        save(account, book);
        break;
    }
    case Add: {
        const size_t active = std::count_if(book.numbers.begin(), book.numbers.end(),
                                            [](const AccountNumber& n) { return n.type == 2 && n.state == Active; });
        if (book.slots >= 0 && active >= static_cast<size_t>(book.slots))
            return m.replyError(c, b, Forbidden, "No free number slot");
        AccountNumber n;
        n.international = number;
        n.ownerId = owner;
        bool onSale = false;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            for (const AvailableNumber& a : m_available)
                if (a.international == number && !isSold(number)) {
                    n.country = a.country;
                    n.local = a.local;
                    onSale = true;
                }
        }
        if (!onSale) return m.replyError(c, b, NotFound, "The number is not on sale");
        soldList.push_back(number);
        m_sold.save(0, soldDoc);
        book.put(n);
        save(account, book);
        // Only the caller's own personas call from it.
        const bool ownPersona = owner == c.ownId || std::any_of(c.personas.begin(), c.personas.end(),
                                                                [&](const auto& p) { return p.second == owner; });
        if (owner && ownPersona) m.profiles().addNumber(owner, number, "Tallik");
        break;
    }
    default: return m.replyError(c, b, NotSupported, "Unknown number command");
    }
    e.s32(KeySlots, book.slots).u64(KeyVersion, book.version);
    for (const AccountNumber& n : book.numbers) {
        e.group(KeyNumber).u64(KeyId, n.id).text(KeyName, n.name).text(KeyCountry, n.country);
        e.text(KeyInternational, n.international).text(KeyLocal, n.local).u64(KeyOwner, n.ownerId);
        e.u32(KeyType, n.type).u32(KeyState, n.state).u32(KeyValue29, 0).end();
    }
    m_knobs.answerOk(m, c, b, command, e.bytes());
}

void Numbers::onLookup(Connection& c, const std::string& b)
{
    if (!Wire::requestId(b)) return;
    if (m_lookupKnobs.refused(m, c, b, kLookupCommand)) return;
    const auto req = Wire::readKV(b, UCP::PKT::ObjectInfo::kFixedSize);
    std::string number;
    for (UCP::PKT::KVCursor cur(*req); cur.hasEntry(); cur.nextSibling())
        if (cur.id() == KeyNumber) cur.copyString(number);
    const std::string digits = digitsOf(number);
    LookupResult r;
    bool known = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_lookupCount;
        if (auto it = m_lookups.find(digits); it != m_lookups.end()) {
            r = it->second;
            known = true;
        } else {
            r.callPrice = m_callPrice;
            r.messagePrice = m_messagePrice;
        }
    }
    if (!known) r.userId = userOf(digits);
    Entries e;
    e.str(KeyNumber, number).u64(KeyOwner, r.userId);
    e.s32(KeyCallPrice, r.callPrice).s32(KeyMessagePrice, r.messagePrice);
    m_lookupKnobs.answerOk(m, c, b, kLookupCommand, e.bytes());
}

} // namespace DevService::Chat
