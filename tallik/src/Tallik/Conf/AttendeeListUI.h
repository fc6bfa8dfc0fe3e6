#pragma once
// Tallik::Conf::AttendeeListUI: the attendee list of the conference's side panel: the call's
// participants, the meeting's invited attendees who have not joined ("Invited"), and, while
// something is searched, contact suggestions that leave out everybody already listed. The search
// matches participants by name (any case) or number, absentees by their contact's search key. An
// absentee or suggestion is invited at most once per 10 s (AttendeeInvites). It follows whatever
// call the conference state has; each build syncs first. GUI thread.
#include "TKD/TkdAvatarInfo.h"
#include "TKD/TkdCallSessionImpl.h"
#include "TKD/Zaz/ZazAContactsList.h"
#include "Tallik/Conf/AttendeeInvites.h"
#include "Tallik/Conf/ConfState.h"
#include "Tallik/Widgets/Layout/KeptRows.h"
#include "Tallik/Widgets/Text/TextController.h"

#include "Tallik/Widgets/Media/AudioActivityState.h"

#include <QPointer>
#include <QScrollArea>
#include <QString>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace TKD::Zaz {
class ZazContact;
class ZazContactsFilter;
class ZazContactsList;
}

namespace Tallik::Utils {
class KeepScrollController;
}

namespace Tallik::Conf {

class AttendeeListUI : public ConfStateListenerMixin, public TKD::TkdCallSessionListenerMixin {
public:
    explicit AttendeeListUI(ConfState& state, AttendeeInvites::Clock clock = nullptr);
    ~AttendeeListUI() override;
    AttendeeListUI(const AttendeeListUI&) = delete;
    AttendeeListUI& operator=(const AttendeeListUI&) = delete;

    void setUpdateCallback(std::function<void()> fn) { m_update = std::move(fn); }
    // Stops listening to the contacts, the call and the state, and ends the suggestions.
    void dispose();
    void setSearchText(const QString& text)
    {
        m_search = text;
        m_searchController->setText(text);
    }

    // Syncs, then the search box and the sections (participants, "Invited", "Suggestions"). The
    // list follows scroll, which brings a list made anew back to where the last one stood.
    QWidget* buildWidget(Utils::KeepScrollController* scroll = nullptr);
    // Syncs and brings the list the last buildWidget or addSlivers made up to date in place: a row
    // that would show the same stays the same widget (its hover, a press on it, its meter's
    // animation), the others are made anew; the search box and the scroll stay. False when that
    // list is gone.
    bool refresh();
    // Syncs, then appends the search box, the participants and "Invited" (never suggestions) to
    // another list's column.
    void addSlivers(QVBoxLayout* into);
    void sync();

    // What the sections show (after a sync).
    std::vector<TKD::TkdParticipantInfo> shownParticipants() const;
    const std::vector<std::shared_ptr<TKD::Zaz::ZazContact>>& shownMissing() const { return m_shownMissing; }
    bool hasSuggestions() const { return m_suggestions != nullptr; }
    std::vector<std::shared_ptr<TKD::Zaz::ZazContact>> suggestions() const;
    // "Invite" of an absentee or a suggestion: one call per 10 s.
    void invite(const std::shared_ptr<TKD::Zaz::ZazContact>& contact);
    const AttendeeInvites& invites() const { return m_invites; }
    // The trailing text of a participant row: "Joining " or "Calling" before the conference took
    // them, else empty.
    static QString joiningText(const TKD::TkdParticipantInfo& p);
    // A list's scroll area on the page's white.
    static void onWhite(QScrollArea* scroll);

    void onMeetingAttendeesChanged() override;
    void onParticipantStateChanged(uint32_t participantId, tkd_cp* participant) override;
    // A participant whose conference call joins (or whose profile arrives) changes this way.
    void onParticipantInfoChanged(uint32_t participantId, tkd_cp* participant) override;
    void onParticipantAdded() override;
    void onParticipantRemoved() override;
    // A contact of the local persona changed: an invited absentee it is reloads.
    void onContactChanged(tkd_zaz_cnt* contact);

private:
    void resetMissing();
    void dropContacts();
    void rebuildMissing();
    void filter(const QString& s);
    void initSuggestions(const QString& upper);
    void destroySuggestions();
    void rebuildIgnore();
    void changed();
    QWidget* participantRow(const TKD::TkdParticipantInfo& p, bool first);
    QWidget* missingRow(const std::shared_ptr<TKD::Zaz::ZazContact>& contact, bool first);
    static QWidget* wrapPad(QWidget* row);
    QWidget* searchBox();
    // What one row of the sections shows: equal keys make equal rows.
    struct RowKey {
        enum Kind { Participant, Header, Missing } kind = Participant;
        TKD::TkdParticipantInfo participant;
        uint32_t ownCallId = 0;
        const Widgets::AudioActivityState* audio = nullptr; // the meters'
        QString text; // a header's
        uint64_t userId = 0;
        QString name;
        TKD::TkdAvatarInfo avatar;
        bool spinning = false, first = false;
        bool operator==(const RowKey&) const = default;
    };
    using Section = Widgets::KeptRows<RowKey>::Wanted;
    // The rows of the sections in order; each absentee's row within its invite window schedules
    // one redraw.
    std::vector<Section> sections(bool withSuggestions);

    ConfState& m_state;
    TKD::UiContext& m_ctx;
    std::shared_ptr<TKD::TkdCallSessionImpl> m_call;
    std::function<void()> m_update;
    QString m_search;
    // The search box is made again with the page: the text and the keyboard stay with it.
    std::shared_ptr<Widgets::TextController> m_searchController = std::make_shared<Widgets::TextController>();
    std::optional<QString> m_lastSearch;
    std::vector<TKD::TkdParticipantInfo> m_filtered;
    std::shared_ptr<TKD::Zaz::ZazContactsList> m_contacts;
    TKD::Zaz::ZazAContactsList::Listener m_contactsListener;
    std::map<uint64_t, bool> m_attendeeMap;
    std::vector<std::shared_ptr<TKD::Zaz::ZazContact>> m_missing;
    std::vector<std::shared_ptr<TKD::Zaz::ZazContact>> m_shownMissing;
    bool m_suggestionsDirty = true;
    std::shared_ptr<TKD::Zaz::ZazContactsFilter> m_suggestions;
    TKD::Zaz::ZazAContactsList::Listener m_suggestionsListener;
    AttendeeInvites m_invites;
    // The followed call's speaking levels, for the participants' meters.
    std::shared_ptr<Widgets::AudioActivityState> m_audio;
    // The rows' layout of the list the last buildWidget or addSlivers made (gone with it), and its rows.
    QPointer<QVBoxLayout> m_rowsLayout;
    Widgets::KeptRows<RowKey> m_rows;
    bool m_withSuggestions = true; // false for the rows addSlivers made
    // Lets a redraw scheduled by a row find out the list is gone.
    std::shared_ptr<char> m_alive = std::make_shared<char>();
};

} // namespace Tallik::Conf
