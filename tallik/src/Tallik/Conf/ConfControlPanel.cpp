/*
 * Builds the conference's row of buttons and keeps it in step with the followed call while
 * remaking as few of them as it can. Events of the call, the lobby and the timers lead to
 * rebuild(), where rowPieces() describes the wanted row and updateRow() compares it with the
 * pieces shown, then leaves, updates or replaces each control. The look functions turn the call's
 * state into a PanelLook, used both to build a button and to update it. rebuild() also makes the
 * notice or hint that floats in the parent widget, and placeFloating() positions it. The local
 * participant in m_local has to be current before a rebuild, as the microphone button is drawn
 * from it.
 */
#include "Tallik/Conf/ConfControlPanel.h"

#include "TKD/UiContext.h"
#include "Tallik/Conf/TapArea.h"
#include "Tallik/Conf/ConfMicLevel.h"
#include "Tallik/Conf/ConfViews.h"
#include "Tallik/Conf/ConfWidget.h"
#include "Tallik/Conf/Reactions.h"
#include "Tallik/Conf/ViewMenu.h"
#include "Tallik/Settings/DeviceSelector.h"
#include "Tallik/Settings/MediaDevices.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"
#include "Tallik/Widgets/Overlay/ArrowBox.h"
#include "Tallik/Widgets/Dialogs/DialogWidget.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"
#include "Tallik/Widgets/Layout/DropWidget.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

