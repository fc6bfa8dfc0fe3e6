/*
 * Draws the in-call screen for the session's active call. Events of the call, the session and the
 * widget's size lead to rebuild, which reads the active call again, refreshes the avatar, title
 * and number, and lets buildLower handle the keypad or button rows. Both compare what is shown
 * with what is wanted and replace widgets only where an update in place is not possible.
 * Alongside, fixupIvrCallId keeps the IVR panel on the call's id; the panel reports changes back
 * through rebuild, and m_rebuilding stops that from nesting.
 */
#include "Tallik/Calls/CallWidget.h"

#include "TKD/UiContext.h"
#include "TKL/Ivr/VisualIvr.h"
#include "Tallik/Calls/CallButtons.h"
#include "Tallik/Calls/CallPopup.h"
#include "Tallik/Widgets/Layout/CallScale.h"
#include "Tallik/Calls/DialInput.h"
#include "Tallik/Calls/DialPad.h"
#include "Tallik/Calls/PhoneHomePage.h"
#include "Tallik/Calls/PhoneViewController.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Controls/Button.h"
#include "Tallik/Widgets/Layout/DropWidget.h"
#include "Tallik/Widgets/Avatars/CallAvatar.h"
#include "Tallik/Settings/MediaDevices.h"
#include "Tallik/VisualIvr/VisualIvr.h"
#include "Tallik/VisualIvr/VisualIvrCallPanel.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/TimerWidget.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>
#include <utility>

