/*
 * Keeps the attendee list in step with the current call and draws it as keyed rows. Listener
 * callbacks do no drawing: they drop cached state and call changed(), which hands over to the
 * owner's update function. A later build or refresh runs sync() first, which follows the call,
 * recomputes the missing people, filters by the search text and updates the suggestions' ignore
 * list, and then places what sections() returns. That order matters, because each step reads what
 * the one before it left.
 */
#include "Tallik/Conf/AttendeeListUI.h"

#include "TKD/TkdStartCallInfo.h"
#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazClient2.h"
#include "TKD/Zaz/ZazContact.h"
#include "TKD/Zaz/ZazContactsFilter.h"
#include "TKD/Zaz/ZazContactsList.h"
#include "Tallik/Calls/CallAudioActivity.h"
#include "Tallik/Conf/ActorsList.h"
#include "Tallik/Conf/Attendee.h"
#include "Tallik/Utils/KeepScrollController.h"
#include "Tallik/Widgets/Media/ASLevelWidget.h"
#include "Tallik/Widgets/Badges/VerifiedInfo.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Avatars/Avatar2.h"
#include "Tallik/Widgets/Controls/Button.h"
#include "Tallik/Widgets/Overlay/ContextMenu.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Text/KitLineEdit.h"
#include "Tallik/Widgets/Text/SearchInput.h"
#include "Tallik/Widgets/Progress/Spinner.h"
#include "Tallik/Widgets/Controls/TintedIcon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace Tallik::Conf {

using TKD::TkdParticipantInfo;
using TKD::Zaz::ZazContact;
using namespace Tallik::Widgets;

namespace {
// Tested against profileFlags, not stateFlags; it puts the verified mark after the name.
constexpr uint32_t kVerifiedFlag = 0x02;
}

// An empty clock falls back to the application's time. Callbacks can arrive from here on, before
// an update function is set, which changed() allows for.
AttendeeListUI::AttendeeListUI(ConfState& state, AttendeeInvites::Clock clock)
    : m_state(state), m_ctx(state.ctx()), m_invites(clock ? std::move(clock) : AttendeeInvites::appClock(state.ctx()))
{
    state.addListener(this);
}

AttendeeListUI::~AttendeeListUI()
{
    dispose();
}

// Runs from the destructor and may have been called before that, so the contacts, call and
// suggestions are each dropped behind a null check. Clearing m_update turns any later changed()
// into a no-op.
void AttendeeListUI::dispose()
{
    dropContacts();
    if (m_call) m_call->delListener(this);
    m_call.reset();
    m_audio.reset();
    m_state.delListener(this);
    destroySuggestions();
    m_update = nullptr;
}

QString AttendeeListUI::joiningText(const TkdParticipantInfo& p)
{
    // A call id means the participant is in, and the empty text makes participantRow show the mute
    // icon or the level meter instead.
    if (p.callId != 0) return {};
    return p.memberState == 3 ? "Joining " : "Calling";
}

void AttendeeListUI::dropContacts()
{
    // The listener comes off while the contact list is still held; its callback captures this and
    // must not outlive the subscription.
    if (m_contacts && m_contactsListener) m_contacts->removeListener(m_contactsListener);
    m_contactsListener.reset();
    m_contacts.reset();
}

void AttendeeListUI::onContactChanged(tkd_zaz_cnt* contact)
{
    // Only invited people who are not in the call are looked up here. Placeholders without a
    // handle never match, so a null contact cannot hit one of them.
    for (const auto& c : m_missing)
        if (c->handle() && c->handle() == contact) {
            c->loadFullInfo();
            // The loaded details can change the sort key, so the search has to be run again even
            // though its text is the same.
            m_lastSearch.reset();
            changed();
            return;
        }
}

void AttendeeListUI::changed()
{
    if (m_update) m_update();
}

