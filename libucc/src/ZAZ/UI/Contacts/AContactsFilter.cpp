/*
 * Maintains a filtered view of a contacts source: rows that pass the mode, flags, ignore list and
 * text go to m_contacts, and users suggested by the service who are not in the contact list go to
 * m_suggestions, which at() numbers after them. init() attaches the source and sets the filter;
 * later changes arrive through contactAdded(), contactChanged() and contactRemoved(), which update
 * the rows first and then notify. Suggestions are requested when a timer fires or the client
 * becomes ready, one request at a time under SuggestionsPending, and a reply is used if its text
 * still equals m_text. close() detaches the source and stops the timer.
 */
#include "ZAZ/UI/Contacts/AContactsFilter.h"

#include "Log/Log.h"
#include "Log/Redact.h"
#include "Utils/unicode.h"
#include "ZAZ/PhoneUID.h"
#include "ZAZ/UI/Contacts/AContact.h"
#include "ZAZ/UI/Contacts/AContactsList.h"
#include "ZAZ/UI/Contacts/AUser.h"
#include "ZAZ/UI/Contacts/AUsersList.h"
#include "ZAZ/UI/Contacts/BusyFirstContactsSource.h"
#include "ZAZ/UI/Contacts/DefaultContactsSource.h"
#include "ZAZ/UI/Contacts/FavoritesFirstContactsSource.h"
#include "ZAZ/UI/Contacts/GroupContactsSource.h"
#include "ZAZ/UI/Contacts/MyGroupContactsSource.h"
#include "ZAZ/UI/Contacts/MyRegularsContactsSource.h"
#include "ZAZ/UI/Contacts/MySuggestionsContactsSource.h"
#include "ZAZ/UI/Session/NetClient.h"
#include "ZAZ/UI/Contacts/SuggestedListSource.h"
#include "ZAZ/UI/Contacts/ZAZSuggestionsRequest.h"

#include <algorithm>