namespace Tallik::Calls {

namespace {

// The pair trades places on the mute button: dark icon on white while unmuted, white icon on dark
// while muted.
constexpr QRgb kDark = 0xFF1F2329;
constexpr QRgb kWhite = 0xFFFFFFFF;

// Titles and numbers come from the call, so plain text keeps any markup in them literal.
QLabel* label(const QString& text, int px, bool semibold, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(Qt::AlignCenter);
    l->setFont(semibold ? Widgets::KitFont::semibold(px) : Widgets::KitFont::regular(px));
    return l;
}

} // namespace

// Returns a reference into the context's single IVR object, so a write through it is seen by
// everyone who uses that context.
QString& CallWidget::currentIvrCallId(TKD::UiContext& ctx)
{
    return ctx.single<TKL::Ivr::VisualIvr>().callId;
}

CallWidget::IvrSlot& CallWidget::ivrSlot(TKD::UiContext& ctx)
{
    return ctx.single<IvrSlot>();
}

// The name, with the number on a second line if there is one to show. "Support" with "+1555" gives
// two lines; a call inside a chat, an empty number or one that starts with "999002+" gives the
// name alone.
QString CallWidget::ivrTitle() const
{
    if (!m_call) return QString();
    const TKD::TkdCallPeerInfo peer = m_call->peerInfo();
    const QString number = peer.isChatCall ? QString() : peer.numberDisplay;
    if (number.isEmpty() || number.startsWith("999002+")) return peer.name;
    return peer.name + "\n" + number;
}

CallWidget::CallWidget(TKD::UiContext& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx)
{
    setObjectName("callWidget");
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(16, 16, 16, 16);
    m_ms = Settings::MediaDevices::settingsOnly(ctx);
    // The buttons and the panel must both exist before the rebuild at the end, which uses them
    // without a null check.
    m_buttons = std::make_unique<CallButtons>(ctx, *this);
    m_ivr = std::make_unique<VisualIvr::VisualIvrCallPanel>(ctx, this);
    // A change the panel reports while rebuild is running is ignored; otherwise a second rebuild
    // would start in the middle of the first and replace widgets it is still working on.
    m_ivr->setOnChanged([this] {
        if (!m_rebuilding) rebuild();
    });
    if (TKD::TkdUserSession* session = TKD::TkdUserSession::current(ctx)) session->addListener(this);
    rebuild();
}

CallWidget::~CallWidget()
{
    // Both registrations are undone here, or the call and the session would go on calling a
    // destroyed widget.
    if (m_call) m_call->delListener(this);
    if (TKD::TkdUserSession* session = TKD::TkdUserSession::current(m_ctx)) session->delListener(this);
    if (m_lastOverlay > 0) {
        // The overlay may be the one whose choice took this screen away.
        TKD::UiContext* ctx = &m_ctx;
        // Taken by value, together with the context's address, because this widget no longer
        // exists when the scheduled removal runs.
        const int64_t id = m_lastOverlay;
        m_ctx.scheduler().after(0, [ctx, id] { Widgets::OverlayLayer::removeItem(*ctx, id); });
    }
}

QString CallWidget::titleText() const
{
    return m_call ? m_call->displayName() : QString();
}

QString CallWidget::numberText() const
{
    if (!m_call || m_call->isConference()) return QString();
    const TKD::TkdCallPeerInfo peer = m_call->peerInfo();
    if (peer.isChatCall) return QString();
    // Among one-to-one calls outside a chat, the number shows only for uid 0 or a uid above 2^56.
    // A uid of exactly 2^56 still hides it, and 2^56 + 1 shows it.
    if (peer.uid != 0 && peer.uid <= (uint64_t(1) << 56)) return QString();
    return peer.numberDisplay;
}

// The timer widget asks for this at each tick, so the change from "Calling…" to the running time
// needs no rebuild. Without a call the duration counts as 0.
QString CallWidget::timeText() const
{
    if (m_call && m_call->isValid() && isCalling(*m_call)) return QStringLiteral("Calling…");
    return Widgets::CallScale::timeText(m_call ? m_call->duration() : 0);
}

// True for an outgoing one-to-one call until its kStarted flag is set.
bool CallWidget::isCalling(const TKD::TkdCallSessionImpl& call)
{
    return call.spcCallDirection() == kOutgoing && !call.isConference() &&
           !(call.sessionFlags() & TKD::TkdCallSessionImpl::kStarted);
}

// Asks the session each time instead of using m_call, so a button acts on the call that is active
// when it is pressed. Null without a session or an active call.
std::shared_ptr<TKD::TkdCallSessionImpl> CallWidget::activeCall() const
{
    TKD::TkdUserSession* session = TKD::TkdUserSession::current(m_ctx);
    return session ? std::dynamic_pointer_cast<TKD::TkdCallSessionImpl>(session->activeCall()) : nullptr;
}

// Finds the own participant by the session's VoIP id and tests bit 0x2 of its state; without a
// call the answer is false.
bool CallWidget::isMuted() const
{
    if (!m_call) return false;
    return m_call->participant4CallID(m_call->state().voipSessionId).stateFlags & 0x2;
}

DialPad* CallWidget::dialPad() const
{
    return m_keypad ? m_dialPad.data() : nullptr;
}

// Changing m_keypad makes it differ from m_bodyKeypad, and that is what leads rebuild to make a
// new body.
void CallWidget::setKeypadShown(bool shown)
{
    m_keypad = shown;
    rebuild();
}

void CallWidget::setCall(std::shared_ptr<TKD::TkdCallSessionImpl> call)
{
    // Returning early for the same call keeps the listener from being added again at each rebuild.
    if (call == m_call) return;
    if (m_call) m_call->delListener(this);
    m_call = std::move(call);
    if (m_call) m_call->addListener(this);
    // Belonged to the previous call. It stays 0, meaning unknown, until rebuild finds the own
    // participant in the new one.
    m_localParticipant = 0;
    fixupIvrCallId();
}

bool CallWidget::isIvrPolling() const
{
    return m_ivr->isPolling();
}

// The id "0" stands for no call. The slot's callback hears only of a changed id, while the panel
// is told each time and does its own comparing.
void CallWidget::fixupIvrCallId()
{
    const QString id = m_call ? QString::number(m_call->ivrCallId()) : QString("0");
    if (id != m_ivrCallId) {
        // Stored before the callback runs, so a nested pass with the same id does not tell it
        // twice.
        m_ivrCallId = id;
        if (const auto& tell = ivrSlot(m_ctx).onCall) tell(*this, id, ivrTitle());
    }
    // The panel's poller compares the id with the window's current one: another id is logged as a
    // change and becomes current (a real one, polled) or ends the poll ("0").
    m_ivr->setCall(id, ivrTitle());
}

void CallWidget::onParticipantStateChanged(uint32_t id, tkd_cp*)
{
    // State changes of other participants alter nothing on this screen, so only the own one causes
    // a rebuild; 0 means the own id is not known yet.
    if (id != 0 && id == m_localParticipant) rebuild();
    fixupIvrCallId();
}

void CallWidget::onParticipantAdded()
{
    fixupIvrCallId();
    rebuild();
}

void CallWidget::onParticipantRemoved()
{
    rebuild();
}

void CallWidget::onParticipantInfoChanged(uint32_t, tkd_cp*)
{
    rebuild();
}

void CallWidget::onSessionInfoChanged()
{
    fixupIvrCallId();
    rebuild();
}

// The session may report a call other than the active one. The two are matched by object id, and a
// change to another call leaves the screen as it is.
void CallWidget::onCallChanged(const TKD::TkdCallSessionPtr& call)
{
    fixupIvrCallId();
    TKD::TkdUserSession* session = TKD::TkdUserSession::current(m_ctx);
    auto active = session ? std::dynamic_pointer_cast<TKD::TkdCallSessionImpl>(session->activeCall()) : nullptr;
    auto changed = std::dynamic_pointer_cast<TKD::TkdCallSessionImpl>(call);
    if (active && changed && active->objectId() == changed->objectId()) rebuild();
}

void CallWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // rebuild stores the size it worked with, so a resize event for that same size costs nothing.
    if (event->size() != m_builtFor) rebuild();
}