// Emptying the map is what requests a rebuild: sync() compares its size with the number of meeting
// attendees. With three attendees, 0 differs from 3 and rebuildMissing runs; with none there is
// nothing to rebuild.
void AttendeeListUI::resetMissing()
{
    m_attendeeMap.clear();
    m_missing.clear();
    m_shownMissing.clear();
}

void AttendeeListUI::onMeetingAttendeesChanged()
{
    resetMissing();
    m_lastSearch.reset();
    changed();
}

void AttendeeListUI::onParticipantStateChanged(uint32_t, tkd_cp*)
{
    resetMissing();
    m_lastSearch.reset();
    changed();
}

void AttendeeListUI::onParticipantInfoChanged(uint32_t participantId, tkd_cp* participant)
{
    onParticipantStateChanged(participantId, participant);
}

// One who joins while the list shows (a caller admitted from the lobby) is listed at once.
void AttendeeListUI::onParticipantAdded()
{
    onParticipantRemoved();
}

void AttendeeListUI::onParticipantRemoved()
{
    resetMissing();
    m_lastSearch.reset();
    // Set here explicitly because sync() marks the suggestions only when it rebuilds the missing
    // people, which it does not do for a call without meeting attendees.
    m_suggestionsDirty = true;
    changed();
}

void AttendeeListUI::sync()
{
    // Everything tied to the old call goes before the new one is taken: its contacts belong to
    // that call's local persona, and its listener must be removed through the old pointer.
    if (m_state.call() != m_call) {
        dropContacts();
        resetMissing();
        if (m_call) m_call->delListener(this);
        m_call = m_state.call();
        if (m_call) m_call->addListener(this);
        m_audio = m_call ? std::make_shared<Calls::CallAudioActivity>(m_call) : nullptr;
        m_lastSearch.reset();
        m_suggestionsDirty = true;
    }
    // Only the counts are compared, so one attendee replaced by another goes unnoticed here unless
    // resetMissing has emptied the map first, as onMeetingAttendeesChanged does.
    if (m_state.meetingAttendees().size() != m_attendeeMap.size()) {
        rebuildMissing();
        m_suggestionsDirty = true;
    }
    // The normalized text is what gets compared, so a change of case or of outer spaces alone
    // starts no new search, and a search of only spaces counts as empty.
    const QString s = SearchInput::removeSpecialChars(m_search).toLower().trimmed();
    if (!m_lastSearch || *m_lastSearch != s) {
        filter(s);
        m_lastSearch = s;
    }
    // Last, since the ignore list is built from m_missing, which the steps above may have
    // replaced.
    if (m_suggestionsDirty) rebuildIgnore();
}

void AttendeeListUI::rebuildMissing()
{
    const uint64_t own = m_call ? m_call->localPersonaUID() : 0;
    m_attendeeMap.clear();
    // Everyone starts as absent and the loop over the participants marks those present. With
    // attendees 5, 7 and 9, participants 5 and 7, and own id 7, only 9 ends up missing.
    for (uint64_t uid : m_state.meetingAttendees()) m_attendeeMap[uid] = false;
    if (m_call)
        for (int32_t i = 0; i < m_call->participantsCount(); ++i) {
            const TkdParticipantInfo p = m_call->participant(i);
            if (auto it = m_attendeeMap.find(p.uid); it != m_attendeeMap.end()) it->second = true;
        }
    // Fetched once and kept until sync() sees another call or the list is disposed. If the fetch
    // fails, the code goes on with null and the attendees get placeholder contacts.
    if (!m_contacts) {
        m_contacts = TKD::Zaz::ZazClient2::instance(m_ctx).personaContacts(own);
        if (!m_contacts) {
            m_ctx.log.panic("RebuilMissingAttendees: fail get contacts list for local persona " + QString::number(own));
        } else {
            m_contactsListener = m_contacts->createListener([this](tkd_zaz_cnt* c) { onContactChanged(c); });
            m_contactsListener->onContactAdded = nullptr;
        }
    }
    m_missing.clear();
    for (uint64_t uid : m_state.meetingAttendees()) {
        // The own user is left out even when not among the participants, so nobody is offered an
        // invite to themselves.
        if (m_attendeeMap[uid] || uid == own) continue;
        std::shared_ptr<ZazContact> c = m_contacts ? m_contacts->needForUser(uid) : nullptr;
        // An unknown user still gets an entry, so the number of missing people stays right.
        m_missing.push_back(c ? c : ZazContact::empty(m_ctx));
    }
    m_shownMissing = m_missing;
    // m_shownMissing was just set to the full list; forgetting the last search makes sync() narrow
    // it again.
    m_lastSearch.reset();
}

