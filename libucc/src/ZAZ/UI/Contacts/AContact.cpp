/*
 * Keeps a contact's two records, userInfo for the user side and abInfo for the address book, and
 * derives its flags, display name, sort key and connection status from them. A setter that accepts
 * new data calls updateFlags, then updateName, and returns whether the name changed. Changes to
 * the contact wait in a linked list of counted actions: the head is started when the client is
 * ready, and runNextAction must be called with that head once it completes. The contact also holds
 * a counted reference to its user.
 */
#include "ZAZ/UI/Contacts/AContact.h"

#include "Log/Log.h"
#include "Utils/unicode.h"
#include "ZAZ/PhoneUID.h"
#include "ZAZ/UI/Contacts/AContactAction.h"
#include "ZAZ/UI/Contacts/AContactsList.h"
#include "ZAZ/UI/Contacts/AUser.h"
#include "ZAZ/UI/Contacts/AUserInfo.h"
#include "ZAZ/LogValues.h"
#include "ZAZ/UI/Session/NetClient.h"

namespace ZAZ::UI {

using LogValues::ull;

namespace {

// Counts up only, so serials start at 1 and are not reused until the counter wraps; s_live below
// also goes down.
std::atomic<uint32_t> s_serial{0};
std::atomic<uint32_t> s_live{0};

// Log bit of the contact's construction lines.
constexpr uint32_t kContactLogBit = 0x200000;

bool isLetter(uint32_t cp)
{
    return Utils::isUpper(cp) || Utils::isLower(cp);
}

// A phone UID stands for a number and not a real user, so callers treat it like no user at all.
bool noUserOrPhone(uint64_t uid)
{
    return uid == 0 || isPhoneUID(uid);
}

} // namespace

AContact::AContact(uint64_t owner) : serial(s_serial.fetch_add(1) + 1), ownerUid(owner)
{
    s_live.fetch_add(1);
    TK_LOG(kContactLogBit, "ZAZ::UI::AContact[%p]::AContact(%u)", static_cast<void*>(this), serial);
    updateFlags();
}

AContact::~AContact()
{
    TK_LOG(kContactLogBit, "ZAZ::UI::AContact[%p]::~AContact(%u, %llu)", static_cast<void*>(this), serial,
           ull(abInfo.id));
    // A set owner marks a temporary contact, which the owner files under the user's id. This must
    // run before the user is released below.
    if (owner) {
        if (m_user) {
            LOG_DBG("ZAZ::UI Remove tmp contact %p from owner %p with uid %llu", static_cast<void*>(this),
                    static_cast<void*>(owner), ull(m_user->userId()));
            owner->eraseTmpContact(m_user->userId());
        } else {
            LOG_PNC("ZAZ::UI::AContact[%p] user is NULL for tmp contact", static_cast<void*>(this));
        }
    }
    // Actions are cancelled while the user is still held.
    cancelActions();
    if (m_user) m_user->release();
    s_live.fetch_sub(1);
}

uint32_t AContact::liveCount() noexcept
{
    return s_live.load();
}

bool AContact::setUser(AUser* user)
{
    if (user != m_user) {
        // The new user is referenced before the old one is released, so dropping the old one can't
        // destroy the new one first.
        if (user) user->addRef();
        if (m_user) m_user->release();
        m_user = user;
    }
    if (m_user)
        userInfo.fromUser(*m_user);
    else
        userInfo.clear();
    updateFlags();
    return updateName();
}

bool AContact::setUserInfo(const ContactInfo& record)
{
    userInfo.assign(record, true);
    updateFlags();
    return updateName();
}

bool AContact::setUserInfoFromNet(const AUserInfo& record)
{
    // An assigned user object is the source of userInfo, so a separate record is refused and the
    // name reported as unchanged.
    if (m_user) {
        LOG_PNC("ZAZ::UI ignore user info for contact %llu : %llu have assigned user object %p", ull(abInfo.id),
                ull(m_user->userId()), static_cast<void*>(m_user));
        return false;
    }
    userInfo.fromUserInfo(record);
    updateFlags();
    return updateName();
}

bool AContact::setABInfo(ContactInfo& record)
{
    // Each queued action may adjust the incoming record, in queue order, before it is stored. This
    // is why the record is not const and why the loop must come before assign.
    for (AContactAction* a = m_actions; a; a = a->next) a->applyPending(record);
    abInfo.assign(record, true);
    updateFlags();
    return updateName();
}

uint64_t AContact::userId() const noexcept
{
    // The user object comes first, then the user record, then the address book.
    if (m_user) return m_user->userId();
    return userInfo.userId != 0 ? userInfo.userId : abInfo.userId;
}

void AContact::updateFlags()
{
    // A single known id, a user object or the AddedByAction flag is enough to make the contact
    // identified.
    const bool unidentified =
        !m_user && !hasFlag(AddedByAction) && userInfo.userId == 0 && abInfo.userId == 0 && abInfo.id == 0;
    setFlag(Unidentified, unidentified);
    setFlag(Verified, userInfo.isVerified());
    setFlag(Favorite, abInfo.isFavorite());
    setFlag(UserSource2, m_user && m_user->info().source == 2);
    // A roster member (in any roster group, the private group 0 included) or the own user is connected.
    const bool confirmed = (m_user && m_user->keepsRosterPlace()) || abInfo.confirmation == 2;
    // assign and clear overwrite this field, so updateFlags must run after each change to
    // userInfo.
    userInfo.confirmation = confirmed ? 2 : 0;
}

bool AContact::updateName()
{
    const ContactInfo& r = activeRecord();
    std::string name = r.firstName;
    // The space needs both parts: "Ann" and "Lee" give "Ann Lee", while "Lee" alone gets no
    // leading space.
    if (!r.firstName.empty() && !r.lastName.empty()) name += ' ';
    name += r.lastName;
    // A nameless contact shows its first number, but not if it belongs to a real user.
    if (name.empty() && noUserOrPhone(userId()) && !r.phoneNumbers.empty())
        name = r.phoneNumbers.front().displayForm(kDefaultRegion);
    if (name == displayName) return false;
    displayName = name;
    sortKey.clear();
    // A leading space sorts before letters, so names that start with a digit or sign come first:
    // "7up" gives " 7UP", ahead of "ANN".
    if (!name.empty() && !isLetter(Utils::firstCodePoint(name))) sortKey += ' ';
    Utils::appendUpperUtf8(sortKey, name);
    return true;
}

// The first match decides: a roster place gives 6, then the address book's confirmation, then
// mcStatus. With confirmation 0 and mcStatus 1 the switch falls through to the second one and
// returns 3; with confirmation 2 it returns 4 whatever mcStatus says.
uint32_t AContact::connectionStatus() const noexcept
{
    if (noUserOrPhone(userId())) return 0;
    if (m_user && m_user->keepsRosterPlace()) return 6;
    if (inAddressBook()) {
        switch (abInfo.confirmation) {
        case 2: return 4;
        case 1: return 2;
        case 3: return 1;
        default: break;
        }
    }
    switch (userInfo.mcStatus) {
    case 1: return 3;
    case 2: return 5;
    case 4: return 1;
    default: return 0;
    }
}

bool AContact::isResolved() const noexcept
{
    if (m_user) return m_user->hasFlag(AUser::NetInfoReceived);
    // Without a user object, a group id that has no user id yet is the one unresolved case.
    return !(userInfo.groupId != 0 && userInfo.userId == 0);
}

bool AContact::isInGroup(uint64_t groupId) const noexcept
{
    return m_user && m_user->info().hasGroup(groupId);
}

bool AContact::hasNumber(Utils::StrSlice text, bool exact) const noexcept
{
    for (const PhoneNumberInfo& n : activeRecord().phoneNumbers)
        if (n.matches(text, exact)) return true;
    return false;
}

int32_t AContact::findNumber(Utils::StrSlice digits, bool exact) const noexcept
{
    const auto& numbers = activeRecord().phoneNumbers;
    for (size_t i = 0; i < numbers.size(); ++i) {
        const std::string_view e = numbers[i].e164;
        // Exact compares the whole number, otherwise any part will do: "234" is found in "12345"
        // only when exact is false. Empty digits then match the first number.
        if (exact ? e == digits.view() : e.find(digits.view()) != std::string_view::npos)
            return static_cast<int32_t>(i);
    }
    return -1;
}

int32_t AContact::findNumberText(Utils::StrSlice text) const
{
    std::string digits;
    // The result of digitsOf selects the mode: true asks for the whole number, false for a part of
    // it.
    const bool plus = PhoneNumberInfo::digitsOf(digits, text);
    return findNumber(digits, plus);
}

int32_t AContact::callNumberIndex(const CallHint* hint) const noexcept
{
    // A hint that matches no number is not an error: the first number is used, and -1 is returned
    // only if there are none.
    if (hint && (hint->flags & HintMatchNumber) != 0) {
        const int32_t i = findNumber(hint->number, (hint->flags & HintExact) != 0);
        if (i >= 0) return i;
    }
    return activeRecord().phoneNumbers.empty() ? -1 : 0;
}

void AContact::start(AContactAction* action)
{
    action->start();
}

void AContact::addAction(AContactAction* action, bool clientReady)
{
    if (!m_actions) {
        // The queue holds its own reference, dropped in runNextAction or cancelActions.
        action->addRef();
        m_actions = action;
        if (clientReady) {
            LOG_DBG("ZAZ::UI::AContact[%p] %llu run first action %s[%p]", static_cast<void*>(this), ull(abInfo.id),
                    action->name, static_cast<void*>(action));
            start(action);
        } else {
            LOG_DBG("ZAZ::UI::AContact[%p] %llu add first action %s[%p]", static_cast<void*>(this), ull(abInfo.id),
                    action->name, static_cast<void*>(action));
        }
        return;
    }
    AContactAction* last = m_actions;
    // The head may already be running, so it is not asked to absorb the new action. With A and B
    // queued, a new C is offered to B alone; if B takes it, C is neither queued nor referenced.
    for (AContactAction* a = m_actions->next; a; a = a->next) {
        if (a->absorb(action)) {
            LOG_DBG("ZAZ::UI::AContact[%p] %llu action %s[%p] consumed by %s[%p]", static_cast<void*>(this),
                    ull(abInfo.id), action->name, static_cast<void*>(action), a->name, static_cast<void*>(a));
            return;
        }
        // Ends up at the tail, where the new action is linked.
        last = a;
    }
    LOG_DBG("ZAZ::UI::AContact[%p] %llu add action %s[%p]", static_cast<void*>(this), ull(abInfo.id), action->name,
            static_cast<void*>(action));
    action->addRef();
    action->next = nullptr;
    last->next = action;
}

// Starts the head that addAction or runNextAction left waiting because the client was not ready.
void AContact::runFirstActionOnReady()
{
    if (!m_actions) return;
    LOG_DBG("ZAZ::UI::AContact[%p] %llu run first action %s[%p] on ready client", static_cast<void*>(this),
            ull(abInfo.id), m_actions->name, static_cast<void*>(m_actions));
    start(m_actions);
}

void AContact::runNextAction(AContactAction* completed, bool clientReady)
{
    // Only the head can complete; any other action is logged and the queue stays as it is.
    if (completed != m_actions) {
        LOG_PNC("ZAZ::UI::AContact[%p] %llu first action is %p but completed is %p", static_cast<void*>(this),
                ull(abInfo.id), static_cast<void*>(m_actions), static_cast<void*>(completed));
        return;
    }
    // Read before the release below, which may destroy the action.
    const uint32_t channel = completed->channel();
    m_actions = completed->next;
    completed->next = nullptr;
    completed->release();
    if (m_actions) {
        if (clientReady) {
            LOG_DBG("ZAZ::UI::AContact[%p] %llu run next action %s[%p]", static_cast<void*>(this), ull(abInfo.id),
                    m_actions->name, static_cast<void*>(m_actions));
            start(m_actions);
        } else {
            LOG_DBG("ZAZ::UI::AContact[%p] %llu wait client ready for next action %s[%p]", static_cast<void*>(this),
                    ull(abInfo.id), m_actions->name, static_cast<void*>(m_actions));
        }
        return;
    }
    // The contacts list is told once the queue has run empty, not after each action.
    if (m_client)
        if (AContactsList* list = m_client->findContactsList(channel, ownerUid)) list->onContactChanged(this);
}

void AContact::cancelActions()
{
    while (AContactAction* a = m_actions) {
        // Each action is unlinked before its cancel runs, so the queue no longer contains it
        // during that call. The release comes last because it may destroy the action.
        m_actions = a->next;
        a->next = nullptr;
        a->cancel();
        a->release();
    }
}

} // namespace ZAZ::UI