QWidget* CallWidget::hangupButton(int size, int iconSize)
{
    return roundButton(
        "callHangup", "assets/img/phone.svg", kHangupRed, kWhite, size,
        [this] {
            if (const auto call = activeCall()) call->hungup();
        },
        iconSize);
}

// The icon is centred by equal margins: size 80 with no icon size given takes an icon of 40 and
// margins of 20. resizeRound and showControlsState find the parts by the box's name and that name
// plus "Icon", so a renamed button would no longer follow scale or state.
QWidget* CallWidget::roundButton(const QString& name, const QString& icon, QRgb fill, QRgb iconColor, int size,
                                 std::function<void()> onTap, int iconSize)
{
    if (iconSize <= 0) iconSize = size / 2;
    auto* box = new QWidget;
    box->setObjectName(name);
    box->setFixedSize(size, size);
    // Needs the name and size set above: the style rule selects by object name, and the corner
    // radius is half the width.
    fillRound(box, fill);
    auto* l = new QHBoxLayout(box);
    const int margin = std::max(0, (size - iconSize) / 2);
    l->setContentsMargins(margin, margin, margin, margin);
    auto* glyph =
        new Widgets::AssetIcon(m_ctx, icon, {iconSize, iconSize}, QColor::fromRgba(iconColor), std::move(onTap), box);
    glyph->setObjectName(name + "Icon");
    l->addWidget(glyph);
    return box;
}

// The colour is also kept as a property, so resizeRound can paint the circle again without being
// told its fill. mid(1) drops the leading # from the colour's name, because the template has its
// own.
void CallWidget::fillRound(QWidget* box, QRgb fill)
{
    box->setProperty("fill", uint(fill));
    box->setStyleSheet(QString("#%1 { background: #%2; border-radius: %3px; }")
                           .arg(box->objectName(), QColor::fromRgba(fill).name().mid(1))
                           .arg(box->width() / 2));
}

void CallWidget::resizeRound(QWidget* box, int size, int iconSize)
{
    if (box->width() == size && box->height() == size) return;
    box->setFixedSize(size, size);
    // The style holds a radius for the old width, so it is written again after the resize. From 80
    // to 60 the radius goes from 40 to 30, and with an icon of 30 the margins become 15.
    fillRound(box, QRgb(box->property("fill").toUInt()));
    const int margin = std::max(0, (size - iconSize) / 2);
    if (QLayout* l = box->layout()) l->setContentsMargins(margin, margin, margin, margin);
    if (auto* icon = box->findChild<Widgets::AssetIcon*>(box->objectName() + "Icon")) icon->setFixedSize(iconSize, iconSize);
}

