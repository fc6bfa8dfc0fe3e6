/*
 * Builds the two rows of round buttons on the in-call screen and the menus they open. A registry
 * of call features is filled with lambdas that read the call's state when asked, and three places
 * in the rows, numbered 3 to 5, hold indexes into it, picked by configured ids. For a build or a
 * refresh, each button is first described as a Wanted (key, look string, make and apply
 * functions); the row then keeps, restyles or replaces its widgets by comparing these. Button
 * actions look up the shown, active or held call again when pressed, because these can be
 * different calls and can change while the buttons live. refreshRows does its work only after
 * topButtons and bottomButtons have made their rows.
 */
#include "Tallik/Calls/CallButtons.h"

#include "TKD/TkdAppConfig.h"
#include "TKD/TkdUserSession.h"
#include "TKD/UiContext.h"
#include "Tallik/Calls/AddCallDialog.h"
#include "Tallik/Calls/CallAudioActivity.h"
#include "Tallik/Calls/CallWidget.h"
#include "Tallik/Calls/InviteDialog.h"
#include "Tallik/Calls/RoundCallButton.h"
#include "Tallik/Calls/SISSelector.h"
#include "Tallik/Settings/DeviceSelector.h"
#include "Tallik/Widgets/Overlay/ContextMenu.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"

#include <QHBoxLayout>
#include <QStringList>