namespace Tallik::Conf {

namespace {

using TKD::TkdCallSessionImpl;

QString hex(QRgb c)
{
    // Keeps the alpha, unlike a plain name(): 0x33FFFFFF becomes "#33ffffff", which Qt style
    // sheets read as alpha first.
    return QColor::fromRgba(c).name(QColor::HexArgb);
}

QLabel* label(const QString& text, QRgb color, int px, QWidget* parent = nullptr)
{
    auto* l = new QLabel(text, parent);
    l->setStyleSheet(QString("color: %1; font-size: %2px; background: transparent;").arg(hex(color)).arg(px));
    return l;
}

QWidget* separator()
{
    auto* s = new QWidget;
    s->setObjectName("confPanelSeparator");
    s->setFixedSize(1, 40);
    // Alpha 0x33 is 51 of 255, so the line is white at 20 percent.
    s->setStyleSheet(QString("background: %1;").arg(hex(0x33FFFFFF)));
    return s;
}

// The window's media devices, for a menu whose media settings no conference screen owns.
struct PanelDevices {
    // Nothing is made here; deviceMenu() fills devices the first time a menu finds no owning
    // screen, and later menus use them again.
    explicit PanelDevices(TKD::UiContext&) {}
    std::unique_ptr<Settings::MediaDevices> devices;
};

// The shared form of ms, kept by the conference screen around anchor; none when no screen owns it.
std::shared_ptr<TKD::TkdMediaSettings> screenSettings(QWidget* anchor, TKD::TkdMediaSettings* ms)
{
    if (!ms) return nullptr;
    // Walks from the anchor up through its parents and compares raw pointers. The result is the
    // screen's own shared pointer, so no second owner of ms comes into being. The anchor has to be
    // inside the screen's widget tree by the time this runs.
    for (QWidget* w = anchor; w; w = w->parentWidget())
        if (auto* screen = dynamic_cast<ConfWidget*>(w); screen && screen->mediaSettings().get() == ms)
            return screen->mediaSettings();
    return nullptr;
}

// The device menu of the microphone or camera button: over the screen's own media settings.
std::function<void(QWidget*)> deviceMenu(TKD::UiContext& ctx, TKD::TkdMediaDeviceType type,
                                         const std::shared_ptr<TkdCallSessionImpl>& call, TKD::TkdMediaSettings* ms)
{
    TKD::UiContext* c = &ctx;
    // The owning screen is looked up when the menu opens and not when the button is made, because
    // a button under construction has no parents to search yet. ms is kept as a raw pointer and is
    // only compared here, while the menu works on the shared form.
    return [c, type, call, ms](QWidget* anchor) {
        if (auto shared = screenSettings(anchor, ms))
            return Settings::DeviceSelector::open(*c, anchor, type, Settings::MediaDevices::over(*c, shared), call);
        PanelDevices& d = c->single<PanelDevices>();
        if (!d.devices) d.devices = Settings::MediaDevices::make(*c);
        Settings::DeviceSelector::open(*c, anchor, type, *d.devices, call);
    };
}

// An empty name and "none" both count as no effect; any other name counts as one.
bool isVBEffect(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String("none");
}

// The dialog of a camera that waits for the virtual-background plug-in's update.
void showTryLater(TKD::UiContext& ctx)
{
    auto* body = new QWidget;
    auto* v = new QVBoxLayout(body);
    v->setContentsMargins(16, 16, 16, 16);
    QLabel* text = Widgets::KitLabel::make(ConfControlPanel::kVBUpdating, Widgets::KitFont::regular(16),
                                           QColor::fromRgba(Widgets::KitColors::darkText));
    text->setObjectName("confVBUpdatingText");
    // Lets the text break into lines inside the 400 pixel dialog.
    text->setWordWrap(true);
    v->addWidget(text);
    Widgets::DialogWidgetOptions o;
    o.width = 400;
    o.height = -1;
    auto* dialog = new Widgets::DialogWidget(ctx, body, "Please try later", o);
    dialog->setObjectName("confVBUpdating");
    Widgets::OverlayLayer::showDialog(ctx, dialog);
}

// What a panel button shows: its label, its sign and colours, its tap, and the microphone's level
// over its sign (made by level; none without).
struct PanelLook {
    QString label, icon;
    QRgb bg = ConfControlPanel::kButton, svg = 0xFFFFFFFF;
    std::function<void()> onTap;
    // A maker and not a widget, so that a look can be worked out at every refresh without creating
    // an indicator that may not be needed. showPanelButton() calls it just when none is there yet.
    std::function<QWidget*()> level;
};

// The rule names the circle itself, so the sign, the level and other children do not inherit its
// background. Building and updating both use it and must pass the same name. The radius of 24 is
// half of the 48 pixel circle.
QString circleStyle(const QString& name, QRgb bg)
{
    return QString("#%1Button { background: %2; border-radius: 24px; }").arg(name, hex(bg));
}

// The chevron's own small circle keeps the colour kButton whatever the button shows. A kDark sign,
// as on the white circle of "Stop sharing", therefore gets a white chevron; other sign colours
// carry over unchanged.
QColor chevronColour(QRgb svgColor)
{
    return QColor::fromRgba(svgColor == ConfControlPanel::kDark ? 0xFFFFFFFF : svgColor);
}

// The level indicator over the sign of a panel button's circle; it takes no clicks.
void placeLevel(QWidget* circle, QWidget* level)
{
    level->setParent(circle);
    // The mark by which showPanelButton() finds the indicator again among the circle's children.
    level->setProperty("panelLevel", true);
    level->setGeometry(12, 12, 24, 24);
    level->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Changing the parent hides a widget, and a child added to a visible parent stays hidden until
    // it is shown. In a circle that is not visible yet, the level appears together with it.
    if (circle->isVisible()) level->show();
}

// The badge of a panel button's count at the top of its holder, on the left or the right: a pill
// that taps like the button. A badge already there takes the new count in place; a count below 1
// shows none.
void placeBadge(QWidget* holder, const QString& name, const QString& suffix, bool left, int count, QRgb color,
                QRgb textColor, const std::function<void()>& onTap)
{
    QWidget* area = holder->findChild<QWidget*>(name + suffix + "Tap", Qt::FindDirectChildrenOnly);
    auto* pill = area ? area->findChild<QLabel*>(name + suffix) : nullptr;
    if (count < 1 || !pill) Widgets::dropWidget(area);
    if (count < 1) return;
    if (!area) {
        area = new TapArea(onTap, holder);
        area->setObjectName(name + suffix + "Tap");
        // The count is at least 1 here, so panelButtonBadge() returns a pill and not null. The
        // cast relies on that pill being a QLabel.
        pill = static_cast<QLabel*>(ConfControlPanel::panelButtonBadge(count, color, textColor));
        pill->setParent(area);
        pill->setObjectName(name + suffix);
        pill->setAttribute(Qt::WA_TransparentForMouseEvents);
        // A badge added to a holder already on screen would otherwise stay hidden.
        if (holder->isVisible()) area->show();
    } else {
        // The tap stays the one the badge was made with; showPanelButton(), which rowPieces()
        // calls right after this, gives it the new one.
        pill->setText(QString::number(count));
    }
    pill->adjustSize();
    area->resize(pill->size());
    // The left pill starts at 6 and the right one ends 6 before the holder's width of 70: a pill
    // 18 wide goes to 70 - 18 - 6 = 46, one 30 wide to 34. Longer counts so grow towards the
    // middle and not over the edge.
    area->move(left ? 6 : 70 - pill->width() - 6, 0);
}

// The holder of a panel button's circle and badges.
QWidget* badgeHolder(QWidget* button)
{
    // The holder has no name of its own, so it is found as the parent of the circle, whose name
    // follows from the button's. A null button or a missing circle gives null.
    QWidget* circle = button ? button->findChild<QWidget*>(button->objectName() + "Button") : nullptr;
    return circle ? circle->parentWidget() : nullptr;
}

// The panel button's column with its optional chevron, level indicator and top badges.
QWidget* buildPanelButton(TKD::UiContext& ctx, const QString& name, const QString& label_, std::function<void()> onTap,
                          const QString& icon, QRgb bgColor, QRgb svgColor, std::function<void(QWidget*)> onMenu = {},
                          QWidget* level = nullptr, int leftCounter = 0, int rightCounter = 0)
{
    using P = ConfControlPanel;
    // The names set below (Button, Icon, Menu, MenuIcon, Label and the count suffixes after name)
    // are what showPanelButton(), placeBadge() and badgeHolder() search by, so a change of one has
    // to be made there too.
    auto* column = new QWidget;
    column->setObjectName(name);
    column->setMinimumWidth(70);
    auto* cl = new QVBoxLayout(column);
    cl->setContentsMargins(0, 0, 0, 0);
    cl->setSpacing(4);
    auto* holder = new QWidget;
    holder->setFixedSize(70, 48);
    auto* circle = new TapArea(onTap, holder);
    circle->setObjectName(name + "Button");
    // Centred in the 70 pixel holder: (70 - 48) / 2 = 11. The chevron, from x 48 to 68 and y 28 to
    // 48, overlaps the circle's lower right edge, which ends at x 59.
    circle->setGeometry(11, 0, 48, 48);
    circle->setAttribute(Qt::WA_StyledBackground);
    circle->setStyleSheet(circleStyle(name, bgColor));
    // The sign covers the middle of the circle, so it carries the same tap; showPanelButton() has
    // to replace both.
    auto* glyph = new Widgets::AssetIcon(ctx, "assets/img/" + icon, {24, 24}, QColor::fromRgba(svgColor), onTap,
                                         circle);
    glyph->setObjectName(name + "Icon");
    glyph->setGeometry(12, 12, 24, 24);
    if (level) placeLevel(circle, level);
    if (onMenu) {
        auto* chevron = new TapArea({}, holder);
        chevron->setObjectName(name + "Menu");
        chevron->setGeometry(48, 28, 20, 20);
        chevron->setAttribute(Qt::WA_StyledBackground);
        chevron->setStyleSheet(QString("#%1Menu { background: %2; border-radius: 10px; }").arg(name, hex(P::kButton)));
        // The menu gets the whole column as its anchor, not the small chevron. The raw pointer is
        // good for as long as the icon exists, because the icon is a descendant of the column.
        auto* icon2 = new Widgets::AssetIcon(
            ctx, "assets/img/chevron-down.svg", {14, 14}, chevronColour(svgColor), [onMenu, column] { onMenu(column); },
            chevron);
        icon2->setObjectName(name + "MenuIcon");
        icon2->setGeometry(3, 3, 14, 14);
    }
    placeBadge(holder, name, "LeftCount", true, leftCounter, 0xFFFFFFFF, P::kDark, onTap);
    placeBadge(holder, name, "RightCount", false, rightCounter, P::kRed, 0xFFFFFFFF, onTap);
    cl->addWidget(holder, 0, Qt::AlignHCenter);
    auto* text = label(label_, 0xFFFFFFFF, 12);
    text->setObjectName(name + "Label");
    text->setAlignment(Qt::AlignHCenter);
    cl->addWidget(text, 0, Qt::AlignHCenter);
    return column;
}

// A panel button that buildPanelButton made shows look in place: the circle, its taps and those of
// its badges, its sign, the chevron's colour, the label and the level indicator; a press on it
// goes on.
void showPanelButton(QWidget* column, const PanelLook& look)
{
    const QString name = column ? column->objectName() : QString();
    auto* circle = Widgets::childOf<Widgets::TappableWidget>(column, name + "Button");
    auto* glyph = Widgets::childOf<Widgets::AssetIcon>(column, name + "Icon");
    auto* text = column ? column->findChild<QLabel*>(name + "Label") : nullptr;
    // Changes nothing at all when a part is missing, so a button is not left half updated.
    if (!circle || !glyph || !text) return;
    circle->setStyleSheet(circleStyle(name, look.bg));
    // A tap holds the state it was made with: muteLook()'s captures whether the microphone was
    // muted. The circle, the sign and the badges all need the new one, or a click would act on the
    // state before the change.
    circle->setOnTap(look.onTap);
    glyph->setAsset("assets/img/" + look.icon);
    glyph->setColor(QColor::fromRgba(look.svg));
    glyph->setOnTap(look.onTap);
    for (const QString suffix : {"LeftCountTap", "RightCountTap"})
        if (auto* badge = Widgets::childOf<Widgets::TappableWidget>(column, name + suffix)) badge->setOnTap(look.onTap);
    if (auto* chevron = Widgets::childOf<Widgets::AssetIcon>(column, name + "MenuIcon"))
        chevron->setColor(chevronColour(look.svg));
    text->setText(look.label);
    // The label takes its new width now.
    column->layout()->activate();
    // An indicator that is there and still wanted is kept as it is. One no longer wanted is
    // dropped, and a missing one is made by the look.
    QWidget* level = nullptr;
    for (QWidget* child : circle->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->property("panelLevel").toBool()) level = child;
    if (!look.level)
        Widgets::dropWidget(level);
    else if (!level)
        placeLevel(circle, look.level());
}

// selfMuted and actual come from the caller, which in rowPieces() reads them from the local
// participant's record, while the flags are the session's own. Audio that is off decides before
// either: the button then offers "Start audio" even if the participant is muted.
PanelLook muteLook(TKD::UiContext& ctx, const std::shared_ptr<TkdCallSessionImpl>& call, bool selfMuted, bool actual)
{
    using P = ConfControlPanel;
    const uint32_t flags = call->sessionFlags();
    const bool audioOn = flags & TkdCallSessionImpl::kAudioOn;
    // The session and the participant's record disagree until a change has reached both. With the
    // session already muted and the record still at selfMuted = false, the button turns grey and
    // shows no level, but keeps the label that goes with actual.
    const bool pending = selfMuted != bool(flags & TkdCallSessionImpl::kSelfMuted);
    PanelLook look{"Mute", "mic-on.svg"};
    if (!audioOn) {
        look = {"Start audio", "audio-off.svg", P::kRed};
    } else if (actual) {
        look = {"Unmute", "mic-off.svg", P::kRed};
    }
    if (pending) look.bg = P::kGrey;
    std::shared_ptr<TkdCallSessionImpl> c = call;
    TKD::UiContext* cx = &ctx;
    if (audioOn && !actual && !pending) look.level = [cx, c] { return new ConfMicLevel(*cx, c, {24, 24}); };
    // Acts on the values captured with the look: while "Unmute" is shown, actual is true and the
    // tap calls selfMute(false). Without audio it turns the audio on and leaves the mute state
    // alone.
    look.onTap = [c, audioOn, actual] {
        if (audioOn)
            c->selfMute(!actual);
        else
            c->turnAudio(true);
    };
    return look;
}

// ms may be null, which skips both checks of the tap. It is captured as a raw pointer, so the
// media settings have to outlive the button.
PanelLook videoLook(TKD::UiContext& ctx, const std::shared_ptr<TkdCallSessionImpl>& call, TKD::TkdMediaSettings* ms)
{
    using P = ConfControlPanel;
    const bool on = call->sessionFlags() & TkdCallSessionImpl::kCameraOn;
    PanelLook look{on ? "Stop Video" : "Start Video", on ? "video-on.svg" : "video-off.svg", on ? P::kButton : P::kRed};
    std::shared_ptr<TkdCallSessionImpl> c = call;
    TKD::UiContext* cx = &ctx;
    look.onTap = [cx, c, ms, on] {
        // Asked at the tap and not when the look is made, since the loading can end in between
        // without the button changing. It comes before the camera check and applies to stopping as
        // well as starting.
        if (cx->main.vbl_isLoadingTillSuccess() == 1 && ms && isVBEffect(ms->currentVirtualBackgroundEffect())) {
            showTryLater(*cx);
            return;
        }
        // With no camera the native side keeps the camera off and says so only in its log.
        if (!on && ms && ms->devicesCount(TKD::TkdMediaDeviceType::videoInput) == 0) {
            Widgets::TallikWarningDialog::show(*cx, "No camera was found. Connect a camera to start video.",
                                               "No camera");
            return;
        }
        // on is the state the label was made from, so the tap does what the label says.
        c->turnWebCam(!on);
    };
    return look;
}

PanelLook recordLook(const std::shared_ptr<TkdCallSessionImpl>& call)
{
    using P = ConfControlPanel;
    const uint32_t flags = call->sessionFlags();
    const bool requested = flags & TkdCallSessionImpl::kRecordingRequested;
    const bool on = flags & TkdCallSessionImpl::kRecordingOn;
    // Grey means the request and the service differ. After a tap, requested = 1 and on = 0 give a
    // grey circle with a white sign; once both are 1 the circle is white with a dark sign. While a
    // recording ends, 0 and 1 give grey with the dark sign.
    const QRgb bg = requested != on ? P::kGrey : (requested && on ? 0xFFFFFFFF : P::kButton);
    std::shared_ptr<TkdCallSessionImpl> c = call;
    // The tap reverses the request and not the actual recording, so a second tap while the service
    // has not answered yet takes the request back.
    return {"Record", "record.svg", bg, on ? P::kDark : 0xFFFFFFFF, [c, requested] { c->turnRecording(!requested); }};
}

} // namespace

// m_call starts as a dummy session, so it is not null before attachCall() runs and the code can
// call it without a check.
ConfControlPanel::ConfControlPanel(TKD::UiContext& ctx, ConfState& state, TKD::TkdMediaSettings* ms, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_state(state), m_ms(ms), m_call(TkdCallSessionImpl::dummy(ctx))
{
    setObjectName("confControlPanel");
    setFixedHeight(kHeight);
    setFocusPolicy(Qt::StrongFocus);
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(16, 0, 16, 0);
    m_state.addListener(this);
    attachCall();
    m_lobbyListener = std::make_shared<TKD::TkdCSCListener>();
    // These callbacks capture this, which is why dispose() has to take the listener off the lobby.
    // The lobby matters to the row because its size is the red count on the attendees button.
    m_lobbyListener->onNewCall = [this](const TKD::TkdCallSessionPtr&) { rebuild(); };
    m_lobbyListener->onCallChanged = [this](const TKD::TkdCallSessionPtr&) { rebuild(); };
    m_lobbyListener->onCallRemoved = [this](const TKD::TkdCallSessionPtr&) { rebuild(); };
    if (m_state.csList()) m_state.csList()->hostLobby().addListener(m_lobbyListener);
    // The muted voice is polled. The comparison is with the value the last rebuild() stored, so a
    // poll that finds no change costs no rebuild.
    m_mutedTimer = m_ctx.scheduler().every(kMutedPollMs, [this] {
        if (m_call->audioState().isHaveMutedVoice() != m_mutedVoice) rebuild();
    });
    // Has to come before the first rebuild(), which reads the microphone's state from m_local.
    fixupVoipInfo();
    rebuild();
}

ConfControlPanel::~ConfControlPanel()
{
    dispose();
}

void ConfControlPanel::dispose()
{
    if (m_disposed) return;
    // Set first: it makes a second call, such as the destructor's, do nothing, and it stops
    // rebuild() from making new widgets if an event still arrives.
    m_disposed = true;
    m_ctx.scheduler().cancel(m_mutedTimer);
    m_state.delListener(this);
    if (m_state.csList()) m_state.csList()->hostLobby().delListener(m_lobbyListener);
    if (m_call->isValid()) m_call->delListener(this);
    if (m_noticeTimer) m_ctx.scheduler().cancel(m_noticeTimer);
    disposePopup();
    // The notice and the hint are children of the panel's parent (see rebuild()), so Qt would not
    // delete them together with the panel.
    delete m_notice;
    delete m_hint;
}

void ConfControlPanel::attachCall()
{
    // Returning for the same call keeps the listener from being added twice. Otherwise it leaves
    // the old call before m_call is replaced, and is put only on a valid one.
    if (m_call == m_state.call()) return;
    if (m_call->isValid()) m_call->delListener(this);
    m_call = m_state.call();
    if (m_call->isValid()) m_call->addListener(this);
}

void ConfControlPanel::showSIS(QWidget* anchor)
{
    auto& open = ConfViews::of(m_ctx).showShareWindow;
    if (!open) return;
    QPointer<ConfControlPanel> self = this;
    // The opener may replace its popup later and reports the new one through the callback, so
    // disposePopup() closes the one on screen. The popup can outlive the panel, hence the guarded
    // self.
    m_sharePopup = open(anchor, m_call, [self](QWidget* fresh) {
        if (self) self->m_sharePopup = fresh;
    });
}

void ConfControlPanel::disposePopup()
{
    if (!m_sharePopup) return;
    // The popup may be handling the event that led here: it leaves the overlay afterwards.
    QPointer<QWidget> popup = m_sharePopup;
    // Forgotten at once, so a second call before the scheduled removal schedules nothing more.
    m_sharePopup = nullptr;
    TKD::UiContext* c = &m_ctx;
    // The task holds the context and a guarded popup but not the panel, so it may run after the
    // panel is gone, as it can when dispose() led here.
    m_ctx.scheduler().after(0, [c, popup] {
        if (popup) Widgets::OverlayLayer::removeWidget(*c, popup);
    });
}

void ConfControlPanel::onCallChanged()
{
    if (m_call == m_state.call()) return;
    // The popup was opened for the old call, so it goes first. Then the listener, the local
    // participant and the row move to the new call, in that order, because each step reads what
    // the one before it set.
    disposePopup();
    attachCall();
    fixupVoipInfo();
    rebuild();
}

void ConfControlPanel::fixupVoipInfo()
{
    const uint32_t local = m_call->state().voipSessionId;
    // Looks the participant up only while m_local belongs to another call id; changes of the same
    // participant arrive through onParticipantStateChanged(). If the lookup gives a record with a
    // different id, the next session event tries again.
    if (m_local.callId != local) m_local = m_call->participant4CallID(local);
}

void ConfControlPanel::onSessionInfoChanged()
{
    fixupVoipInfo();
    rebuild();
}

void ConfControlPanel::onSessionStateChanged()
{
    fixupVoipInfo();
    rebuild();
}

void ConfControlPanel::onParticipantStateChanged(uint32_t participantId, tkd_cp* participant)
{
    // Other participants' mute states do not show in the row, so their events cause no rebuild.
    if (participantId != m_local.participantId) return;
    // Read again by the local call id, as the fix-up does: the event's record may be absent.
    m_local = m_call->participant4CallID(m_call->state().voipSessionId);
    rebuild();
}

void ConfControlPanel::onNotification(int, const QString&)
{
    m_noticeKind = InfoType::unmuteFail;
    m_noticeText = ConfState::kUnmuteFail;
    // A notification during a running notice restarts the time, so the text stays for kNoticeMs
    // after the last one. Without the cancel, the first timer would take the newer notice away
    // early.
    if (m_noticeTimer) m_ctx.scheduler().cancel(m_noticeTimer);
    m_noticeTimer = m_ctx.scheduler().after(kNoticeMs, [this] {
        m_noticeKind = InfoType::none;
        // Zero stands for no timer running, which this method and dispose() test before they
        // cancel.
        m_noticeTimer = 0;
        rebuild();
    });
    rebuild();
}

void ConfControlPanel::showVideoSettings()
{
    // A view registered for the video settings takes precedence and gets the panel's media
    // settings; the device selector's own window is the fallback.
    if (auto& open = ConfViews::of(m_ctx).videoSettings) return open(m_ms);
    Settings::DeviceSelector::showVideoSettings(m_ctx)->setObjectName("confVideoSettings");
}

void ConfControlPanel::keyPressEvent(QKeyEvent* e)
{
    if (e->key() != Qt::Key_Space) return QWidget::keyPressEvent(e);
    e->accept();
    // Every press, the keyboard's repeats too, unmutes while the session still reports the
    // microphone muted; once it confirms, the repeats change nothing.
    if (m_call->sessionFlags() & TkdCallSessionImpl::kSelfMuted) {
        // Remembers that the space bar did the unmuting, so that only then its release mutes
        // again. Space pressed with an open microphone leaves the flag down, and letting go
        // changes nothing.
        m_spaceHeld = true;
        m_call->selfMute(false);
    }
}

void ConfControlPanel::keyReleaseEvent(QKeyEvent* e)
{
    if (e->key() != Qt::Key_Space) return QWidget::keyReleaseEvent(e);
    e->accept();
    // A repeated key reports a release before each repeated press: the key is still down.
    if (e->isAutoRepeat()) return;
    releaseSpace();
}

void ConfControlPanel::focusOutEvent(QFocusEvent* e)
{
    // Once the focus is elsewhere the key's release does not reach the panel, and the microphone
    // would stay open after a held space bar.
    releaseSpace();
    QWidget::focusOutEvent(e);
}

void ConfControlPanel::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (!m_state.isAttendeeShown()) setFocus(Qt::OtherFocusReason);
}

void ConfControlPanel::releaseSpace()
{
    if (!m_spaceHeld) return;
    // Lowered before muting, so the key release and the loss of focus, which may both follow one
    // press, mute just once.
    m_spaceHeld = false;
    m_call->selfMute(true);
}

void ConfControlPanel::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // The notice and the hint are children of the parent and do not move with the panel, so both a
    // new size and a new position have to place them again.
    placeFloating();
}