// Expects s already normalized by sync(). An empty search shows everyone and gives up the
// suggestions, which exist only while there is text to search for.
void AttendeeListUI::filter(const QString& s)
{
    m_filtered.clear();
    if (s.isEmpty()) {
        m_shownMissing = m_missing;
        destroySuggestions();
        return;
    }
    if (m_call)
        for (int32_t i = 0; i < m_call->participantsCount(); ++i) {
            const TkdParticipantInfo p = m_call->participant(i);
            // Copies are stored, so they go stale when a participant changes; the state callbacks
            // reset m_lastSearch to have them taken again.
            if (p.displayName.toLower().contains(s) || p.numberValue.contains(s)) m_filtered.push_back(p);
        }
    // Sort keys are searched in upper case and display names in lower case: "ann" looks for "ANN"
    // in the former.
    const QString upper = s.toUpper();
    m_shownMissing.clear();
    for (const auto& c : m_missing)
        if (c->sortKey().contains(upper)) m_shownMissing.push_back(c);
    initSuggestions(upper);
}

// The suggestion list is created on the first non-empty search and reused for the next ones.
// Without contacts none is made, and the section is simply left out.
void AttendeeListUI::initSuggestions(const QString& upper)
{
    if (!m_suggestions) {
        const auto contacts = m_state.contacts();
        if (!contacts) return;
        m_suggestions = contacts->createFilter(0, 1, false);
        if (!m_suggestions) return;
        m_suggestionsListener = m_suggestions->createSimpleListener([this] { changed(); });
        // The people already listed are excluded before the first filter is set.
        rebuildIgnore();
    }
    m_suggestions->setFilter(1, upper);
}

void AttendeeListUI::destroySuggestions()
{
    if (!m_suggestions) return;
    // Unsubscribed before destroy(), so the list is still alive when its listener is removed.
    if (m_suggestionsListener) m_suggestions->removeListener(m_suggestionsListener);
    m_suggestionsListener.reset();
    m_suggestions->destroy();
    m_suggestions.reset();
}

// Participants and missing invitees have rows of their own, and ignoring them keeps them from
// showing a second time under "Suggestions". The list is reset first, so people who left can be
// suggested again.
void AttendeeListUI::rebuildIgnore()
{
    if (m_suggestions && m_suggestions->handle()) {
        m_suggestions->resetIgnoreUIDs();
        if (m_call)
            for (int32_t i = 0; i < m_call->participantsCount(); ++i)
                m_suggestions->addIgnoreUID(m_call->participant(i).uid);
        for (const auto& c : m_missing) m_suggestions->addIgnoreUID(c->userId());
    }
    // Cleared even without a suggestion list: initSuggestions calls this method itself when it
    // creates one, so no update is lost.
    m_suggestionsDirty = false;
}

// Relies on sync() having run: after a callback has reset m_lastSearch, everyone would be returned
// despite a search text.
std::vector<TkdParticipantInfo> AttendeeListUI::shownParticipants() const
{
    if (m_lastSearch && !m_lastSearch->isEmpty()) return m_filtered;
    std::vector<TkdParticipantInfo> all;
    if (m_call)
        for (int32_t i = 0; i < m_call->participantsCount(); ++i) all.push_back(m_call->participant(i));
    return all;
}