namespace ZAZ::UI {

namespace {

// Cleared when a regulars, suggested or group source is created, so that such a filter requests no
// suggestions and does not hide the persona's own row.
constexpr uint32_t kSuggestMask =
    AContactsFilter::NameSuggestions | AContactsFilter::NumberSuggestions | AContactsFilter::HideSelf;

bool contains(const std::string& hay, const std::string& needle)
{
    return hay.find(needle) != std::string::npos;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

} // namespace

// Brings the timer in line with the filter: started while the text lacks suggestions and the
// client is ready, otherwise stopped if running. Callers change the text or the pending flag
// first, because needSuggestions() reads both.
void AContactsFilter::SuggestionsTimer::update()
{
    AContactsFilter* f = m_filter;
    // The timer is a counted object of its own and can outlast the filter, hence the null check
    // here and in onTimer().
    if (!f) return;
    const bool ready = f->isClientReady();
    if (f->needSuggestions() && ready) {
        LOG_DBG("ZAZ::UI::AContactsFilter[%p] start suggestion timer ...", static_cast<void*>(f));
        f->startTimer(kSuggestionsMs);
    } else if (f->isTimerActive()) {
        LOG_DBG("ZAZ::UI::AContactsFilter[%p] stop suggestion timer ...", static_cast<void*>(f));
        f->stopTimer();
    } else {
        LOG_DBG("ZAZ::UI::AContactsFilter[%p] suggestion timer not need (%i, %i) ...", static_cast<void*>(f),
                ready ? 1 : 0, f->hasFlag(SuggestionsPending) ? 1 : 0);
    }
}

bool AContactsFilter::SuggestionsTimer::onTimer()
{
    if (m_filter) m_filter->onSuggestionsTimer();
    return false;
}

AContactsFilter::AContactsFilter(NetClient* client, uint32_t channel, uint64_t personaUid)
    : m_client(client),
      m_personaUid(personaUid),
      m_channel(channel),
      m_timer(RefObj::Ptr<SuggestionsTimer>::adopt(new SuggestionsTimer(client, channel, this)))
{
    LOG_MA1("ZAZ::UI::AContactsFilter[%p]::AContactsFilter()", static_cast<void*>(this));
}

AContactsFilter::~AContactsFilter()
{
    LOG_MA1("ZAZ::UI::AContactsFilter[%p]::~AContactsFilter()", static_cast<void*>(this));
    // A filter dropped without close must not stay linked from its source.
    if (m_source && m_source->filter() == this) m_source->detach();
    m_timer->unlink();
    if (m_client) m_timer->stop();
}

AContactsList* AContactsFilter::contactsList() const
{
    return m_client ? m_client->findContactsList(m_channel, m_personaUid) : nullptr;
}

AUsersList* AContactsFilter::usersList() const
{
    return m_client ? m_client->findUsersList(m_channel, m_personaUid) : nullptr;
}

CntUserPriorityManager* AContactsFilter::priorityManager() const
{
    return m_client ? m_client->priorityManager() : nullptr;
}

bool AContactsFilter::isClientReady() const
{
    return m_client && m_client->isReady(m_channel);
}

void AContactsFilter::startTimer(uint32_t ms)
{
    if (m_client) m_timer->start(ms);
}

void AContactsFilter::stopTimer()
{
    if (m_client) m_timer->stop();
}

bool AContactsFilter::isTimerActive() const
{
    return m_timer->isActive();
}

AContact* AContactsFilter::at(size_t index) const noexcept
{
    if (index < m_contacts.size()) return m_contacts[index].contact.get();
    // From here the index counts within the suggestions. With 3 contacts and 2 suggestions, index
    // 4 becomes 1, the second suggestion, while index 5 becomes 2 and gives null.
    index -= m_contacts.size();
    return index < m_suggestions.size() ? m_suggestions[index].contact.get() : nullptr;
}

// Sources.

void AContactsFilter::setSource(ContactsSource* source)
{
    m_source = RefObj::Ptr<ContactsSource>::adopt(source);
}

void AContactsFilter::createStdSource(uint32_t type)
{
    // A filter takes one source through these calls: a second is refused with a log and the first
    // stays in place.
    if (m_source) {
        LOG_PNC("ZAZ::UI contacts filter already have source");
        return;
    }
    if (type == Regulars || type == Suggested) m_flags &= ~kSuggestMask;
    NetClient* c = m_client.get();
    switch (type) {
    case Regulars: setSource(new MyRegularsContactsSource(c, this, m_personaUid, m_channel, priorityManager())); break;
    case Suggested: setSource(new MySuggestionsContactsSource(c, this, m_personaUid, m_channel)); break;
    case FavoritesFirst: setSource(new FavoritesFirstContactsSource(c, this, m_personaUid, m_channel)); break;
    case BusyFirst: setSource(new BusyFirstContactsSource(c, this, m_personaUid, m_channel)); break;
    case SuggestedList: setSource(new SuggestedListSource(c, this, m_personaUid, m_channel)); break;
    default: LOG_PNC("ZAZ::UI:: unsuported contacts filter std source %u", type); break;
    }
}

void AContactsFilter::createGroupSource(uint64_t groupId)
{
    if (m_source) {
        LOG_PNC("ZAZ::UI contacts filter already have source");
        return;
    }
    m_flags &= ~kSuggestMask;
    AUsersList* users = usersList();
    AUser* me = users ? users->me() : nullptr;
    // The persona's own user record decides which group source is used; without a users list or an
    // own user the general one is taken.
    if (me && me->info().hasGroup(groupId))
        setSource(new MyGroupContactsSource(m_client.get(), this, m_personaUid, m_channel, groupId));
    else
        setSource(new GroupContactsSource(m_client.get(), this, m_personaUid, m_channel, groupId));
}

void AContactsFilter::init(uint32_t mode, const std::string& text)
{
    // A special source has to be created before init(); otherwise the default one is installed
    // here, and the create calls then refuse.
    if (!m_source) setSource(new DefaultContactsSource(m_client.get(), this, m_personaUid, m_channel));
    // A second init only sets the filter again: attaching twice would list every row twice.
    if (!m_sourceAttached) {
        m_source->attach();
        m_sourceAttached = true;
    }
    // Not forced, so repeating init() with the current mode and text changes nothing.
    setFilter(mode, text, false);
}

void AContactsFilter::close()
{
    // The source itself is kept, so a later init() attaches it again.
    m_sourceAttached = false;
    // Once only: a contact list that went away has detached its sources already.
    if (m_source && m_source->filter() == this) m_source->detach();
    setFlag(Alive, false);
    stopTimer();
}

void AContactsFilter::onSourceReady()
{
    LOG_INF("ZAZ::UI::AContactsFilter::onSourceReady()");
}

// Setting the filter.

void AContactsFilter::recogniseNumber()
{
    // Tries to read m_text as a phone number. "+12 (34) 5-6" gives m_number "123456" with both
    // number flags set; "12A" gives an empty m_number and LikeNumber stays off.
    size_t b = 0, e = m_text.size();
    while (b < e && isBlank(m_text[b])) ++b;
    while (e > b && isBlank(m_text[e - 1])) --e;
    if (b == e) return;
    if (m_text[b] == '+') {
        setFlag(NumberBeginsWithPlus, true);
        ++b;
    }
    for (size_t i = b; i < e; ++i) {
        const char c = m_text[i];
        if (c >= '0' && c <= '9') {
            m_number += c;
        } else if (c != ' ' && c != '(' && c != ')' && c != '-' && c != '.') {
            // One foreign character makes the whole text a name, so digits gathered so far are
            // dropped.
            m_number.clear();
            return;
        }
    }
    // Text made of separators alone, such as "+" or "()", has no digits and is not taken for a
    // number.
    if (!m_number.empty()) setFlag(LikeNumber, true);
}

void AContactsFilter::setFilter(uint32_t mode, const std::string& text, bool force)
{
    std::string upper;
    // The text is compared and stored in upper case, so "ann" after "ANN" is the same filter;
    // matches() searches sortKey and altNames with this form.
    Utils::appendUpperUtf8(upper, Utils::StrSlice(text));
    if (mode == m_mode && upper == m_text && !force) {
        LOG_DBG("ZAZ::UI::AContactsFilter[%p] ignore same filter settings", static_cast<void*>(this));
        return;
    }
    m_mode = mode;
    m_text = std::move(upper);
    // recogniseNumber() appends digits and only turns flags on, so what the previous text left
    // must be cleared before it runs.
    m_number.clear();
    setFlag(LikeNumber | NumberBeginsWithPlus, false);
    recogniseNumber();
    LOG_DBG("ZAZ::UI::AContactsFilter[%p] set filter mode %u, expr: [%s], number: [%s], begin: %s",
            static_cast<void*>(this), m_mode, Log::textSize(m_text).c_str(), Log::maskedNumber(m_number).c_str(),
            hasFlag(NumberBeginsWithPlus) ? "YES" : "NO");
    m_timer->update();
    // The rows are rebuilt just when the source is ready; until then they stay as they were.
    if (m_source && m_source->isReady()) reloadFromSource();
    if (suggestionsWanted()) {
        // A forced call may come with unchanged text, for which no new request would be made, so
        // suggestions whose user is now in m_ignoreUids are taken out here. Without force, the
        // suggestions of the earlier text stay until a reply for the new one replaces them.
        if (force) {
            for (auto it = m_suggestions.begin(); it != m_suggestions.end();) {
                if (m_ignoreUids.count(it->contact->userId()))
                    it = m_suggestions.erase(it);
                else
                    ++it;
            }
        }
    } else {
        clearSuggestions();
    }
}

// Matching.

bool AContactsFilter::passesMode(AContact* c)
{
    // ByNumber has no case here because matches() settles that mode before calling this.
    switch (m_mode) {
    case All: return true;
    case AddressBook: return c->inAddressBook();
    case ServiceUsers: return c->user() != nullptr;
    case Favorites: return c->hasFlag(AContact::Favorite);
    case NumbersOnly: {
        const uint64_t uid = c->userId();
        // Keeps contacts without a user as well as those whose user id merely stands for a phone
        // number.
        return uid == 0 || ZAZ::isPhoneUID(uid);
    }
    default: LOG_PNC("ZAZ::UI unsuported contact filter mode %u", m_mode); return false;
    }
}

bool AContactsFilter::matches(AContact* c)
{
    if (!c) return false;
    if (c->hasFlag(AContact::Duplicate) && !hasFlag(WithDuplicates)) return false;
    // In this mode the number alone decides: the self, group and ignore checks below are not
    // applied.
    if (m_mode == ByNumber) return c->hasNumber(Utils::StrSlice(m_number), hasFlag(NumberBeginsWithPlus));
    if (!passesMode(c)) return false;
    if (hasFlag(HideSelf) && c->userId() == m_personaUid) return false;
    const uint64_t groupId = c->activeRecord().groupId;
    if (hasFlag(HideGroups) && groupId != 0) return false;
    if (hasFlag(GroupsOnly) && groupId == 0) return false;
    if (m_ignoreUids.count(c->userId())) return false;
    if (m_text.empty()) return true;
    if (contains(c->sortKey, m_text) || (!c->altNames.empty() && contains(c->altNames, m_text))) return true;
    // The number lookup is tried when the names did not match and the text reads as a number.
    // "+1234" looks for "1234" with an exact match, "1234" without the plus for a looser one; a
    // result of 0 already counts as found.
    return hasFlag(LikeNumber) && c->findNumber(Utils::StrSlice(m_number), hasFlag(NumberBeginsWithPlus)) >= 0;
}

// Changes from the source.

void AContactsFilter::reloadFromSource()
{
    // Rebuilds the rows without a callback for each one and leaves the suggestions alone. Without
    // a source the result is empty.
    m_contacts.clear();
    if (!m_source) return;
    for (const ContactsArray::Entry& e : m_source->contacts())
        if (matches(e.contact.get())) m_contacts.insert(e.contact.get(), e.key);
    LOG_DBG("ZAZ::UI::AContactsFilter[%p] found %u contacts in main source", static_cast<void*>(this),
            static_cast<unsigned>(m_contacts.size()));
}

void AContactsFilter::contactAdded(AContact* contact, uint64_t key)
{
    // A new contact for a user shown as a suggestion takes that suggestion's place, without going
    // through matches(). Both arrays are changed before either callback, so a listener that calls
    // at() sees the final rows.
    auto s = m_suggestions.findByUser(contact->userId());
    if (s != m_suggestions.end()) {
        // Erasing the suggestion may drop its last reference, and onContactRemoved() still needs
        // the object.
        AContact::Ptr suggested(s->contact);
        m_contacts.insert(contact, key);
        m_suggestions.erase(s);
        onContactAdded(contact);
        onContactRemoved(suggested.get());
        return;
    }
    if (!matches(contact)) return;
    m_contacts.insert(contact, key);
    onContactAdded(contact);
}

void AContactsFilter::contactChanged(AContact* contact, uint64_t key, bool update)
{
    // A change can move a row in or out of the view. With the text "ANN", renaming Ann to Bea
    // removes the row, renaming Bea to Ann adds it, and a contact that matches before and after is
    // reported as changed. One that matches neither time causes no callback.
    if (matches(contact)) {
        if (m_contacts.insertOrUpdate(contact, key, update))
            onContactAdded(contact);
        else
            onContactChanged(contact);
        return;
    }
    // The row may hold the last reference, and the contact must outlive its removal for the
    // callback.
    AContact::Ptr hold(contact);
    if (m_contacts.removeContact(contact)) onContactRemoved(contact);
}

void AContactsFilter::contactRemoved(AContact* contact)
{
    AContact::Ptr hold(contact);
    if (m_contacts.removeContact(contact)) onContactRemoved(contact);
}

void AContactsFilter::unidentifiedContactChanged(AContact* contact)
{
    // Contacts not shown as suggestions are ignored here.
    if (m_suggestions.find(contact, false) != m_suggestions.end()) onContactChanged(contact);
}

// Suggestions.

bool AContactsFilter::suggestionsWanted() const
{
    // size() counts UTF-8 bytes, not letters: "AN" is 2 bytes and too short, while two Cyrillic
    // letters are 4 bytes and already enough.
    if (hasFlag(NameSuggestions) && (m_mode == All || m_mode == ServiceUsers) && m_text.size() >= 3) return true;
    // Separators do not count, so "12-345" just reaches the five digits needed. This branch
    // applies in any mode.
    return hasFlag(NumberSuggestions) && hasFlag(LikeNumber) && m_number.size() >= 5;
}

bool AContactsFilter::needSuggestions() const
{
    // A text that has had its answer is not asked for again, even when that answer held no
    // records.
    return suggestionsWanted() && !hasFlag(SuggestionsPending) && m_text != m_suggestionsText;
}

void AContactsFilter::clearSuggestions()
{
    m_suggestions.clear();
    // Forgetting the text as well lets the same text be requested again if the filter returns to
    // it.
    m_suggestionsText.clear();
}

void AContactsFilter::onSuggestionsTimer()
{
    // The text or the connection may have changed since the timer was started, so both conditions
    // are tested again.
    if (needSuggestions() && isClientReady()) sendSuggestionsRequest();
}

void AContactsFilter::sendSuggestionsRequest()
{
    if (hasFlag(SuggestionsPending)) {
        LOG_PNC("ZAZ::UI::AContactsFilter[%p] suggestions request already sent", static_cast<void*>(this));
        return;
    }
    LOG_INF("ZAZ::UI::AContactsFilter[%p] send suggestions request [%s] ...", static_cast<void*>(this),
            Log::textSize(m_text).c_str());
    // Set before sending, so that needSuggestions() is already false and onSuggestionsUpdated()
    // below reports a request under way.
    setFlag(SuggestionsPending, true);
    sendRequest();
    onSuggestionsUpdated();
}

void AContactsFilter::sendRequest()
{
    if (m_client) (new ZAZSuggestionsRequest(this))->send();
}

void AContactsFilter::onSuggestionsResponse(const std::string& text, const Records& records)
{
    LOG_INF("ZAZ::UI::AContactsFilter[%p] receive suggestions response %u items", static_cast<void*>(this),
            static_cast<unsigned>(records.size()));
    // Cleared before any return below; while it is set, needSuggestions() stays false and the
    // timer would not start again.
    setFlag(SuggestionsPending, false);
    if (!suggestionsWanted()) {
        LOG_DBG("ZAZ::UI::AContactsFilter[%p] suggestions not need anymore", static_cast<void*>(this));
        return;
    }
    // The text can change while a request is under way: a reply for "ANN" is dropped once the
    // filter says "ANNA", and the timer is set going for the new text.
    if (text != m_text) {
        LOG_EVT("ZAZ::UI:AContactsFilter[%p] ignore suggestions for [%s] current filter is [%s]",
                static_cast<void*>(this), Log::textSize(text).c_str(), Log::textSize(m_text).c_str());
        m_timer->update();
        return;
    }
    m_suggestions.clear();
    m_suggestionsText = text;
    AContactsList* list = contactsList();
    for (const RefObj::Ptr<ContactInfo>& r : records) {
        if (!r) continue;
        if (hasFlag(HideSelf) && r->userId == m_personaUid) continue;
        if (hasFlag(HideGroups) && r->groupId != 0) continue;
        if (hasFlag(GroupsOnly) && r->groupId == 0) {
            LOG_WRN("ZAZ::UI:: skip non group suggestion %llu", static_cast<unsigned long long>(r->userId));
            continue;
        }
        if (m_ignoreUids.count(r->userId)) continue;
        // A user who already has a contact in the list is shown through that contact among the
        // main rows, even if the local text search missed it, and not as a second object among the
        // suggestions. The lookup in m_contacts prevents a double row.
        if (AContact* known = list ? list->findByUID(r->userId, false) : nullptr) {
            if (m_contacts.find(known, false) == m_contacts.end()) {
                m_contacts.insert(known, 0);
                onContactAdded(known);
            }
            continue;
        }
        if (!list) continue;
        // adopt() takes over the reference that newContact() hands out, so it is released at the
        // end of each pass.
        AContact::Ptr contact = AContact::Ptr::adopt(list->newContact(m_personaUid));
        contact->setUserInfo(*r);
        m_suggestions.insert(contact.get(), 0);
    }
    // New suggestions are announced together here, unlike the known contacts above, which are
    // reported one by one.
    onSuggestionsUpdated();
    m_timer->update();
}

void AContactsFilter::onSuggestionsFailed(uint32_t code, const std::string& text)
{
    LOG_FLT("ZAZ::UI::AContactsFilter[%p] fail process suggestions request 0x%08X: %s", static_cast<void*>(this), code,
            text.c_str());
    // The text is still without suggestions: the timer asks again after the usual pause.
    setFlag(SuggestionsPending, false);
    m_timer->update();
    onSuggestionsUpdated();
}

void AContactsFilter::clientReady()
{
    // The timer is not started while the client is not ready, so text entered in that time waits
    // for this call and is then requested without the usual pause.
    if (needSuggestions()) sendSuggestionsRequest();
}

void AContactsFilter::clientDisconnected()
{
    stopTimer();
    if (hasFlag(SuggestionsPending)) {
        // Left set, the flag would block further requests. m_suggestionsText is untouched, so
        // clientReady() asks again for the text whose request was cut off.
        setFlag(SuggestionsPending, false);
        onSuggestionsUpdated();
    }
}

} // namespace ZAZ::UI