namespace Tallik::Calls {

namespace {

using Impl = TKD::TkdCallSessionImpl;
using Widgets::MIState;

// Wraps the share selection function in a type of its own, so that the context's single<>() can
// tell it from other objects. The constructor takes the context and ignores it.
struct ShareSelectionSlot {
    explicit ShareSelectionSlot(TKD::UiContext&) {}
    CallButtons::ShareSelection fn;
};

// A feature that is off is still clickable: off maps to enabled, not to disabled. Callers pass
// flag tests such as flags & kOnHold directly, where a nonzero result counts as on.
MIState activeIf(bool on)
{
    return on ? MIState::active : MIState::enabled;
}

// Gives null both for a null call and for a session of another class, so callers need only one
// null check. The result shares ownership with the argument.
std::shared_ptr<Impl> implOf(const TKD::TkdCallSessionPtr& call)
{
    return std::dynamic_pointer_cast<Impl>(call);
}

} // namespace

// Returned by reference so that the window's code can assign the function here; until then it is
// empty, and showSIS checks for that.
CallButtons::ShareSelection& CallButtons::shareSelection(TKD::UiContext& ctx)
{
    return ctx.single<ShareSelectionSlot>().fn;
}

CallButtons::CallButtons(TKD::UiContext& ctx, CallWidget& screen) : m_ctx(ctx), m_screen(screen)
{
    // Must run before the slots are resolved, because findButton searches the registry that this
    // fills.
    createButtons();
    const TKD::TkdUIConfig& ui = TKD::TkdAppConfig::of(ctx).ui;
    m_slots[0] = findButton(ui.callButton3(), kDefault3);
    m_slots[1] = findButton(ui.callButton4(), kDefault4);
    m_slots[2] = findButton(ui.callButton5(), kDefault5);
}

std::shared_ptr<Impl> CallButtons::shown() const
{
    return m_screen.shown();
}

// Null without a user session as well as without an active call. It need not be the call on the
// screen, which shown() gives.
std::shared_ptr<Impl> CallButtons::active() const
{
    TKD::TkdUserSession* session = TKD::TkdUserSession::current(m_ctx);
    return session ? implOf(session->activeCall()) : nullptr;
}

std::shared_ptr<Impl> CallButtons::hold() const
{
    TKD::TkdUserSession* session = TKD::TkdUserSession::current(m_ctx);
    return session ? implOf(session->holdCall()) : nullptr;
}

// With no call the flags read as 0, so flag tests come out as off. Code that must tell "no call"
// from "flag off" has to check shown() too, as topWanted does for the audio button.
uint32_t CallButtons::shownFlags() const
{
    const auto call = shown();
    return call ? call->sessionFlags() : 0;
}

// Ids of 0 or below mean that nothing was opened, as when showSIS returns 0; dropping them keeps
// the id the screen already holds.
void CallButtons::remember(int64_t overlayId)
{
    if (overlayId > 0) m_screen.setLastOverlay(overlayId);
}

// The order of the push_backs is the order of the More menu, and a position in it is what m_slots
// stores: hold is 0, transfer 1, record 2, and so on. Ids are matched against the configuration by
// findButton, so renaming one loses the user's choice of it. The lambdas capture this and must not
// outlive the object.
void CallButtons::createButtons()
{
    m_registry.clear();
    CallButtonInfo holdInfo{"hold", "Hold", {}, "assets/img/pause.svg"};
    holdInfo.state = [this] { return activeIf(shownFlags() & Impl::kOnHold); };
    holdInfo.action = [this] {
        if (const auto call = shown()) call->turnHold(!(call->sessionFlags() & Impl::kOnHold), true);
    };
    m_registry.push_back(std::move(holdInfo));

    CallButtonInfo transfer{"transfer", "Transfer", {}, "assets/img/arrow-right-left.svg"};
    transfer.state = [this] { return transferState(); };
    transfer.action = [this] { onTransferAction(); };
    m_registry.push_back(std::move(transfer));

    CallButtonInfo record{"record", "Record", {}, "assets/img/record.svg"};
    // Lit only when recording is both requested and running. The action below toggles the request
    // alone, so with the request made but recording not yet on, the button is unlit and a press
    // withdraws the request.
    record.state = [this] {
        const uint32_t f = shownFlags();
        return activeIf((f & Impl::kRecordingRequested) && (f & Impl::kRecordingOn));
    };
    record.action = [this] {
        if (const auto call = shown()) call->turnRecording(!(call->sessionFlags() & Impl::kRecordingRequested));
    };
    m_registry.push_back(std::move(record));

    CallButtonInfo video{"video", "Video", {}, "assets/img/video-on.svg"};
    // The camera belongs to the active call, so state and action use active() where most
    // neighbours use shown().
    video.state = [this] {
        const auto call = active();
        return activeIf(call && (call->sessionFlags() & Impl::kCameraOn));
    };
    video.action = [this] {
        const auto call = active();
        if (!call) return;
        if (call->sessionFlags() & Impl::kCameraOn) {
            call->turnWebCam(false);
            return;
        }
        // Turning the camera on also asks for the viewer; turning it off, above, returns early and
        // leaves the viewer alone.
        call->turnWebCam(true);
        call->requestViewer(true);
    };
    video.chevronAction = [this](QWidget* anchor) { showDevices(anchor, true); };
    m_registry.push_back(std::move(video));

    CallButtonInfo share{"share_screen", "Share screen", {}, "assets/img/share.svg"};
    // nullopt makes CallButtonInfo fall back to the base title, so the label reads "Stop sharing"
    // only while the flag is set.
    share.dynamicTitle = [this]() -> std::optional<QString> {
        return (shownFlags() & Impl::kSharingScreen) ? std::optional<QString>("Stop sharing") : std::nullopt;
    };
    share.state = [this] { return activeIf(shownFlags() & Impl::kSharingScreen); };
    share.action = [this] {
        const auto call = shown();
        if (call && (call->sessionFlags() & Impl::kSharingScreen)) {
            call->stopScreenSharing();
            return;
        }
        showSIS();
    };
    // While sharing, a press on the button stops it, so the chevron's selector is given both ways
    // on: a new selection through showSIS, or stopping.
    share.chevronAction = [this](QWidget* anchor) {
        SISSelector::show(
            m_ctx, anchor, [this] { showSIS(); },
            [this] {
                if (const auto call = shown()) call->stopScreenSharing();
            });
    };
    // This always yields a value, so it decides over the mere presence of chevronAction: the
    // chevron appears only while the screen is shared.
    share.chevronOverride = [this]() -> std::optional<bool> { return bool(shownFlags() & Impl::kSharingScreen); };
    m_registry.push_back(std::move(share));

    CallButtonInfo chat{"chat", "Chat", {}, "assets/img/chat.svg"};
    chat.state = [this] {
        const auto call = shown();
        return call && call->isHaveChat() ? MIState::enabled : MIState::disabled;
    };
    // Checks the call and its chat again although the state has already disabled the button
    // without them, as either can be gone by the time of the press.
    chat.action = [this] {
        const auto call = shown();
        if (!call) return;
        if (auto c = call->chat()) TKD::TkdUserSession::selectChat(m_ctx, c);
    };
    m_registry.push_back(std::move(chat));

    CallButtonInfo add{"add_call", "Add call", {}, "assets/img/add.svg"};
    // A held call turns this entry into "Merge". Title, icon, state and onAddCall each ask hold()
    // for themselves, so a change to that condition has to be made in all of them.
    add.dynamicTitle = [this]() -> std::optional<QString> {
        return hold() ? std::optional<QString>("Merge") : std::nullopt;
    };
    add.dynamicIcon = [this]() -> std::optional<QString> {
        return hold() ? std::optional<QString>("assets/img/merge.svg") : std::nullopt;
    };
    // Disabled only when there is a held call that the session cannot merge now. Without a held
    // call it stays enabled, for adding a call.
    add.state = [this] {
        TKD::TkdUserSession* session = TKD::TkdUserSession::current(m_ctx);
        return hold() && session && !session->isOutgoingCallMergeAvailable() ? MIState::disabled : MIState::enabled;
    };
    add.action = [this] { onAddCall(); };
    m_registry.push_back(std::move(add));

    CallButtonInfo invite{"invite", "Invite", {}, "assets/img/user-invite.svg"};
    // With no active call the dialog gets Impl::dummy instead of a null pointer.
    invite.action = [this] {
        const auto call = active();
        InviteDialog::show(m_ctx, call ? call : Impl::dummy(m_ctx));
    };
    m_registry.push_back(std::move(invite));

    // The short title is used on a slot's round button; the menus show the full one.
    CallButtonInfo meeting{"show_meeting", "Show meeting interface", QString("Meeting"), "assets/img/users.svg"};
    meeting.action = [this] {
        if (const auto call = active()) call->requestViewer(true);
    };
    m_registry.push_back(std::move(meeting));
}

// Turns a configured id into a registry index: an empty setting means the default, and an id that
// no entry has is logged and replaced by the default. For example "record" gives 2. If the default
// is not found either, the result is 0, which is a valid index because createButtons has filled
// the registry.
size_t CallButtons::findButton(const QString& configured, const QString& def) const
{
    const QString id = configured.isEmpty() ? def : configured;
    for (size_t i = 0; i < m_registry.size(); ++i)
        if (m_registry[i].id == id) return i;
    m_ctx.log.panic("Button [" + id + "] not found");
    for (size_t i = 0; i < m_registry.size(); ++i)
        if (m_registry[i].id == def) return i;
    m_ctx.log.panic("Backup button [" + id + "] not found");
    return 0;
}

// The state tells which step a press takes. A shown call that is no conference gives enabled when
// nothing is held (a press opens the dialog) and active when an ordinary call is held (a press
// completes the transfer). No call, or a conference on either side, gives disabled.
Widgets::MIState CallButtons::transferState() const
{
    const auto call = shown();
    if (!call || call->isConference()) return MIState::disabled;
    const auto held = hold();
    if (!held) return MIState::enabled;
    return held->isConference() ? MIState::disabled : MIState::active;
}

void CallButtons::onTransferAction()
{
    // Second step of a transfer: with a call on hold there is nothing to ask, and the shown call
    // is joined to the held one by its session number.
    if (const auto held = hold()) {
        if (const auto call = shown()) call->completeTransfer(held->sessionNumber());
        return;
    }
    // Fixes the call to transfer at the moment the dialog opens, so a later change of the shown
    // call does not redirect it. The weak pointer keeps the dialog from prolonging the call's
    // life.
    const std::weak_ptr<Impl> target = shown();
    AddCallDialog::Handler talkFirst = [this, target](const TKD::TkdStartCallInfo& info) {
        const auto call = target.lock();
        TKD::TkdStartCallInfo::Changes changes;
        // If the call has ended meanwhile, the number is 0 and the new call is still started. The
        // blind handler below does nothing in that case.
        changes.transferCallId = call ? call->sessionNumber() : 0;
        if (TKD::TkdUserSession* session = TKD::TkdUserSession::current(m_ctx))
            session->startOutCall(info.apply(changes));
    };
    AddCallDialog::Handler blind = [target](const TKD::TkdStartCallInfo& info) {
        if (const auto call = target.lock()) call->transferToNumber(info.toNumberValue);
    };
    remember(AddCallDialog::show(m_ctx, "Transfer call", std::move(talkFirst), std::move(blind)));
}

// Matches the entry's two faces: with a held call it merges that call with the active one (0 when
// there is none), otherwise it opens the dialog. The dialog's handler captures the context rather
// than this, so it does not depend on the buttons still existing.
void CallButtons::onAddCall()
{
    if (const auto held = hold()) {
        const auto call = active();
        held->merge(call ? call->sessionNumber() : 0);
        return;
    }
    TKD::UiContext* ctx = &m_ctx;
    remember(AddCallDialog::show(
        m_ctx, "Add call",
        [ctx](const TKD::TkdStartCallInfo& info) {
            if (TKD::TkdUserSession* session = TKD::TkdUserSession::current(*ctx)) session->startOutCall(info);
        },
        nullptr));
}

// Returns the opened overlay's id, or 0 when no selection function has been set for this context.
int64_t CallButtons::showSIS()
{
    ShareSelection& fn = shareSelection(m_ctx);
    if (!fn) {
        m_ctx.log.warning("No share selection in this window");
        return 0;
    }
    // The applications page comes as a new overlay: the screen closes that one when it goes.
    const QPointer<CallWidget> screen(&m_screen);
    // The callback can run after the screen has been destroyed; the QPointer is null by then and
    // the id is dropped.
    const int64_t id = fn(m_ctx, shown(), [screen](int64_t reopened) {
        if (screen && reopened > 0) screen->setLastOverlay(reopened);
    });
    remember(id);
    return id;
}

void CallButtons::showDevices(QWidget* anchor, bool video)
{
    Settings::DeviceSelector::open(m_ctx, anchor,
                                   video ? TKD::TkdMediaDeviceType::videoInput : TKD::TkdMediaDeviceType::audioInput,
                                   m_screen.devices(), shown());
}

// Makes the string by which placeRow tells whether a kept button must be restyled. A lit Hold in
// slot 3 gives "callSlot3|hold|assets/img/pause.svg|Hold|1|0|0" and then the level digit. The
// scale is left out on purpose of placeRow's other branch, which sets it. Anything else a button
// shows, or its action captures, has to alter this string, or a kept button goes on with the old
// one: the captured muted flag does so through icon and label.
QString CallButtons::lookOf(const QString& id, const QString& icon, const QString& label,
                            const RoundCallButton::Options& o, bool level)
{
    return QStringList{o.key,
                       id,
                       icon,
                       label,
                       QString::number(int(o.isActive)),
                       QString::number(int(o.isDisabled)),
                       QString::number(int(o.hasChevron && o.onChevronClick)),
                       QString::number(int(level))}
        .join('|');
}

// Describes a button without creating it. The options function is called with false here, just to
// work out the look, and with true when a widget is really made or restyled, so costly parts can
// wait for that. The lambdas hold copies of everything they use, because they run after this
// returns.
CallButtons::Wanted CallButtons::button(const Widgets::CallScale& s, const QString& id, const QString& icon,
                                        std::function<void()> action, const QString& label,
                                        std::function<RoundCallButton::Options(bool made)> options,
                                        bool level)
{
    const RoundCallButton::Options shown = options(false);
    const QString look = lookOf(id, icon, label, shown, level);
    TKD::UiContext* ctx = &m_ctx;
    // The key decides whether a widget is kept. It joins the place and the feature, so slot 3
    // going from "callSlot3|hold" to "callSlot3|record" gets a new button, while a mere change of
    // state keeps the old one.
    return {shown.key + '|' + id, look,
            [ctx, s, id, icon, action, label, options, look] {
                auto* b = new RoundCallButton(*ctx, icon, action, label, s.scale, s.text, options(true));
                if (!id.isEmpty()) b->setProperty("buttonId", id);
                b->setProperty("callLook", look);
                return static_cast<QWidget*>(b);
            },
            [s, icon, action, label, options, look](RoundCallButton& b) {
                b.setLook(icon, action, label, s.scale, s.text, options(true));
                b.setProperty("callLook", look);
            }};
}

// Makes the button for place n, 3 to 5. State and chevron are read once and captured by value, so
// the look string and the button made from it later agree even if the call changes in between.
CallButtons::Wanted CallButtons::slotButton(int n, const Widgets::CallScale& s)
{
    const CallButtonInfo& info = slot(n);
    const MIState state = info.currentState();
    const bool hasChevron = info.hasChevron();
    std::function<void(QWidget*)> chevron = info.chevronAction;
    return button(s, info.id, info.icon(), info.action, info.shortTitle(), [this, n, state, hasChevron, chevron](bool) {
        RoundCallButton::Options o;
        o.key = "callSlot" + QString::number(n);
        o.isActive = state == MIState::active;
        o.isDisabled = state == MIState::disabled;
        o.hasChevron = hasChevron;
        o.onChevronClick = chevron;
        // Opens the replace menu at the given point; the picked entry goes to replaceSlot for this
        // same place.
        o.replaceWith = [this, n](QPointF at) {
            remember(showReplaceMenu(at, [this, n](size_t entry) { replaceSlot(n, entry); }));
        };
        return o;
    });
}

// The first button depends on the call, with hold tested before audio: a held call shows "Unhold"
// whatever its audio flag says. Audio on, or no call at all, gives the mute button, and a call
// without audio gives "Start audio". The three have different keys, so going from one to another
// replaces the widget, while mute and unmute share "callMute" and change in place.
std::vector<CallButtons::Wanted> CallButtons::topWanted(const Widgets::CallScale& s)
{
    std::vector<Wanted> out;
    const auto call = shown();
    const uint32_t flags = shownFlags();
    if (flags & Impl::kOnHold) {
        out.push_back(button(
            s, {}, "assets/img/pause.svg",
            [this] {
                if (const auto c = shown()) c->turnHold(false, true);
            },
            "Unhold", [](bool) {
                RoundCallButton::Options o;
                o.key = "callUnhold";
                o.isActive = true;
                return o;
            }));
    } else if (!call || (flags & Impl::kAudioOn)) {
        const bool muted = m_screen.isMuted();
        // Left empty while muted or without a call, which turns the level display off both in the
        // look and in the options.
        const std::weak_ptr<Impl> levels = muted ? std::shared_ptr<Impl>() : call;
        out.push_back(button(
            s, {}, muted ? "assets/img/mic-off.svg" : "assets/img/mic-on.svg",
            [this, muted] {
                if (const auto c = active()) c->selfMute(!muted);
            },
            muted ? "Unmute" : "Mute",
            [this, muted, levels](bool made) {
                RoundCallButton::Options o;
                o.key = "callMute";
                o.isActive = muted;
                o.onChevronClick = [this](QWidget* anchor) { showDevices(anchor, false); };
                // The activity object is created only for a real button; otherwise each refresh
                // would make one just to compare looks.
                if (const auto c = levels.lock(); c && made) o.showMicLevel = std::make_unique<CallAudioActivity>(c);
                return o;
            },
            !levels.expired()));
    } else {
        out.push_back(button(
            s, {}, "assets/img/audio-off.svg",
            [this] {
                if (const auto c = shown()) c->turnAudio(true);
            },
            "Start audio", [this](bool) {
                RoundCallButton::Options o;
                o.key = "callStartAudio";
                o.isActive = true;
                o.onChevronClick = [this](QWidget* anchor) { showDevices(anchor, false); };
                return o;
            }));
    }
    out.push_back(button(
        s, {}, "assets/img/virtual-phone.svg", [this] { m_screen.setKeypadShown(true); }, "Keypad", [](bool) {
            RoundCallButton::Options o;
            o.key = "callKeypad";
            return o;
        }));
    out.push_back(slotButton(3, s));
    return out;
}

std::vector<CallButtons::Wanted> CallButtons::bottomWanted(const Widgets::CallScale& s)
{
    std::vector<Wanted> out;
    out.push_back(slotButton(4, s));
    out.push_back(slotButton(5, s));
    // Lights "More" while recording runs, so it can be noticed even when the record feature is in
    // none of the slots.
    const bool recording = shownFlags() & Impl::kRecordingOn;
    out.push_back(button(
        s, {}, "assets/img/more-horizontal.svg", [this] { remember(showMore()); }, "More", [recording](bool) {
            RoundCallButton::Options o;
            o.key = "callMore";
            o.isActive = recording;
            return o;
        }));
    return out;
}

// Builds a fresh row and fills it through placeRow, the same way a refresh does. The box has no
// parent yet, so the caller must place it.
QWidget* CallButtons::makeRow(const char* name, Row& row, std::vector<Wanted> wanted, const Widgets::CallScale& s)
{
    auto* box = new QWidget;
    box->setObjectName(name);
    auto* l = new QHBoxLayout(box);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(20);
    // The two stretches centre the buttons. placeRow inserts from index 1, between them, so
    // nothing else may be put in front.
    l->addStretch(1);
    l->addStretch(1);
    // Drops the record of the previous row's buttons before the new layout is filled, so that none
    // of them is taken for a button of this row.
    row.kept.forget();
    row.box = box;
    row.layout = l;
    placeRow(row, std::move(wanted), s);
    return box;
}

void CallButtons::placeRow(Row& row, std::vector<Wanted> wanted, const Widgets::CallScale& s)
{
    std::vector<Widgets::KeptRows<QString>::Wanted> buttons;
    for (const Wanted& w : wanted) buttons.push_back({w.key, w.make});
    // Between the two stretches. A kept button whose state changed shows it in place, and one that
    // looks the same takes a new scale in place: a press on it goes on.
    const std::vector<QWidget*> placed = row.kept.place(row.layout, std::move(buttons), 1);
    // Relies on place returning the widgets in the order they were asked for, so that placed[i]
    // belongs to wanted[i], and on each make function producing a RoundCallButton, which the cast
    // assumes.
    for (size_t i = 0; i < placed.size(); ++i) {
        auto* b = static_cast<RoundCallButton*>(placed[i]);
        // A button just made already carries its look and takes the second branch, which sets the
        // same scale again.
        if (b->property("callLook").toString() != wanted[i].look)
            wanted[i].apply(*b);
        else
            b->setScale(s.scale, s.text);
        // Noted on each pass because the button may have been replaced; showMore uses it as the
        // anchor of its menu.
        if (b->objectName() == "callMore") m_more = b;
    }
}

QWidget* CallButtons::topButtons(const Widgets::CallScale& s)
{
    return makeRow("callTopRow", m_top, topWanted(s), s);
}

QWidget* CallButtons::bottomButtons(const Widgets::CallScale& s)
{
    return makeRow("callBottomRow", m_bottom, bottomWanted(s), s);
}

// Updates both rows in place. Returns false, having touched neither, when one of them does not
// exist, and the caller then has to build them.
bool CallButtons::refreshRows(const Widgets::CallScale& s)
{
    if (!m_top.box || !m_bottom.box) return false;
    placeRow(m_top, topWanted(s), s);
    placeRow(m_bottom, bottomWanted(s), s);
    return true;
}

// Gives the look strings of both rows, top first, without making widgets. The scale is no part of
// a look, so two results can be compared even if taken at different scales.
QStringList CallButtons::rowsLook(const Widgets::CallScale& s)
{
    QStringList look;
    for (const Wanted& w : topWanted(s)) look << w.look;
    for (const Wanted& w : bottomWanted(s)) look << w.look;
    return look;
}

// Titles, icons and states are read once, as the menu is made; an open menu does not follow later
// changes of the call. There is one item for each registry entry, in the same order, and showMore
// counts on that when it names the cells by index.
std::vector<Widgets::CMItem> CallButtons::moreItems() const
{
    std::vector<Widgets::CMItem> items;
    for (const CallButtonInfo& info : m_registry)
        items.emplace_back(info.title(), info.action, info.icon(), info.currentState(), Widgets::MIStyle::normal,
                           std::vector<Widgets::MIDecoration>{Widgets::MIDecoration::iconBackground});
    return items;
}

int64_t CallButtons::showMore()
{
    auto* menu = new Widgets::ContextMenu(m_ctx, moreItems());
    // Named rows, for the window's probe.
    for (size_t i = 0; i < m_registry.size(); ++i)
        if (QWidget* cell = menu->textCell(int(i))) cell->setObjectName("callMoreItem." + m_registry[i].id);
    // Without a More button to anchor to, the menu opens at the window's origin.
    if (!m_more) return Widgets::OverlayLayer::showAt(m_ctx, QPointF(), menu);
    return showAboveLeft(m_more, m_more->disc(), menu, 0);
}

// Puts the menu's lower left corner shiftY above the rectangle's upper left one. The position is
// worked out before the menu is shown, hence the size hint. With the corner at (300, 500), a
// height of 200 and a shift of 10 it opens at (300, 290); with the corner at y 120 the result
// would be -90 and is held at 0, so the menu does not start above the window.
int64_t CallButtons::showAboveLeft(const QWidget* anchor, QRect rect, Widgets::ContextMenu* menu, double shiftY)
{
    const QPointF topLeft = Widgets::OverlayLayer::toWindow(m_ctx, anchor, QPointF(rect.topLeft()));
    const QSize size = menu->sizeHint();
    const QPointF at(std::max(0.0, topLeft.x()), std::max(0.0, topLeft.y() - size.height() - shiftY));
    return Widgets::OverlayLayer::showAt(m_ctx, at, menu);
}

std::vector<Widgets::CMItem> CallButtons::replaceItems(Replace replace) const
{
    std::vector<Widgets::CMItem> items;
    for (size_t i = 0; i < m_registry.size(); ++i) {
        if (i == m_slots[1] || i == m_slots[2]) continue;
        const CallButtonInfo& info = m_registry[i];
        // Each item passes on the registry index, not its row in the menu, since skipped entries
        // shift the rows: with entries 1 and 2 in slots 4 and 5, the second row is entry 3.
        items.emplace_back(
            info.title(),
            [replace, i] {
                if (replace) replace(i);
            },
            info.icon());
    }
    return items;
}

// Ignores a place outside 3 to 5 or an index past the registry. For n = 4 and entry 2, m_slots[1]
// becomes 2 and "record" is stored as the setting for button 4.
void CallButtons::replaceSlot(int n, size_t entry)
{
    if (n < 3 || n > 5 || entry >= m_registry.size()) return;
    m_slots[size_t(n - 3)] = entry;
    TKD::TkdUIConfig& ui = TKD::TkdAppConfig::of(m_ctx).ui;
    // The id is stored rather than the index, so a saved choice survives a reordering of the
    // registry; the constructor turns it back into an index.
    const QString& id = m_registry[entry].id;
    if (n == 3) ui.setCallButton3(id);
    if (n == 4) ui.setCallButton4(id);
    if (n == 5) ui.setCallButton5(id);
    ui.flush();
    // Comes last, so that the rebuilt rows read the slot already changed.
    m_screen.rebuild();
}

int64_t CallButtons::showReplaceMenu(QPointF windowPos, Replace replace)
{
    return Widgets::OverlayLayer::showAt(m_ctx, windowPos,
                                         new Widgets::ContextMenu(m_ctx, replaceItems(std::move(replace)),
                                                                  QString("Replace with:")));
}

std::vector<Widgets::CMItem> CallButtons::audioItems()
{
    // This flag and its negation are the last arguments of "Audio" and "No audio", so exactly one
    // of the two gets true. With no call the flags are 0 and it is "No audio".
    const bool audioOn = shownFlags() & Impl::kAudioOn;
    const std::vector<Widgets::MIDecoration> deco{Widgets::MIDecoration::iconBackground};
    std::vector<Widgets::CMItem> items;
    items.emplace_back(
        "Audio",
        [this] {
            if (const auto c = shown()) c->turnAudio(true);
        },
        "assets/img/audio-on.svg", MIState::enabled, Widgets::MIStyle::normal, deco, audioOn);
    items.emplace_back(
        "Open Audio Preferences",
        [ctx = &m_ctx] { Settings::DeviceSelector::showAudioSettings(*ctx); },
        "assets/img/settings.svg", MIState::enabled, Widgets::MIStyle::normal, deco);
    items.emplace_back(
        "No audio",
        [this] {
            if (const auto c = shown()) c->turnAudio(false);
        },
        "assets/img/audio-off.svg", MIState::enabled, Widgets::MIStyle::normal, deco, !audioOn);
    return items;
}

// The menu opens under its anchor, except while the keypad is shown: then it goes above the anchor
// with a gap of 10. Without an anchor there is nothing to measure from, so that case takes the
// first way too.
int64_t CallButtons::showAudioOptions(QWidget* anchor)
{
    std::vector<Widgets::CMItem> items = audioItems();
    if (!m_screen.isKeypadShown() || !anchor) return Widgets::ContextMenu::showUnder(m_ctx, std::move(items), anchor);
    return showAboveLeft(anchor, anchor->rect(), new Widgets::ContextMenu(m_ctx, std::move(items)), 10);
}

} // namespace Tallik::Calls