std::vector<std::shared_ptr<ZazContact>> AttendeeListUI::suggestions() const
{
    std::vector<std::shared_ptr<ZazContact>> out;
    if (!m_suggestions) return out;
    for (uint32_t i = 0; i < m_suggestions->size(); ++i) {
        auto c = m_suggestions->localObjAt(i);
        if (!c) continue;
        if (c->handle()) c->loadShortInfo();
        out.push_back(c);
    }
    return out;
}

void AttendeeListUI::invite(const std::shared_ptr<ZazContact>& c)
{
    // tryInvite both checks and records the time, so it must be called once per attempt; a
    // repeated click within the window ends here.
    if (!c || !m_invites.tryInvite(c->userId())) return;
    if (m_call) {
        TKD::TkdStartCallInfo info;
        info.toUID = c->userId();
        info.toNumberValue = c->callNumber();
        info.toNumberDisplay = c->defaultNumber();
        info.toName = c->displayName();
        info.toAvatar = c->avatarUrl();
        m_call->addCall(info);
    }
    // Redraws so that the row picks up the spinner from the time just stored.
    changed();
}

// Builds the texts on the left and a single status at the right end. The status is chosen in
// order: joining text with a spinner, then the mute icon, then the level meter. A muted
// participant who is not in yet therefore shows as joining or calling.
QWidget* AttendeeListUI::participantRow(const TkdParticipantInfo& p, bool first)
{
    auto* block = new QWidget;
    block->setObjectName("attendee.participant");
    auto* h = new QHBoxLayout(block);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(8);
    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(0);
    auto* line1 = new QHBoxLayout;
    line1->setContentsMargins(0, 0, 0, 0);
    line1->setSpacing(0);
    const auto [first1, second] = p.displayInfo();
    QLabel* l2 = nullptr;
    // Both lines are selectable; the selectable texts take the presses, so each opens the row's menu on
    // a right click instead of Copy.
    std::vector<QWidget*> selectable;
    QWidget* name = ActorsList::flexibleName(first1, true);
    name->setObjectName("attendee.name");
    line1->addWidget(name);
    selectable.push_back(name);
    if (const auto label = p.getLabel(m_call ? m_call->state().voipSessionId : 0)) {
        QWidget* l = ActorsList::overflowText(" (" + *label + ")", true);
        l->setObjectName("attendee.label");
        line1->addWidget(l);
        selectable.push_back(l);
    }
    if (p.profileFlags & kVerifiedFlag) {
        line1->addSpacing(2);
        line1->addWidget(VerifiedInfo::mark(m_ctx, {}, 16));
    }
    line1->addStretch(1);
    // This stretch and the one after the second line centre the texts vertically, whether there
    // are one or two lines.
    texts->addStretch(1);
    texts->addLayout(line1);
    if (!second.isEmpty()) {
        l2 = KitLabel::make(second, KitFont::regular(14), QColor::fromRgba(KitColors::grey));
        l2->setObjectName("attendee.line2");
        l2->setTextInteractionFlags(Qt::TextSelectableByMouse);
        texts->addWidget(l2);
        selectable.push_back(l2);
    }
    texts->addStretch(1);
    h->addLayout(texts, 1);
    const QString joining = joiningText(p);
    if (!joining.isEmpty()) {
        h->addWidget(KitLabel::make(joining, KitFont::regular(14), QColor::fromRgba(KitColors::grey)));
        h->addWidget(new Spinner(m_ctx, 16, 2, QColor::fromRgba(KitColors::accent)));
    } else if (p.stateFlags & Attendee::kMuted) {
        auto* icon = new AssetIcon(m_ctx, "assets/img/mic-off.svg", QSize(20, 20), QColor::fromRgba(KitColors::red));
        icon->setObjectName("attendee.muted");
        h->addWidget(icon);
    } else if (m_audio) {
        auto* level = new ASLevelWidget(m_ctx, p.callId, *m_audio);
        level->setObjectName("attendee.level");
        // The meter reads the activity until it is gone, even after the list followed another call.
        QObject::connect(level, &QObject::destroyed, [keep = m_audio] {});
        h->addWidget(level);
    }
    const auto call = m_call;
    TKD::UiContext* c = &m_ctx;
    // The menu captures the call and participant this row was built with, so it keeps acting on
    // them even if m_call changes meanwhile.
    auto menu = [c, call, p](QPointF at) { Attendee::showContextMenu(*c, call, p, at); };
    for (QWidget* text : selectable) {
        text->setContextMenuPolicy(Qt::NoContextMenu);
        ContextMenu::region(m_ctx, text, menu);
    }
    return ActorsList::buildRow(m_ctx, p.avatarInfo(), block, first, 20, menu);
}