void ConfControlPanel::moveEvent(QMoveEvent* e)
{
    QWidget::moveEvent(e);
    placeFloating();
}

void ConfControlPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgba(kPanel));
}

void ConfControlPanel::rebuild()
{
    if (m_disposed) return;
    // Stored at every rebuild as the value the poll compares with; if it went stale, each poll
    // would rebuild again.
    m_mutedVoice = m_call->audioState().isHaveMutedVoice();
    updateRow();
    // Unlike the row, the notice and the hint are made anew each time, so the old ones go before
    // the conditions below decide which one, if any, comes back.
    delete m_notice;
    delete m_hint;
    // Both float outside the panel's own area and need a parent to live in; a panel without one
    // shows neither. The notice wins over the hint, so the two do not appear together.
    if (QWidget* host = parentWidget()) {
        if (m_noticeKind == InfoType::unmuteFail) {
            auto* box = new QWidget(host);
            box->setObjectName("confPanelNotice");
            box->setAttribute(Qt::WA_StyledBackground);
            box->setStyleSheet(QString("#confPanelNotice { background: %1; border-radius: 8px; }").arg(hex(kPanel)));
            auto* bl = new QHBoxLayout(box);
            bl->setContentsMargins(12, 8, 12, 8);
            // No tap is passed: the button serves as a sign in the notice.
            bl->addWidget(buildMuteButton(m_ctx, true, 24, 18));
            auto* text = label(m_noticeText, 0xFFFFFFFF, 14);
            text->setObjectName("confPanelNoticeText");
            bl->addWidget(text);
            m_notice = box;
        } else if (m_mutedVoice && !(m_call->sessionFlags() & TkdCallSessionImpl::kOnHold)) {
            // A white bubble pointing down at the microphone from its bottom left.
            auto* content = new QWidget;
            auto* bl = new QHBoxLayout(content);
            bl->setContentsMargins(0, 0, 0, 0);
            bl->addWidget(new Widgets::AssetIcon(m_ctx, "assets/img/mic-off.svg", {20, 20}));
            auto* text = label(kMutedHint, kDark, 13);
            text->setObjectName("confMutedHintText");
            bl->addWidget(text);
            auto* box = new Widgets::ArrowBox(
                content,
                Widgets::ArrowBoxDecoration(kHintArrowOffset, Widgets::ArrowBoxDecoration::ArrowPosition::bottomLeft, 8,
                                            Qt::white, {{QColor(0, 0, 0, 60), 8}}),
                8, host);
            box->setObjectName("confMutedHint");
            m_hint = box;
        }
    }
    // Also shows the new notice or hint, since a child added to a visible parent starts hidden.
    placeFloating();
    // The space bar reaches the panel while the side panel does not take the keys.
    if (!m_state.isAttendeeShown() && isVisible()) setFocus(Qt::OtherFocusReason);
}

