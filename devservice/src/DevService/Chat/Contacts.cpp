/*
 * Answers a session's contact requests from its user's address book, and lets callers outside a
 * session read, change and push the same books. No book stays in memory between calls: an
 * operation loads it from the store, works on that copy and, after a change, saves it whole. The
 * knobs do so inside m.onIo and the handlers run on the I/O thread already; a load and its save
 * must stay in one turn there, or a change made between them is lost. A version counter numbers
 * the changes, and sync compares the client's number with it to choose what to send.
 */
#include "DevService/Chat/Contacts.h"

#include "DevService/Chat/Connection.h"
#include "DevService/Chat/Entries.h"
#include "DevService/Chat/Module.h"
#include "DevService/Chat/Roster.h"
#include "DevService/Chat/RosterStore.h"
#include "DevService/Chat/Wire.h"
#include "DevService/Decimal.h"
#include "UCP/PKT/ContactCmd.h"
#include "UCP/PKT/KVCursor.h"

#include <algorithm>
#include <map>

namespace DevService::Chat {

namespace {

// Entry ids as they stand in the packets, so the values are fixed while their order here is free.
// KeyPhone comes in two shapes: a plain text entry in a Suggest request, a group of number forms
// inside a record.
enum Key : uint32_t {
    KeyNewId = 4,
    KeyFirstName = 8,
    KeyText = 15,
    KeyLastName = 9,
    KeyVersion = 13,
    KeyId = 26,
    KeyFlags = 56,
    KeyUserId = 65,
    KeyPhone = 71,
    KeyGroupId = 76,
    KeyRecord = 93,
    KeyRaw = 91,
    KeyE164 = 92,
    KeyAccess = 95,
    KeyCountry = 97,
    KeyInternational = 98,
    KeyFull = 103,
    KeyRemoved = 104,
    KeyUids = 152,
};

// A name search needs three characters (as the client asks) and answers at most twenty users.
constexpr size_t kNameSearchMin = 3;
constexpr size_t kNameSearchMax = 20;

// The version of the contact's last change is stored beside its fields; load reads "changed" back
// itself, as ContactRecord has no place for it.
nlohmann::json toJson(const ContactRecord& r, uint64_t changed)
{
    return {{"id", r.id},           {"user", r.userId},   {"group", r.groupId}, {"flags", r.flags},
            {"first", r.firstName}, {"last", r.lastName}, {"phones", r.phones}, {"access", r.access}, {"changed", changed}};
}

// A missing key gives the field its default, so a document saved without that field still loads; a
// key holding another type throws.
ContactRecord fromJson(const nlohmann::json& j)
{
    ContactRecord r;
    r.id = j.value("id", uint64_t(0));
    r.userId = j.value("user", uint64_t(0));
    r.groupId = j.value("group", uint64_t(0));
    r.flags = j.value("flags", uint32_t(0));
    r.firstName = j.value("first", std::string());
    r.lastName = j.value("last", std::string());
    r.phones = j.value("phones", std::vector<std::string>());
    r.access = j.value("access", uint64_t(0));
    return r;
}

// A phone of a client's record as the book keeps it: the international form, else the E.164
// digits, else the typed text in international form (ten digits are a North American number
// without its 1); a text that is no number is kept as typed.
std::string bookPhone(const std::string& international, const std::string& e164, const std::string& raw)
{
    // Taken as it is, without reducing it to digits first.
    if (!international.empty()) return international;
    if (!e164.empty()) return "+" + digitsOf(e164);
    const std::string digits = digitsOf(raw);
    // The plus counts only as the first character after blanks: " +44 20 7946 0000" becomes
    // "+442079460000". Without a plus, "(415) 555-0100" has ten digits and becomes "+14155550100",
    // "1 415 555 0100" has eleven with a leading 1 and gives the same, and "555-0100" with seven
    // stays as typed.
    const size_t first = raw.find_first_not_of(" \t");
    if (digits.empty()) return raw;
    if (first != std::string::npos && raw[first] == '+') return "+" + digits;
    if (digits.size() == 10) return "+1" + digits;
    if (digits.size() == 11 && digits[0] == '1') return "+" + digits;
    return raw;
}

} // namespace

// One owner's address book: contacts by id with the version of their last change, and removed
// ids with the version of their removal.
struct Contacts::Book {
    // Goes up by one for a put or a successful remove; a contact or removed id carries the value
    // it had just after its own change.
    uint64_t version = 0;
    // Stays above the ids put so far, so the id of a removed contact is not given to a new one.
    uint64_t nextId = 1;
    std::map<uint64_t, std::pair<ContactRecord, uint64_t>> contacts;
    std::map<uint64_t, uint64_t> removed;
    // User and accept flag in order of arrival. They do not move the version, and sync does not
    // send them.
    std::vector<std::pair<uint64_t, bool>> connects;