QWidget* AttendeeListUI::missingRow(const std::shared_ptr<ZazContact>& contact, bool first)
{
    auto* block = new QWidget;
    block->setObjectName("attendee.missing");
    auto* h = new QHBoxLayout(block);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(8);
    const TKD::TkdAvatarInfo avatar = contact->avatarInfo();
    h->addWidget(ActorsList::expandedName(contact->displayName()), 1, Qt::AlignVCenter);
    ButtonTextOptions o;
    o.style = 0;
    o.height = 30;
    o.width = 70;
    o.styleText = KitFont::semibold(16);
    QWidget* b = Button::withText([this, contact] { invite(contact); }, "Invite", o);
    b->setObjectName("attendee.invite");
    h->addWidget(b);
    if (const auto since = m_invites.sinceLast(contact->userId())) {
        // The spinner covers the button while the invite is under way.
        auto* spinner = new Spinner(m_ctx, 20, 2, QColor::fromRgba(KitColors::accent), b);
        spinner->setObjectName("attendee.inviteSpinner");
        // Centres the 20-pixel spinner: on a 70 x 30 button it lands at (25, 5).
        spinner->move((b->width() - 20) / 2, (b->height() - 20) / 2);
        spinner->raise();
    }
    // No horizontal padding here; wrapPad sets the 20 on both sides afterwards.
    return ActorsList::buildRow(m_ctx, avatar, block, first, 0);
}

QWidget* AttendeeListUI::searchBox()
{
    SearchInputOptions options;
    options.onChanged = [this](const QString& text) {
        setSearchText(text);
        changed();
    };
    auto* input = new SearchInput(m_ctx, options);
    // The field is bound to a controller that belongs to the list, not to this widget, as each
    // build makes a new search box.
    m_searchController->bind(input->field());
    return input;
}