void ConfControlPanel::placeFloating()
{
    if (m_notice) {
        m_notice->adjustSize();
        // Centres the notice on the panel, 60 above its top edge. For a panel 800 wide at (0, 600)
        // and a notice 300 wide, top is (400, 600) and the notice goes to (250, 540).
        const QPoint top = mapTo(parentWidget(), QPoint(width() / 2, 0));
        m_notice->move(top.x() - m_notice->width() / 2, top.y() - 60);
        m_notice->raise();
        m_notice->show();
    }
    // On hold there is no microphone button to point at, so a hint is neither placed nor shown.
    if (m_hint && m_micButton) {
        m_hint->adjustSize();
        // The bubble itself (inside its shadow margin) stands there.
        const QPoint at = m_micButton->mapTo(parentWidget(), QPoint(17, -80));
        const QPointF box = static_cast<Widgets::ArrowBox*>(m_hint.data())->boxRect().topLeft();
        // The box's offset inside the widget is taken off, so that the visible bubble and not its
        // shadow lands on the target: with at = (117, 520) and the box at (8, 8), the widget moves
        // to (109, 512).
        m_hint->move(at - box.toPoint());
        m_hint->raise();
        m_hint->show();
    }
}

// Describes the whole row without touching it. A piece's key says which control it is, shows says
// what it displays; equal keys with different shows are updated in place. updateRow() matches
// pieces by index, so every path has to yield the same number in the same order: hold and
// microphone share one place, and so do both share buttons.
std::vector<ConfControlPanel::Piece> ConfControlPanel::rowPieces()
{
    const uint32_t flags = m_call->sessionFlags();
    // The call's address is part of the key, because the taps hold the call. After a change of
    // call "mute|1234" no longer matches, and the button is made anew with the new call instead of
    // acting on the old one.
    const QString call = QString::number(quintptr(m_call.get()));
    const auto key = [&call](std::initializer_list<QString> parts) {
        return QStringList(parts).join('|') + '|' + call;
    };
    CallPtr c = m_call;
    // A panel button whose tap opens something next to the button itself.
    const auto anchored = [this](const QString& name, const QString& label, const QString& icon,
                                 std::function<void(QWidget*)> open) {
        // The tap needs the button, which exists only after panelButton() returns. The shared
        // pointer is therefore captured empty and filled afterwards; being guarded, it is null
        // once the button is gone.
        auto anchor = std::make_shared<QPointer<QWidget>>();
        QWidget* b = panelButton(
            m_ctx, name, label,
            [anchor, open] {
                if (*anchor) open(*anchor);
            },
            icon);
        *anchor = b;
        return b;
    };
    std::vector<Piece> pieces;
    // A piece without build is a stretch. This one and the one before "Leave" take equal shares of
    // the spare width, which centres the controls between them and pushes "Leave" to the right
    // end.
    pieces.push_back({});
    if (flags & TkdCallSessionImpl::kOnHold) {
        pieces.push_back({key({"unhold"}), [this, c] {
                              // The microphone button is about to be replaced, so the hint must
                              // not be placed by it any more.
                              m_micButton = nullptr;
                              return panelButton(
                                  m_ctx, "confUnhold", "Unhold", [c] { c->turnHold(false, true); }, "pause.svg", kRed);
                          }});
    } else {
        // Bit 0x01 of the local participant is his own mute and bit 0x02 the effective one;
        // muteLook() compares the first with the session's flag to find a change still under way.
        const bool selfMuted = m_local.stateFlags & 0x01, actual = m_local.stateFlags & 0x02;
        // Belongs to what the button shows, as muteLook() also depends on these session flags.
        // Without them in the text a confirmed mute would leave the button grey. selfMuted = 0 and
        // actual = 1 give "01|" followed by this number.
        const uint32_t audio = flags & (TkdCallSessionImpl::kAudioOn | TkdCallSessionImpl::kSelfMuted);
        // Muted or unmuted from anywhere (the host, the space bar), the microphone changes in place.
        pieces.push_back({key({"mute"}),
                          [this, c, selfMuted, actual] {
                              QWidget* mic = muteBtn(m_ctx, c, selfMuted, m_ms, actual);
                              m_micButton = mic;
                              return mic;
                          },
                          QString::number(selfMuted) + QString::number(actual) + '|' + QString::number(audio),
                          [this, c, selfMuted, actual](QWidget* mic) {
                              showPanelButton(mic, muteLook(m_ctx, c, selfMuted, actual));
                          }});
    }
    const bool camera = flags & TkdCallSessionImpl::kCameraOn;
    pieces.push_back({key({"video"}), [this, c] { return videoBtn(m_ctx, c, m_ms); }, QString::number(camera),
                      [this, c](QWidget* video) { showPanelButton(video, videoLook(m_ctx, c, m_ms)); }});
    pieces.push_back({"separator", [] { return separator(); }});

    // The two share buttons have different keys, so starting or ending a share makes the button
    // anew. An update in place would not do: only "Stop sharing" has a chevron, and
    // showPanelButton() recolours a chevron but cannot add or remove one.
    if (flags & TkdCallSessionImpl::kSharingScreen) {
        pieces.push_back({key({"stop sharing"}), [this, c] {
                              return panelButton2(
                                  m_ctx, 0xFFFFFFFF, "Stop sharing",
                                  [this, c](QWidget* anchor) {
                                      if (auto& menu = ConfViews::of(m_ctx).showShareMenu)
                                          menu(
                                              anchor, [this, anchor] { showSIS(anchor); },
                                              [c] { c->stopScreenSharing(); });
                                  },
                                  [c] { c->stopScreenSharing(); }, "share.svg", "confShare", nullptr, kDark);
                          }});
    } else {
        pieces.push_back({key({"share"}), [this, anchored] {
                              return anchored("confShare", "Share screen", "share.svg",
                                              [this](QWidget* anchor) { showSIS(anchor); });
                          }});
    }
    {
        // The service confirming or ending a recording changes the button in place.
        const uint32_t recording = flags & (TkdCallSessionImpl::kRecordingRequested | TkdCallSessionImpl::kRecordingOn);
        pieces.push_back({key({"record"}),
                          [this, c] {
                              const PanelLook look = recordLook(c);
                              return panelButton(m_ctx, "confRecord", look.label, look.onTap, look.icon, look.bg,
                                                 look.svg);
                          },
                          QString::number(recording),
                          [c](QWidget* record) { showPanelButton(record, recordLook(c)); }});
    }
    pieces.push_back({"separator", [] { return separator(); }});
    {
        const bool open = m_state.isAttendeeShown();
        // Counts as 0 while the state has no session list, and a count of 0 shows no badge.
        const int waiting = m_state.csList() ? int(m_state.csList()->hostLobby().size()) : 0;
        const int participants = m_call->participantsCount();
        ConfState* state = &m_state;
        // The tap captures open, and open is part of what the piece shows, so each opening or
        // closing brings a tap for the opposite direction.
        const PanelLook look{"Attendees", "group.svg", open ? 0xFFFFFFFF : kButton, open ? kDark : 0xFFFFFFFF,
                             [state, open] { state->showAttendee(!open); }};
        // The list opening or closing, a participant joining and the lobby's count change the
        // button in place: a press on it goes on.
        pieces.push_back({key({"attendees"}),
                          [this, look, waiting, participants] {
                              return panelButtonWithTopCounters(m_ctx, look.bg, look.label, look.onTap, waiting,
                                                                look.svg, look.icon, "confAttendees", participants);
                          },
                          QString::number(open) + '|' + QString::number(waiting) + '|' + QString::number(participants),
                          [look, waiting, participants](QWidget* attendees) {
                              // The badges come first, because showPanelButton() then gives the
                              // new tap to those that were already there.
                              if (QWidget* holder = badgeHolder(attendees)) {
                                  placeBadge(holder, "confAttendees", "LeftCount", true, participants, 0xFFFFFFFF,
                                             kDark, look.onTap);
                                  placeBadge(holder, "confAttendees", "RightCount", false, waiting, kRed, 0xFFFFFFFF,
                                             look.onTap);
                              }
                              showPanelButton(attendees, look);
                          }});
    }
    {
        const bool haveChat = m_state.isHaveChat();
        const int unread = int(m_call->state().unreadCount);
        TKD::UiContext* cx = &m_ctx;
        const std::function<void()> openChat = [cx, state = &m_state] {
            // Asks the state for its call at the moment of the tap and not when the button is
            // made.
            state->call()->openChat();
            cx->main.wnd_show(1, 1);
        };
        const PanelLook look{"Chat", "chat.svg", haveChat ? kButton : kGrey, haveChat ? 0xFFFFFFFF : 0xFFD7D8DB,
                             openChat};
        // A message that arrives, or the meeting's chat coming or going, changes the button there
        // is: a press on it goes on.
        pieces.push_back({key({"chat"}),
                          [this, look, unread] {
                              return panelButtonWithTopCounters(m_ctx, look.bg, look.label, look.onTap, unread,
                                                                look.svg, look.icon, "confChat");
                          },
                          QString::number(haveChat) + '|' + QString::number(unread), [look, unread](QWidget* chat) {
                              if (QWidget* holder = badgeHolder(chat))
                                  placeBadge(holder, "confChat", "RightCount", false, unread, kRed, 0xFFFFFFFF,
                                             look.onTap);
                              showPanelButton(chat, look);
                          }});
    }
    pieces.push_back({"separator", [] { return separator(); }});
    // Reactions and View read the call and the participant when they open.
    pieces.push_back({"reactions", [this, anchored] {
                          return anchored("confReactions", "Reactions", "reactions.svg", [this](QWidget* anchor) {
                              Widgets::OverlayLayer::showAboveLeft(m_ctx, anchor, new Reactions(m_ctx, m_local, m_call),
                                                                   nullptr, 10, 10);
                          });
                      }});
    pieces.push_back({"separator", [] { return separator(); }});
    pieces.push_back({"view", [this, anchored] {
                          return anchored("confView", "View", "view.svg",
                                          [this](QWidget* anchor) { ViewMenu::show(m_ctx, anchor, m_state); });
                      }});
    // The second stretch, which holds "Leave" apart from the other controls.
    pieces.push_back({});
    pieces.push_back({key({"leave"}), [this, c] { return leaveBtn(m_ctx, c); }});
    return pieces;
}