// Applies a new scale to the existing block. The base sizes (80, 100, 425) and the rounding must
// match buildLower, or a rescaled block would differ from a newly made one. At scale 0.75 the
// small buttons are 60 and the hang-up button is 75.
void CallWidget::rescaleLower(const Widgets::CallScale& s)
{
    const int small = int(80 * s.scale);
    const int hangupIcon = int(kHangupIcon * s.scale);
    // Either row may be null: the keypad's exists only with the keypad, the panel's only once it
    // has been made.
    for (QWidget* row : {static_cast<QWidget*>(m_keypadControls), m_ivr->controls()}) {
        if (!row) continue;
        for (const QString& name : {QString("callMute"), QString("callHangup"), QString("callSpeaker")})
            if (auto* b = row->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly))
                resizeRound(b, small, name == "callHangup" ? hangupIcon : small / 2);
        row->adjustSize();
    }
    if (m_hangup) resizeRound(m_hangup, int(100 * s.scale), hangupIcon);
    if (m_dialPad) m_dialPad->setMaxWidth(425 * s.scale);
    if (m_topSpace)
        m_topSpace->changeSize(0, 0, QSizePolicy::Minimum, s.scale >= 1 ? QSizePolicy::Expanding : QSizePolicy::Fixed);
    // Each gap is worked out from its unscaled height, so rounding does not add up over many
    // resizes. A gap of 30 at 0.75 becomes 22, and back at scale 1 it is 30 again.
    for (const auto& [gap, per] : m_gaps) gap->changeSize(0, int(per * s.scale), QSizePolicy::Minimum, QSizePolicy::Fixed);
    // Changing a spacer's size does not by itself tell its layout, which would otherwise keep the
    // old geometry.
    if (m_lower && m_lower->layout()) m_lower->layout()->invalidate();
    m_ivr->place();
}

// Gives a row's mute and speaker buttons the call's present state. It accepts null, so callers can
// pass a row that may not exist, and without a call the audio counts as on.
void CallWidget::showControlsState(QWidget* row) const
{
    if (!row) return;
    const bool muted = isMuted();
    const bool audioOn = !m_call || (m_call->sessionFlags() & TKD::TkdCallSessionImpl::kAudioOn);
    if (auto* mute = row->findChild<QWidget*>("callMute", Qt::FindDirectChildrenOnly)) {
        fillRound(mute, muted ? kDark : kWhite);
        if (auto* icon = mute->findChild<Widgets::AssetIcon*>("callMuteIcon"))
            icon->setColor(QColor::fromRgba(muted ? kWhite : kDark));
    }
    if (auto* speaker = row->findChild<QWidget*>("callSpeaker", Qt::FindDirectChildrenOnly))
        if (auto* icon = speaker->findChild<Widgets::AssetIcon*>("callSpeakerIcon"))
            icon->setAsset(audioOn ? "assets/img/speakerphone.svg" : "assets/img/audio-off.svg");
}

void CallWidget::rebuild()
{
    m_rebuilding = true;
    TKD::TkdUserSession* session = TKD::TkdUserSession::current(m_ctx);
    // Comes first because everything below reads m_call; a switch of the active call takes effect
    // here.
    setCall(session ? std::dynamic_pointer_cast<TKD::TkdCallSessionImpl>(session->activeCall()) : nullptr);
    if (m_call)
        for (int32_t i = 0, n = m_call->participantsCount(); i < n; ++i) {
            const TKD::TkdParticipantInfo p = m_call->participant(i);
            // Remembers the own participant's id, which onParticipantStateChanged compares with
            // the ids it is given.
            if (p.callId == m_call->state().voipSessionId) m_localParticipant = p.participantId;
        }
    m_builtFor = size();
    m_scale = Widgets::CallScale::of(width(), height());
    const Widgets::CallScale& s = m_scale;
    // The keypad's back button or its place heads a body of its own; within one body the pieces
    // take what changed in place, so a press, the pointer's hover and the keypad's focus stay.
    if (!m_body || m_bodyKeypad != m_keypad) buildBody();

    const double side = s.avatar;
    // The avatar depends on its side and its call, and is made again when either changes.
    // m_avatarCall is only compared, never followed.
    if (!m_avatar || m_avatar->property("side").toDouble() != side || m_avatarCall != m_call.get()) {
        // Hidden at once because deleteLater leaves the old avatar alive until control is back in
        // the event loop.
        if (m_avatar) {
            m_avatar->hide();
            m_avatar->deleteLater();
        }
        m_avatar = new Widgets::CallAvatar(m_ctx, m_call, side, side);
        m_avatar->setProperty("side", side);
        m_avatarCall = m_call.get();
        m_avatarRow->addWidget(m_avatar, 0, Qt::AlignHCenter);
        m_avatar->show();
    }
    m_title->setText(titleText());
    m_title->setFont(Widgets::KitFont::semibold(int(24 * s.text)));
    // A joined conference lists its participants under the title.
    m_chevron->setVisible(m_call && m_call->isConference() &&
                          m_call->status() == TKD::TkdCallSessionImpl::kStatusJoined);
    const QString number = numberText();
    m_number->setText(number);
    m_number->setFont(Widgets::KitFont::regular(int(16 * s.text)));
    m_number->setVisible(!number.isEmpty());

    buildLower();
    m_column->activate();
    // Pieces made anew inside the body take their places now, not on the next turn of the loop.
    m_body->layout()->activate();
    // The peer's name or number may have come in since the IVR id did.
    m_ivr->setTitle(ivrTitle());
    m_rebuilding = false;
}