// Describes the rows without building them: each section pairs a key holding what the row shows
// with a function that makes its widget. Whatever alters a row's look must be in its key, or the
// change would not be noticed. Call sync() first.
std::vector<AttendeeListUI::Section> AttendeeListUI::sections(bool withSuggestions)
{
    std::vector<Section> out;
    const uint32_t ownCallId = m_call ? m_call->state().voipSessionId : 0;
    bool first = true;
    for (const auto& p : shownParticipants()) {
        RowKey key;
        // The row shows neither the reaction nor, once the participant is in, the call state:
        // their changes leave it (a selection in it, its meter).
        key.participant = p;
        key.participant.reaction = 0;
        if (p.callId != 0) key.participant.memberState = 0;
        key.ownCallId = ownCallId;
        // The meter reads this particular activity object, so a new one has to give a different
        // key.
        key.audio = m_audio.get();
        key.first = first;
        out.push_back({key, [this, p, first] { return participantRow(p, first); }});
        first = false;
    }
    auto header = [&out](const QString& text) {
        RowKey key;
        key.kind = RowKey::Header;
        key.text = text;
        out.push_back({key, [text] {
                           QLabel* h = KitLabel::make(text, KitFont::semibold(14), QColor::fromRgba(KitColors::grey));
                           h->setObjectName("attendee.header");
                           h->setContentsMargins(20, 10, 20, 0);
                           return static_cast<QWidget*>(h);
                       }});
    };
    auto missing = [this, &out](const std::vector<std::shared_ptr<ZazContact>>& contacts) {
        // Counted separately for each section, so "Invited" and "Suggestions" both begin with a
        // first row.
        bool first = true;
        for (const auto& c : contacts) {
            RowKey key;
            key.kind = RowKey::Missing;
            key.userId = c->userId();
            key.name = c->displayName();
            key.avatar = c->avatarInfo();
            key.first = first;
            if (const auto since = m_invites.sinceLast(c->userId())) {
                // Part of the key, so the row differs once the invite starts and again once it
                // ends.
                key.spinning = true;
                // Redrawn once the window has passed, unless the list has gone or been disposed by then.
                m_ctx.scheduler().after(int(*since), [this, alive = std::weak_ptr<char>(m_alive)] {
                    if (alive.lock()) changed();
                });
            }
            out.push_back({key, [this, c, first] { return wrapPad(missingRow(c, first)); }});
            first = false;
        }
    };
    if (!m_shownMissing.empty()) {
        header("Invited");
        missing(m_shownMissing);
    }
    if (withSuggestions && m_suggestions) {
        header("Suggestions");
        missing(suggestions());
    }
    return out;
}

// False means nothing has been built yet, so there is no column to update and sync() has not run.
// Otherwise the rows are placed with the same choice about suggestions as in the last build.
bool AttendeeListUI::refresh()
{
    if (!m_rowsLayout) return false;
    sync();
    m_rows.place(m_rowsLayout, sections(m_withSuggestions));
    return true;
}

// Call after setWidget, since scroll->widget() is null until then.
void AttendeeListUI::onWhite(QScrollArea* scroll)
{
    QPalette white = scroll->palette();
    white.setColor(QPalette::Window, Qt::white);
    scroll->viewport()->setPalette(white);
    scroll->widget()->setPalette(white);
    scroll->widget()->setAutoFillBackground(true);
}

// The row must already have a layout, as those from buildRow are expected to; its margins are
// replaced, not added to.
QWidget* AttendeeListUI::wrapPad(QWidget* row)
{
    row->layout()->setContentsMargins(20, 0, 20, 0);
    return row;
}

void AttendeeListUI::addSlivers(QVBoxLayout* into)
{
    // Earlier rows belong to another column, so their record is dropped before this one is filled.
    m_rows.forget();
    sync();
    into->addWidget(searchBox());
    // The rows in a column of their own, which refresh brings up to date in place.
    auto* rows = new QWidget;
    rows->setObjectName("attendee.rows");
    auto* l = new QVBoxLayout(rows);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    m_rows.place(l, sections(false));
    into->addWidget(rows);
    // From here on refresh() works on this column, and on it alone: building the list in another
    // place moves the updates there.
    m_rowsLayout = l;
    m_withSuggestions = false;
}

QWidget* AttendeeListUI::buildWidget(Utils::KeepScrollController* scrollController)
{
    sync();
    auto* root = new QWidget;
    root->setObjectName("attendee.list");
    auto* v = new QVBoxLayout(root);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(searchBox());
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* list = new QWidget;
    auto* l = new QVBoxLayout(list);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    m_rows.forget();
    m_rows.place(l, sections(true));
    // Keeps a short list at the top of the area instead of spreading its rows.
    l->addStretch(1);
    m_rowsLayout = l;
    m_withSuggestions = true;
    scroll->setWidget(list);
    onWhite(scroll);
    v->addWidget(scroll, 1);
    // Comes last, when the scroll area has its content; the controller is optional.
    if (scrollController) scrollController->restore(scroll);
    return root;
}

} // namespace Tallik::Conf