void ConfControlPanel::updateRow()
{
    std::vector<Piece> pieces = rowPieces();
    // The row and its layout are made once; later calls change just the controls inside.
    if (!m_row) {
        m_row = new QWidget;
        m_row->setObjectName("confPanelRow");
        auto* l = new QHBoxLayout(m_row);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(8);
        layout()->addWidget(m_row);
        m_row->show();
    }
    auto* l = static_cast<QHBoxLayout*>(m_row->layout());
    const bool fresh = m_shownPieces.empty();
    for (size_t i = 0; i < pieces.size(); ++i) {
        Piece& piece = pieces[i];
        if (fresh) {
            // Stretches get an entry as well, so index i means the same in pieces, in
            // m_shownPieces and in the layout. The insertion further down depends on that.
            m_shownPieces.push_back({piece.key, nullptr, piece.shows});
            if (!piece.build) {
                l->addStretch(1);
                continue;
            }
            m_shownPieces[i].widget = piece.build();
            l->addWidget(m_shownPieces[i].widget);
            continue;
        }
        Shown& shown = m_shownPieces[i];
        // A stretch has nothing to update or replace.
        if (!piece.build) continue;
        if (shown.key == piece.key && shown.widget) {
            if (shown.shows != piece.shows && piece.update) {
                piece.update(shown.widget);
                shown.shows = piece.shows;
            }
            // Reached with a difference only if the piece has no update; it then falls through and
            // is made anew like a piece with another key.
            if (shown.shows == piece.shows) continue;
        }
        // A control that shows something else is made anew in its place; the others keep a press
        // under way and the pointer's hover. The old one may be handling the press that led here.
        QWidget* made = piece.build();
        if (shown.widget) {
            // replaceWidget() hands back the old layout item, which the caller has to delete; the
            // widget itself is not deleted with it.
            delete l->replaceWidget(shown.widget, made);
            shown.widget->hide();
            // Out of the row at once, so a search by name finds only the new control, while
            // deleteLater() lets the old one finish the event it may be handling.
            shown.widget->setParent(nullptr);
            shown.widget->deleteLater();
        } else {
            // The old widget is gone and took its layout item with it. As the loop runs from left
            // to right, the places before i are already filled and i is the right position.
            l->insertWidget(int(i), made);
        }
        made->show();
        shown = {piece.key, made, piece.shows};
    }
}