void CallWidget::buildBody()
{
    // A button of the old body may be the one that asked: it goes once its press is over.
    if (m_body) {
        m_body->hide();
        m_body->deleteLater();
    }
    // The lower block and the avatar were children of the old body and go with it. Clearing both
    // pointers makes rebuild and buildLower create new ones instead of updating widgets about to
    // be deleted.
    m_lower = nullptr;
    m_avatar = nullptr;
    m_bodyKeypad = m_keypad;
    m_body = new QWidget(this);
    auto* column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    if (m_keypad) {
        QAbstractButton* back = Widgets::Button::roundBack(m_ctx, [this] { setKeypadShown(false); });
        back->setObjectName("callKeypadBack");
        header->addWidget(back);
    } else {
        header->addSpacing(36);
    }
    header->addStretch(1);
    // The time redraws on its own timer, not with the screen.
    auto* timeBox = new QWidget(m_body);
    timeBox->setObjectName("callTimeBox");
    timeBox->setAttribute(Qt::WA_StyledBackground);
    timeBox->setStyleSheet("#callTimeBox { background: #F2F4F7; border-radius: 8px; }");
    auto* timeRow = new QHBoxLayout(timeBox);
    timeRow->setContentsMargins(10, 4, 10, 4);
    auto* time = new Widgets::TimerWidget(
        m_ctx, kTimeTickMs, [this] { return timeText(); }, Widgets::TextLook{14, QFont::DemiBold, kDark}, timeBox);
    time->setObjectName("callTime");
    timeRow->addWidget(time);
    header->addWidget(timeBox, 0, Qt::AlignVCenter);
    column->addLayout(header);

    m_avatarRow = new QHBoxLayout;
    m_avatarRow->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_avatarRow);
    column->addSpacing(12);
    m_title = label(QString(), 24, true, m_body);
    m_title->setObjectName("callTitle");
    auto* titleRow = new QHBoxLayout;
    titleRow->addStretch(1);
    titleRow->addWidget(m_title);
    // A guarded pointer, so the handler opens no popup under a title that has been deleted.
    QPointer<QLabel> anchor = m_title;
    m_chevron =
        new Widgets::AssetIcon(m_ctx, "assets/img/chevron-down.svg", {24, 24}, QColor::fromRgba(kDark), [this, anchor] {
            if (anchor && m_call) setLastOverlay(CallPopup::show(m_ctx, m_call, anchor));
        });
    m_chevron->setObjectName("callParticipants");
    titleRow->addWidget(m_chevron);
    titleRow->addStretch(1);
    column->addLayout(titleRow);
    m_number = label(QString(), 16, false, m_body);
    m_number->setObjectName("callNumber");
    // Lets the user select the number with the mouse to copy it.
    m_number->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(m_number);
    column->addSpacing(36);
    m_lowerColumn = new QVBoxLayout;
    m_lowerColumn->setContentsMargins(0, 0, 0, 0);
    m_lowerColumn->setSpacing(0);
    column->addLayout(m_lowerColumn);
    m_column->addWidget(m_body);
    m_body->show();
}

