#pragma once
// ZAZ::UI::AContactsFilter: the ordered, filtered view of one persona's contacts that one screen
// shows: the contacts of its source that match its mode, search text and switches, followed by
// the users the service suggests for the text. Both arrays hold a reference of each contact, so a
// suggested contact moved into the view stays valid whatever its source reports. A suggestions
// request goes out 500 ms after the last change of the text; after a failed one the timer asks for
// the same text again 500 ms later. Counted; the channel's UI thread.
#include "RefObj.h"
#include "ZAZ/UI/Contacts/ContactInfo.h"
#include "ZAZ/UI/Contacts/ContactsArray.h"
#include "ZAZ/UI/Session/UITimer.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace ZAZ::UI {

class AContact;
class AContactsList;
class AUsersList;
class CntUserPriorityManager;
class ContactsSource;
class NetClient;

class AContactsFilter : public RefObj {
public:
    using Ptr = RefObj::Ptr<AContactsFilter>;
    using Records = std::vector<RefObj::Ptr<ContactInfo>>;

    enum Flag : uint32_t {
        Alive = 0x001,
        SuggestionsPending = 0x002,
        LikeNumber = 0x004,
        NumberBeginsWithPlus = 0x008,
        NameSuggestions = 0x010,
        NumberSuggestions = 0x020,
        HideSelf = 0x040,
        HideGroups = 0x080,
        GroupsOnly = 0x100,
        WithDuplicates = 0x200,
    };
    enum Mode : uint32_t { All = 1, AddressBook = 2, ServiceUsers = 3, Favorites = 4, ByNumber = 5, NumbersOnly = 6 };
    enum StdSource : uint32_t { Regulars = 1, Suggested = 2, FavoritesFirst = 3, BusyFirst = 4, SuggestedList = 5 };
    static constexpr uint32_t kInitialFlags = Alive | NameSuggestions | NumberSuggestions;
    static constexpr uint32_t kSuggestionsMs = 500;

    // The suggestions timer: one shot on the filter's client and channel, linked back (no reference).
    // It runs through the filter's timer operations, which a filter without a client leaves idle.
    class SuggestionsTimer : public UITimer {
    public:
        SuggestionsTimer(NetClient* client, uint32_t channel, AContactsFilter* filter)
            : UITimer(client, channel), m_filter(filter)
        {}
        // Starts the 500 ms pause while suggestions are needed and the client is ready (again on
        // each call), else stops an active timer, else leaves it.
        void update();
        bool onTimer() override;
        void unlink() noexcept { m_filter = nullptr; }

    private:
        AContactsFilter* m_filter;
    };

    AContactsFilter(NetClient* client, uint32_t channel, uint64_t personaUid);
    ~AContactsFilter() override;

    // Choosing the source, once, right after construction.
    void createStdSource(uint32_t type);
    void createGroupSource(uint64_t groupId);
    void init(uint32_t mode, const std::string& text);
    void setFilter(uint32_t mode, const std::string& text, bool force);
    void close();

    void addIgnoreUID(uint64_t uid) { m_ignoreUids.insert(uid); }
    void resetIgnoreUIDs() { m_ignoreUids.clear(); }
    void turnSelfContact(bool on) { setFlag(HideSelf, !on); }
    void turnWithGroups(bool on) { setFlag(HideGroups, !on); }
    void turnGroupsOnly(bool on) { setFlag(GroupsOnly, on); }
    void turnWithDuplicates(bool on) { setFlag(WithDuplicates, on); }
    void turnNumberSuggestions(bool on) { setFlag(NumberSuggestions, on); }

    bool isLikeNumber() const noexcept { return hasFlag(LikeNumber); }
    bool isSuggestionsReady() const noexcept { return !hasFlag(SuggestionsPending); }
    // The view: contacts, then suggestions.
    size_t size() const noexcept { return m_contacts.size() + m_suggestions.size(); }
    AContact* at(size_t index) const noexcept;
    bool matches(AContact* contact);

    // From the source.
    void contactAdded(AContact* contact, uint64_t key);
    void contactChanged(AContact* contact, uint64_t key, bool update);
    void contactRemoved(AContact* contact);
    void reloadFromSource();
    void clientReady();
    void clientDisconnected();
    void unidentifiedContactChanged(AContact* contact);

    // Suggestions.
    bool needSuggestions() const;
    void sendSuggestionsRequest();
    void onSuggestionsTimer();
    void onSuggestionsResponse(const std::string& text, const Records& records);
    void onSuggestionsFailed(uint32_t code, const std::string& text);

    // Notifications, empty in the base.
    virtual void onContactAdded(AContact* /*contact*/) {}
    virtual void onContactChanged(AContact* /*contact*/) {}
    virtual void onContactRemoved(AContact* /*contact*/) {}
    virtual void onSourceReady();
    virtual void onSuggestionsUpdated() {}

    // What the sources reach through the filter.
    virtual AContactsList* contactsList() const;
    virtual AUsersList* usersList() const;
    virtual CntUserPriorityManager* priorityManager() const;

    NetClient* client() const noexcept { return m_client.get(); }
    uint64_t personaUid() const noexcept { return m_personaUid; }
    uint32_t channel() const noexcept { return m_channel; }
    ContactsSource* source() const noexcept { return m_source.get(); }
    uint32_t flags() const noexcept { return m_flags; }
    bool hasFlag(uint32_t f) const noexcept { return (m_flags & f) != 0; }
    uint32_t mode() const noexcept { return m_mode; }
    const std::string& text() const noexcept { return m_text; }
    const std::string& number() const noexcept { return m_number; }
    const ContactsArray& contacts() const noexcept { return m_contacts; }
    const ContactsArray& suggestions() const noexcept { return m_suggestions; }
    const std::string& suggestionsText() const noexcept { return m_suggestionsText; }
    SuggestionsTimer& suggestionsTimer() const noexcept { return *m_timer; }

protected:
    virtual bool isClientReady() const;
    // The timer; the base drives the suggestions timer.
    virtual void startTimer(uint32_t ms);
    virtual void stopTimer();
    virtual bool isTimerActive() const;
    // Sends a suggestions request for the current text and number.
    virtual void sendRequest();

private:
    void setFlag(uint32_t f, bool on) noexcept { m_flags = on ? (m_flags | f) : (m_flags & ~f); }
    void setSource(ContactsSource* source);
    bool suggestionsWanted() const;
    bool passesMode(AContact* contact);
    void recogniseNumber();
    void clearSuggestions();

    RefObj::Ptr<NetClient> m_client;
    uint64_t m_personaUid;
    uint32_t m_channel;
    RefObj::Ptr<ContactsSource> m_source;
    bool m_sourceAttached = false;
    ContactsArray m_contacts;
    std::set<uint64_t> m_ignoreUids;
    ContactsArray m_suggestions;
    std::string m_suggestionsText;
    uint32_t m_mode = 0;
    uint32_t m_flags = kInitialFlags;
    std::string m_text;
    std::string m_number;
    RefObj::Ptr<SuggestionsTimer> m_timer; // never null
};

} // namespace ZAZ::UI