QWidget* ConfControlPanel::panelButton(TKD::UiContext& ctx, const QString& name, const QString& label,
                                       std::function<void()> onTap, const QString& icon, QRgb bgColor, QRgb svgColor)
{
    return buildPanelButton(ctx, name, label, std::move(onTap), icon, bgColor, svgColor);
}

// Takes the colour before the label and the menu before the tap, unlike panelButton(); both
// callbacks are functions, so check the order when adding a call.
QWidget* ConfControlPanel::panelButton2(TKD::UiContext& ctx, QRgb bgColor, const QString& label,
                                        std::function<void(QWidget*)> onMenu, std::function<void()> onTap,
                                        const QString& icon, const QString& name, QWidget* level, QRgb svgColor)
{
    return buildPanelButton(ctx, name, label, std::move(onTap), icon, bgColor, svgColor, std::move(onMenu), level);
}

// The right count stands in the middle of the parameters and the left one at the end. A count
// below 1 shows no badge, so a caller with one count, like the chat button, leaves the left out.
QWidget* ConfControlPanel::panelButtonWithTopCounters(TKD::UiContext& ctx, QRgb bgColor, const QString& label,
                                                      std::function<void()> onTap, int rightCount, QRgb svgColor,
                                                      const QString& icon, const QString& name, int leftCounter)
{
    return buildPanelButton(ctx, name, label, std::move(onTap), icon, bgColor, svgColor, {}, nullptr, leftCounter,
                            rightCount);
}