// Brings the part below the number up to date in one of three ways. If nothing it shows has
// changed, it returns; if only the rows, mute, audio or scale differ, it updates the widgets in
// place; otherwise it hides the old block and builds a new one. The cheaper ways matter because
// this runs on each rebuild, and a new block would break off a press in progress.
void CallWidget::buildLower()
{
    const Widgets::CallScale& s = m_scale;
    // A snapshot of what the block depends on. Anything new the block shows has to be added here,
    // or its change would be lost in the comparison below.
    LowerShows shows;
    shows.call = m_call.get();
    shows.keypad = m_keypad;
    shows.scale = s.scale;
    shows.muted = isMuted();
    shows.audioOn = !m_call || (m_call->sessionFlags() & TKD::TkdCallSessionImpl::kAudioOn);
    shows.ivrCollapsed = m_ivr->isShown() && !m_ivr->isExpanded();
    if (!m_keypad) shows.rows = m_buttons->rowsLook(s);
    // A number left for the next dial field (a dial request during the call) fills it once.
    QString pending;
    if (m_keypad)
        if (auto* pages = m_ctx.findSingle<PhoneViewController>()) std::swap(pending, pages->home().pendingDial);
    // m_lower is null after a new body, so an equal snapshot cannot skip the first build in it.
    if (m_lower && shows == m_lowerShows && pending.isEmpty()) return;
    const int small = int(80 * s.scale);
    // Mute and speaker read the call's state when pressed and take a new one in place.
    auto mute = [this, small] {
        return roundButton("callMute", "assets/img/mic-off.svg", kWhite, kDark, small, [this] {
            if (const auto call = activeCall()) call->selfMute(!isMuted());
        });
    };
    const int hangupIcon = int(kHangupIcon * s.scale);
    auto hangup = [this, hangupIcon](int size) { return hangupButton(size, hangupIcon); };
    auto speaker = [this, small] {
        // The handler needs the button that roundButton has yet to return. It captures this shared
        // holder, which is filled once the button exists, and the guarded pointer inside reads
        // null after the button is deleted.
        auto anchor = std::make_shared<QPointer<QWidget>>();
        QWidget* b = roundButton("callSpeaker", "assets/img/speakerphone.svg", kWhite, kDark, small, [this, anchor] {
            if (*anchor) setLastOverlay(m_buttons->showAudioOptions(*anchor));
        });
        *anchor = b;
        m_speaker = b;
        return b;
    };
    // Mute, hang-up and speaker side by side, under the keypad and over the expanded IVR panel.
    auto controlsRow = [this, mute, hangup, speaker, small](QWidget* parent) {
        auto* box = new QWidget(parent);
        box->setObjectName("callControlsRow");
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(24);
        row->addWidget(mute());
        row->addWidget(hangup(small));
        row->addWidget(speaker());
        // The buttons are created with the unmuted, audio-on look, so the current state is applied
        // before the row is handed out.
        showControlsState(box);
        return box;
    };
    // Only the mute or the audio state changed (or, without the keypad, buttons of the rows, the
    // first of which shows them): the rows follow in place, the mute and speaker buttons under the
    // keypad and over the IVR panel take the new state in place, and the rest of the block stays
    // with a press or the pointer on any of its buttons and the pad's focus.
    // Another scale resizes the block's pieces in place as well.
    LowerShows sameState = shows;
    // Copying the old rows, mute, audio and scale over the new ones leaves call, keypad and
    // ivrCollapsed to decide. A mute alone compares equal and is handled in place, while a
    // collapsed IVR panel compares unequal and gets a new block.
    sameState.rows = m_lowerShows.rows;
    sameState.muted = m_lowerShows.muted;
    sameState.audioOn = m_lowerShows.audioOn;
    sameState.scale = m_lowerShows.scale;
    // refreshRows stands last because it changes the rows; it runs only once the other conditions
    // allow an update in place. If it returns false there are no rows to keep, and the block is
    // built.
    if (m_lower && sameState == m_lowerShows && pending.isEmpty() &&
        (m_keypad ? m_keypadControls != nullptr : m_buttons->refreshRows(s))) {
        // Worked out before the snapshot is replaced on the next line, after which the two scales
        // would be equal.
        const bool rescaled = shows.scale != m_lowerShows.scale;
        m_lowerShows = shows;
        if (rescaled) rescaleLower(s);
        showControlsState(m_keypadControls);
        showControlsState(m_ivr->controls());
        return;
    }
    m_lowerShows = shows;
    // A pending number replaces what was typed. The cursor is then not carried over either, since
    // its position belonged to the old text.
    if (!pending.isEmpty()) m_keypadText = pending;
    // The keypad's field keeps its focus and cursor in the pad that replaces it.
    std::optional<int> cursor;
    // Read while the old pad still has the focus; the hide below would take it away.
    if (m_dialPad && m_dialPad->input() && window()->focusWidget() == m_dialPad->input() && pending.isEmpty())
        cursor = m_dialPad->input()->cursorPosition();
    // A button of the old block may be the one that asked: it goes once its press is over.
    if (m_lower) {
        m_lower->hide();
        m_lower->deleteLater();
    }
    // The old block lives until the event loop deletes it, so these pointers are dropped now; a
    // later rescale or state change would otherwise reach into it. The gaps are raw pointers to
    // spacers that die with the old layout.
    m_dialPad = nullptr;
    m_keypadControls = nullptr;
    m_hangup = nullptr;
    m_topSpace = nullptr;
    m_gaps.clear();
    m_lower = new QWidget(m_body);
    m_lower->setObjectName("callLower");
    auto* column = new QVBoxLayout(m_lower);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto gap = [this, column, &s](double per) {
        // The spacer is stored with its unscaled height, from which rescaleLower sizes it again.
        auto* item = new QSpacerItem(0, int(per * s.scale), QSizePolicy::Minimum, QSizePolicy::Fixed);
        column->addSpacerItem(item);
        m_gaps.emplace_back(item, per);
    };
    if (m_keypad) {
        // Each edit is written back to m_keypadText, so the typed digits survive when the pad is
        // replaced.
        m_dialPad = new DialPad(
            m_ctx, m_keypadText, [this](const QString& text) { m_keypadText = text; }, false, 425 * s.scale, m_lower);
        column->addWidget(m_dialPad, 0, Qt::AlignHCenter);
        gap(20);
        m_keypadControls = controlsRow(m_lower);
        column->addWidget(m_keypadControls, 0, Qt::AlignHCenter);
        gap(20);
    } else {
        // Flexible at scale 1 only.
        m_topSpace =
            new QSpacerItem(0, 0, QSizePolicy::Minimum, s.scale >= 1 ? QSizePolicy::Expanding : QSizePolicy::Fixed);
        column->addSpacerItem(m_topSpace);
        // count() - 1 is the index of the spacer just added.
        column->setStretch(column->count() - 1, 1);
        column->addWidget(m_buttons->topButtons(s));
        gap(30);
        column->addWidget(m_buttons->bottomButtons(s));
        gap(30);
        m_hangup = hangup(int(100 * s.scale));
        column->addWidget(m_hangup, 0, Qt::AlignHCenter);
        column->addStretch(1);
        // A second share below lifts the buttons while the IVR panel is collapsed. With 90 of free
        // height at scale 1, the split is 45 above and 45 below without it, and 30 above and 60
        // below with it.
        if (shows.ivrCollapsed) column->addStretch(1);
    }
    m_lowerColumn->addWidget(m_lower);
    m_lower->show();
    // Done after the block is shown, since a hidden field cannot hold the keyboard focus.
    if (cursor && m_dialPad && m_dialPad->input()) {
        m_dialPad->input()->setFocus(Qt::OtherFocusReason);
        m_dialPad->input()->setCursorPosition(*cursor);
    }
    // The panel gets a function that makes its own controls row, as one widget cannot sit in two
    // places. The lambdas capture by value because they may run after this function has returned.
    m_ivr->setControls([controlsRow] { return controlsRow(nullptr); });
}

} // namespace Tallik::Calls