    // Creates or replaces a contact and gives its id. Replacing keeps nothing of the old record,
    // so callers who change one field start from a copy of it.
    uint64_t put(ContactRecord r)
    {
        if (r.id == 0) r.id = nextId;
        // An id chosen by the caller moves the counter past it: with nextId 3, putting id 10 makes
        // it 11, while putting id 2 leaves it at 3.
        nextId = std::max(nextId, r.id + 1);
        // An id is either a contact or a removed one. Left in removed, a contact put back under
        // its old id would reach a syncing client both as removed and as a record.
        removed.erase(r.id);
        contacts[r.id] = {r, ++version};
        return r.id;
    }
    // An unknown id gives false and leaves the version alone, so the caller knows there is nothing
    // to save.
    bool remove(uint64_t id)
    {
        if (!contacts.erase(id)) return false;
        removed[id] = ++version;
        return true;
    }
};

Contacts::Contacts(Module& module) : m(module), m_state(module.m_server.store(), "contacts") {}

Contacts::Book Contacts::load(uint64_t owner)
{
    const nlohmann::json doc = m_state.load(owner);
    Book book;
    // An owner with no saved document gets an empty book at version 0 whose first new id is 1.
    if (!doc.is_object()) return book;
    book.version = doc.value("version", uint64_t(0));
    book.nextId = doc.value("nextId", uint64_t(1));
    for (const auto& j : doc.value("contacts", nlohmann::json::array()))
        book.contacts[j.value("id", uint64_t(0))] = {fromJson(j), j.value("changed", uint64_t(0))};
    // Removed ids and connects are stored as two-element arrays, read by position; at() throws
    // when an element is missing.
    for (const auto& j : doc.value("removed", nlohmann::json::array())) book.removed[j.at(0)] = j.at(1);
    for (const auto& j : doc.value("connects", nlohmann::json::array())) book.connects.emplace_back(j.at(0), j.at(1));
    return book;
}

void Contacts::save(uint64_t owner, const Book& book)
{
    nlohmann::json contacts = nlohmann::json::array(), removed = nlohmann::json::array(),
                   connects = nlohmann::json::array();
    for (const auto& [id, entry] : book.contacts) contacts.push_back(toJson(entry.first, entry.second));
    // The first element is a number, so the braces make a JSON array [id, version] and not an
    // object member.
    for (const auto& [id, at] : book.removed) removed.push_back({id, at});
    for (const auto& [user, accept] : book.connects) connects.push_back({user, accept});
    m_state.save(owner, {{"version", book.version},
                         {"nextId", book.nextId},
                         {"contacts", contacts},
                         {"removed", removed},
                         {"connects", connects}});
}

uint64_t Contacts::put(uint64_t owner, const ContactRecord& r)
{
    // Load, change and save run as one call on the I/O thread, so no request handler changes the
    // book in between. Sessions are not told: they learn of the contact at their next sync or
    // through pushRecords.
    return m.onIo([&] {
        Book book = load(owner);
        const uint64_t id = book.put(r);
        save(owner, book);
        return id;
    });
}

void Contacts::remove(uint64_t owner, uint64_t id)
{
    m.onIo([&] {
        Book book = load(owner);
        if (book.remove(id)) save(owner, book);
    });
}

std::vector<ContactRecord> Contacts::list(uint64_t owner)
{
    return m.onIo([&] {
        std::vector<ContactRecord> out;
        // The range is a member of the temporary book, which keeps the whole book alive for the
        // loop. Contacts come out in order of id, as the map holds them.
        for (const auto& [id, entry] : load(owner).contacts) out.push_back(entry.first);
        return out;
    });
}

std::optional<ContactRecord> Contacts::find(uint64_t owner, uint64_t id)
{
    // The return type is spelled out because the two returns, nullopt and a record, have different
    // types.
    return m.onIo([&]() -> std::optional<ContactRecord> {
        Book book = load(owner);
        auto it = book.contacts.find(id);
        if (it == book.contacts.end()) return std::nullopt;
        return it->second.first;
    });
}

uint64_t Contacts::version(uint64_t owner)
{
    return m.onIo([&] { return load(owner).version; });
}

std::vector<std::pair<uint64_t, bool>> Contacts::connects(uint64_t owner)
{
    return m.onIo([&] { return load(owner).connects; });
}

// Writes one record as a group; a phone is a group nested in it, so its end() comes before the
// record's own. Group and access are left out when 0. A phone goes out under KeyInternational even
// where the book kept it as typed, since the book stores a single form.
void Contacts::writeRecord(Entries& e, const ContactRecord& r)
{
    e.group(KeyRecord).u64(KeyId, r.id).u32(KeyFlags, r.flags).u64(KeyUserId, r.userId);
    e.text(KeyFirstName, r.firstName).text(KeyLastName, r.lastName);
    if (r.groupId) e.u64(KeyGroupId, r.groupId);
    if (r.access) e.u64(KeyAccess, r.access);
    for (const std::string& phone : r.phones) e.group(KeyPhone).str(KeyInternational, phone).end();
    e.end();
}

void Contacts::writeNumberOnly(Entries& e, const std::string& digits)
{
    // devservice's numbers are North American: ten digits after a 1 are a US number.
    const bool us = digits.size() == 11 && digits[0] == '1';
    // Two groups are opened here: the end() after the number closes the phone, the last one the
    // record. "14155550100" is written with country US, the E.164 digits without a plus and the
    // international form "+14155550100"; "442079460000" gets no country.
    e.group(KeyRecord).group(KeyPhone);
    if (us) e.str(KeyCountry, "US");
    e.str(KeyE164, digits).str(KeyInternational, "+" + digits).end();
    e.end();
}

void Contacts::pushRecords(uint64_t owner, const std::vector<ContactRecord>& records,
                           const std::vector<uint64_t>& removed, std::optional<uint64_t> version)
{
    Entries e;
    for (uint64_t id : removed) e.u64(KeyRemoved, id);
    for (const ContactRecord& r : records) writeRecord(e, r);
    if (version) e.u64(KeyVersion, *version);
    // rawPacket is given the type separately, so the first 16 bytes of the encoded command are cut
    // off. What remains of its fixed part has to come before the entries, as readers look for
    // entries after kFixedSize.
    UCP::PKT::ContactCmd head(Push, 0, 0);
    std::string bytes =
        Module::rawPacket(UCP::PKT::ContactCmd::kType, 0, 0, Wire::bytesOf(head).substr(16) + e.bytes());
    // add and change call this on the I/O thread and knobs from others, so onIo has to work from
    // both. The entries are built before it, as they need nothing from the store.
    m.onIo([&] { m.toUsers({owner}, bytes); });
}

void Contacts::pushSuggested(uint64_t owner, uint64_t version, const std::vector<std::vector<uint64_t>>& lists)
{
    Entries e;
    // One entry holds a whole list as the ids' bytes in memory, eight for an id and in the
    // machine's byte order: three ids make 24 bytes.
    for (const auto& ids : lists)
        e.str(KeyUids, std::string(reinterpret_cast<const char*>(ids.data()), ids.size() * sizeof(uint64_t)));
    UCP::PKT::ContactCmd head(Ready, version, 0);
    std::string bytes =
        Module::rawPacket(UCP::PKT::ContactCmd::kType, 0, 0, Wire::bytesOf(head).substr(16) + e.bytes());
    m.onIo([&] { m.toUsers({owner}, bytes); });
}

void Contacts::onRequest(Connection& c, const std::string& b)
{
    const auto req = Wire::readAs<UCP::PKT::ContactCmd>(b);
    const uint16_t command = req->command();
    // Tested before the knobs, so a refusal set for tests does not touch it.
    if (command == Ready) return; // the persona is ready: nothing to answer
    if (m_knobs.refused(m, c, b, command)) return;
    // A request without a request id ends here, before a handler could change the book.
    if (!Wire::requestId(b)) return;
    // The id field depends on the command: a version for Sync, a group for LoadGroup, a contact
    // for the favourites, Delete and Save, and a user for the two connect commands.
    switch (command) {
    case Sync: return sync(c, b, req->id());
    case Suggest: return suggest(c, b);
    case LoadGroup: return loadGroup(c, b, req->id());
    case Add: return add(c, b);
    case FavoriteOn:
    case FavoriteOff:
    case Delete:
    case Save:
    case RequestConnect:
    case ApplyConnect: return change(c, b, command, req->id());
    default: return m.replyError(c, b, NotSupported, "Unknown contact command");
    }
}

// Sends what changed after version from. With the book at 9 and from 6, that is the removals and
// contacts numbered 7 to 9; from 9 gives the version alone, and from 12 the whole book. A contact
// changed several times goes out once, in its latest state.
void Contacts::sync(Connection& c, const std::string& b, uint64_t from)
{
    const Book book = load(c.userId);
    // A version the book never had (or none) gets the whole book.
    const bool full = from == 0 || from > book.version;
    Entries e;
    // A whole book is marked as such and carries no removed ids.
    if (full)
        e.u32(KeyFull, 1);
    else
        for (const auto& [id, at] : book.removed)
            if (at > from) e.u64(KeyRemoved, id);
    for (const auto& [id, entry] : book.contacts)
        if (full || entry.second > from) writeRecord(e, entry.first);
    e.u64(KeyVersion, book.version);
    m_knobs.answerOk(m, c, b, Sync, e.bytes());
}

void Contacts::suggest(Connection& c, const std::string& b)
{
    const auto req = Wire::readKV(b, UCP::PKT::ContactCmd::kFixedSize);
    std::string number, text;
    for (UCP::PKT::KVCursor cur(*req); cur.hasEntry(); cur.nextSibling()) {
        // A phone that is a group is passed over here: the number searched for is a plain text
        // entry.
        if (cur.id() == KeyPhone && !cur.isGroupOpen()) {
            cur.copyString(number);
            // Reduced to digits because the book's phones are compared that way below; a text
            // without digits leaves number empty, and the search by name can run.
            number = digitsOf(number);
        } else if (cur.id() == KeyText && !cur.isGroupOpen()) {
            cur.copyString(text);
        }
    }
    // Suggestions are people and numbers outside the caller's book: the client lists the book's
    // own entries itself, and an echoed entry would show a second time as an unnamed suggestion.
    // A text finds the users whose names hold it and whose privacy lets anybody find them by name.
    Entries e;
    const Book book = load(c.userId);
    // Runs a test over the book's records; entry.second is the pair of record and version, so its
    // first is the record.
    auto inBook = [&](auto&& holds) {
        return std::any_of(book.contacts.begin(), book.contacts.end(),
                           [&](const auto& entry) { return holds(entry.second.first); });
    };
    auto userInBook = [&](uint64_t userId) {
        return inBook([&](const ContactRecord& r) { return r.userId == userId; });
    };
    // The record keeps id 0, since the user is no contact of this book.
    auto writeUser = [&](const User& u, const std::string& phone) {
        ContactRecord r;
        r.userId = u.id;
        r.firstName = u.firstName;
        r.lastName = u.lastName;
        if (!phone.empty()) r.phones = {phone};
        r.access = m.m_objects.userExtras(u.id).access;
        writeRecord(e, r);
    };
    if (number.empty() && text.size() >= kNameSearchMin) {
        // The limit is handed to the store before the skips below, and nobody is fetched in place
        // of a skipped user, so fewer may be sent.
        for (const User& u : m.m_store.usersNamed(text, kNameSearchMax)) {
            if (u.id == c.userId || !m.m_accounts.findableByName(u.id)) continue;
            if (userInBook(u.id)) continue;
            ContactRecord r;
            r.userId = u.id;
            // A user with neither first nor last name is shown under the display name.
            r.firstName = u.firstName.empty() && u.lastName.empty() ? u.displayName : u.firstName;
            r.lastName = u.lastName;
            r.access = m.m_objects.userExtras(u.id).access;
            writeRecord(e, r);
        }
    }
    if (!number.empty()) {
        // When the number belongs to a user who is in the book already, nothing is written: the
        // branch for a bare number is for numbers without a user.
        if (auto u = m.m_store.userByPhoneDigits(number)) {
            if (!userInBook(u->id)) writeUser(*u, "+" + number);
        } else if (!inBook([&](const ContactRecord& r) {
                       // Digits against digits, so "+1 415 555 0100" in the book matches a search
                       // for 14155550100.
                       return std::any_of(r.phones.begin(), r.phones.end(),
                                          [&](const std::string& p) { return digitsOf(p) == number; });
                   })) {
            writeNumberOnly(e, number);
        }
    }
    // Answered even when nothing was found, with no entries.
    m_knobs.answerOk(m, c, b, Suggest, e.bytes());
}

void Contacts::loadGroup(Connection& c, const std::string& b, uint64_t groupId)
{
    // Only a member of the group learns its members.
    if (!m.m_roster->groupOf(c.userId, groupId)) return m.replyError(c, b, NotFound, "No such group");
    RosterStore roster(m.m_server.store());
    Entries e;
    for (uint64_t userId : roster.members(groupId)) {
        auto u = m.m_store.userById(userId);
        // A member id without a user is passed over, and the others are still sent.
        if (!u) continue;
        ContactRecord r;
        r.userId = u->id;
        r.groupId = groupId;
        r.firstName = u->firstName;
        r.lastName = u->lastName;
        writeRecord(e, r);
    }
    m_knobs.answerOk(m, c, b, LoadGroup, e.bytes());
}

// Reads a client's record from the entries after the fixed part. KeyId and KeyAccess are not taken
// from the client, so id and access stay 0; add and change set the id themselves.
ContactRecord Contacts::readRecord(const std::string& b, uint32_t fixedSize)
{
    const auto req = Wire::readKV(b, fixedSize);
    ContactRecord r;
    for (UCP::PKT::KVCursor cur(*req); cur.hasEntry(); cur.nextSibling()) {
        switch (cur.id()) {
        case KeyFirstName: cur.copyString(r.firstName); break;
        case KeyLastName: cur.copyString(r.lastName); break;
        case KeyFlags: r.flags = cur.getU32(); break;
        case KeyUserId: r.userId = cur.getU64(); break;
        case KeyGroupId: r.groupId = cur.getU64(); break;
        case KeyPhone: {
            if (!cur.isGroupOpen()) break;
            // A copy steps into the group while cur stays on its opening, so that the outer
            // nextSibling passes over the group as a whole.
            UCP::PKT::KVCursor in = cur;
            std::string international, e164, raw;
            for (in.next(); in.hasEntry() && !in.isGroupClose(); in.nextSibling()) {
                if (in.id() == KeyInternational) international = in.getString().view();
                if (in.id() == KeyE164) e164 = in.getString().view();
                if (in.id() == KeyRaw) raw = in.getString().view();
            }
            const std::string phone = bookPhone(international, e164, raw);
            // Empty only if the group held none of the three forms, or empty ones.
            if (!phone.empty()) r.phones.push_back(phone);
            break;
        }
        default: break;
        }
    }
    return r;
}

void Contacts::add(Connection& c, const std::string& b)
{
    ContactRecord r = readRecord(b, UCP::PKT::ContactCmd::kFixedSize);
    // A client may add a user by id alone; the names then come from the user's account. If there
    // is no such user the contact is added without names.
    if (r.firstName.empty() && r.lastName.empty() && r.userId)
        if (auto u = m.m_store.userById(r.userId)) {
            r.firstName = u->firstName;
            r.lastName = u->lastName;
        }
    Book book = load(c.userId);
    r.id = 0;
    const uint64_t id = book.put(r);
    save(c.userId, book);
    // The answer with the new id is handed over before the push that carries the record under that
    // id.
    m_knobs.answerOk(m, c, b, Add, Entries().u64(KeyNewId, id).bytes());
    // The owner's clients get the entry as the book keeps it (numbers in international form).
    r.id = id;
    pushRecords(c.userId, {r}, {});
}

void Contacts::change(Connection& c, const std::string& b, uint16_t command, uint64_t id)
{
    Book book = load(c.userId);
    // Handled before the lookup, because the id here names a user who need not be in the book.
    if (command == RequestConnect || command == ApplyConnect) {
        // The flag counts for ApplyConnect alone: flags 3 give 3 & 1 = 1, accepted, and flags 2
        // give 0. A RequestConnect is noted with false whatever its flags.
        book.connects.emplace_back(id, command == ApplyConnect && (Wire::u16At(b, 18) & 1) != 0);
        save(c.userId, book);
        return m.replyOk(c, b);
    }
    auto it = book.contacts.find(id);
    if (it == book.contacts.end()) return m.replyError(c, b, NotFound, "No such contact");
    // A copy, so it stays valid when Delete erases the entry that it points to.
    ContactRecord r = it->second.first;
    switch (command) {
    case FavoriteOn: r.flags |= kFavorite; break;
    // Clears the favourite bit alone: flags 5 become 4.
    case FavoriteOff: r.flags &= ~kFavorite; break;
    case Save: {
        // Save replaces the record as a whole: what the client leaves out falls back to its
        // default, not to the old value. The id comes from the request's fixed part.
        ContactRecord given = readRecord(b, UCP::PKT::ContactCmd::kFixedSize);
        given.id = id;
        r = given;
        break;
    }
    case Delete: book.remove(id); break;
    }
    // A put after Delete would bring the contact back and drop its removed mark.
    if (command != Delete) book.put(r);
    save(c.userId, book);
    m.replyOk(c, b);
    if (command == Save) pushRecords(c.userId, {r}, {});
}

} // namespace DevService::Chat