QWidget* ConfControlPanel::panelButtonBadge(int count, QRgb color, QRgb textColor)
{
    // Callers have to expect null for a count below 1; placeBadge() returns before it gets here.
    if (count < 1) return nullptr;
    auto* pill = label(QString::number(count), textColor, 11);
    pill->setAlignment(Qt::AlignCenter);
    pill->setMinimumWidth(18);
    pill->setFixedHeight(18);
    // Replaces the whole style that label() set, so the colour and the font size are repeated.
    // With a height and minimum width of 18, a radius of 9 makes a single digit round and longer
    // counts a pill.
    pill->setStyleSheet(QString("color: %1; font-size: 11px; background: %2; border-radius: 9px; padding: 0 5px;")
                            .arg(hex(textColor), hex(color)));
    return pill;
}

QWidget* ConfControlPanel::muteBtn(TKD::UiContext& ctx, const CallPtr& call, bool selfMuted,
                                   TKD::TkdMediaSettings* ms, std::optional<bool> isActualMuted)
{
    // Without a known effective state the participant's own mute stands in for it. The look is the
    // same one an update in place uses, so a new button and an updated one agree.
    const PanelLook look = muteLook(ctx, call, selfMuted, isActualMuted.value_or(selfMuted));
    return panelButton2(ctx, look.bg, look.label, deviceMenu(ctx, TKD::TkdMediaDeviceType::audioInput, call, ms),
                        look.onTap, look.icon, "confMute", look.level ? look.level() : nullptr);
}

QWidget* ConfControlPanel::videoBtn(TKD::UiContext& ctx, const CallPtr& call, TKD::TkdMediaSettings* ms)
{
    const PanelLook look = videoLook(ctx, call, ms);
    return panelButton2(ctx, look.bg, look.label, deviceMenu(ctx, TKD::TkdMediaDeviceType::videoInput, call, ms),
                        look.onTap, look.icon, "confVideo");
}

QWidget* ConfControlPanel::leaveBtn(TKD::UiContext& ctx, const CallPtr& call)
{
    // The tap shares ownership of the call, which so lives at least as long as the button and is
    // the one hung up, even if the panel follows another by then.
    CallPtr c = call;
    return panelButton(ctx, "confLeave", "Leave", [c] { c->hungup(); }, "leave.svg", kRed);
}

QWidget* ConfControlPanel::buildMuteButton(TKD::UiContext& ctx, bool muted, double size, double iconSize,
                                           std::function<void()> onTap)
{
    auto* box = new TapArea(onTap);
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(QString("background: %1; border-radius: 4px;").arg(hex(0xCC000000)));
    // Made without an image; showMuteButton() sets it, so building and later changes take the same
    // path. The box owns the icon, and both helpers find it again as a direct child.
    new Widgets::AssetIcon(ctx, {}, {int(iconSize), int(iconSize)}, {}, onTap, box);
    resizeButton(box, size, iconSize);
    showMuteButton(box, muted);
    return box;
}

void ConfControlPanel::showMuteButton(QWidget* button, bool muted)
{
    // The object name tells the state as well, so code that looks the button up by name has to
    // allow for both.
    button->setObjectName(muted ? "confMuteIconMuted" : "confMuteIcon");
    if (auto* icon = Widgets::childOf<Widgets::AssetIcon>(button, Qt::FindDirectChildrenOnly)) {
        icon->setAsset(muted ? "assets/img/mic-off.svg" : "assets/img/mic-on.svg");
        icon->setColor(QColor::fromRgba(muted ? kRed : 0xFFFFFFFF));
    }
}

QWidget* ConfControlPanel::buildKrispButton(TKD::UiContext& ctx, bool on, double size, std::function<void()> onTap)
{
    auto* icon = new Widgets::AssetIcon(ctx, {}, {int(size), int(size)}, std::nullopt, std::move(onTap));
    // There is no box around this one: the icon is the button itself, and its image and name are
    // set by the same method that changes it later.
    showKrispButton(icon, on);
    return icon;
}

void ConfControlPanel::showKrispButton(QWidget* button, bool on)
{
    // An unchecked cast: the button has to be one that buildKrispButton() made, not a box with an
    // icon inside like the other two kinds.
    auto* icon = static_cast<Widgets::AssetIcon*>(button);
    icon->setAsset(QString("assets/img/krips-k-%1.png").arg(on ? "on" : "off"));
    icon->setObjectName(on ? "confKrispOn" : "confKrispOff");
}

QWidget* ConfControlPanel::buildVBButton(TKD::UiContext& ctx, bool on, double size, double iconSize,
                                         std::function<void()> onTap)
{
    auto* box = new TapArea(onTap);
    box->setAttribute(Qt::WA_StyledBackground);
    new Widgets::AssetIcon(ctx, "assets/img/vb_button.svg", {int(iconSize), int(iconSize)}, {}, onTap, box);
    // Size first, then state; the two are independent, so a caller can change either one later
    // without the other.
    resizeButton(box, size, iconSize);
    showVBButton(box, on);
    return box;
}

void ConfControlPanel::showVBButton(QWidget* button, bool on)
{
    button->setObjectName(on ? "confVBOn" : "confVBOff");
    // On is a white box with a dark icon, off a black box at 80 percent (0xCC is 204 of 255) with
    // a white icon. The box and the icon have to change together to keep the contrast.
    button->setStyleSheet(QString("background: %1; border-radius: 4px;").arg(hex(on ? 0xFFFFFFFF : 0xCC000000)));
    if (auto* icon = Widgets::childOf<Widgets::AssetIcon>(button, Qt::FindDirectChildrenOnly))
        icon->setColor(QColor::fromRgba(on ? kDark : 0xFFFFFFFF));
}

void ConfControlPanel::resizeButton(QWidget* button, double size, double iconSize)
{
    button->setFixedSize(int(size), int(size));
    if (auto* icon = Widgets::childOf<Widgets::AssetIcon>(button, Qt::FindDirectChildrenOnly)) {
        const int i = int(iconSize);
        icon->setFixedSize(i, i);
        // Centres the icon by whole pixels: a size of 24 with an icon of 18 puts it at (3, 3).
        // Fractions are cut off, so 25.9 counts as 25, and the odd pixel of 25 - 18 = 7 goes to
        // the right and bottom.
        icon->move((int(size) - i) / 2, (int(size) - i) / 2);
    }
}

} // namespace Tallik::Conf
