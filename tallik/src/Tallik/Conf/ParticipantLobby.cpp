/*
 * Builds the lobby screen once and afterwards brings it up to date through rebuild, where session
 * changes, resizes, the picker toggle and the preview timer all end. Rebuild reads the call's
 * flags, starts or stops the camera preview, works out a key for the preview box, the controls and
 * the footer, and changes just the parts whose key differs from the stored one. A click on "Ask to
 * join" goes straight to the call, and the screen follows when the call reports its new state.
 * Once retire has run, rebuild does nothing, so a late resize or toggle cannot start the preview
 * again.
 */
#include "Tallik/Conf/ParticipantLobby.h"

#include "TKD/TkdAppConfig.h"
#include "TKD/UiContext.h"
#include "Tallik/Conf/ConfControlPanel.h"
#include "Tallik/Conf/VideoSlot.h"
#include "Tallik/Settings/VirtualBackgroundSelector.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Layout/DropWidget.h"
#include "Tallik/Widgets/Avatars/Avatar2.h"
#include "Tallik/Widgets/Text/FadeText.h"
#include "Tallik/Widgets/Text/TextLook.h"
#include "Tallik/Conf/TapArea.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace Tallik::Conf {

namespace {

using TKD::TkdCallSessionImpl;

// One line in white that fades at its end when its place is too narrow.
QWidget* fading(const QString& s, const QString& name, int px)
{
    auto* t = new Widgets::FadeText(s, Widgets::TextLook{px, QFont::Normal, 0xFFFFFFFF});
    t->setObjectName(name);
    // With Maximum the text's own width is the upper limit: the line may shrink, and then fades,
    // but is not stretched beyond its text.
    t->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    return t;
}

QLabel* text(const QString& s, const QString& name, int px)
{
    auto* l = new QLabel(s);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignCenter);
    l->setStyleSheet(QString("color: white; font-size: %1px; background: transparent;").arg(px));
    return l;
}

} // namespace

QString ParticipantLobby::toggleIcon(bool picker)
{
    return picker ? QStringLiteral("assets/img/close.svg") : QStringLiteral("assets/img/vb_button.svg");
}

// Takes 40% of the lobby each way, but 300 x 168 as soon as either side falls below its minimum. A
// lobby of 1600 x 600 gives 640 x 240, and the width is cut to 16:9, so 427 x 240; 1000 x 600 is
// narrower than that and gives 400 x 240. When the height is the larger side the box is a square
// of the width: 800 x 1000 gives 320 x 320.
QSize ParticipantLobby::previewSize(double W, double H)
{
    const double w = 0.4 * W, h = 0.4 * H;
    if (w < 300 || h < 168) return {300, 168};
    if (h > w) return {int(std::lround(w)), int(std::lround(w))};
    return {int(std::lround(std::min(w, h * 16 / 9))), int(std::lround(h))};
}

ParticipantLobby::ParticipantLobby(TKD::UiContext& ctx, CallPtr call, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_call(std::move(call)), m_ms(TKD::TkdMediaSettings::create(ctx))
{
    setObjectName("participantLobby");
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    attachCall();
    rebuild();
}

void ParticipantLobby::attachCall()
{
    if (m_call->isValid()) m_call->addListener(this);
    const TKD::TkdLobbyConfig& lobby = TKD::TkdAppConfig::of(m_ctx).lobby;
    m_call->selfMute(lobby.muteMic());
    m_call->turnWebCam(lobby.startVideo());
}

// Null, the call already shown and a retired screen are ignored. The old call loses its listener
// before m_call is overwritten, as afterwards nothing here could reach it to unregister.
void ParticipantLobby::setCall(CallPtr call)
{
    if (m_retired || !call || call == m_call) return;
    if (m_call->isValid()) m_call->delListener(this);
    m_call = std::move(call);
    // The buttons act on the call they were made with.
    m_controlsKey.reset();
    // An empty optional differs from both true and false, so the rebuild below makes the footer
    // anew; its button holds the old call.
    m_footerPending.reset();
    attachCall();
    rebuild();
}

ParticipantLobby::~ParticipantLobby()
{
    retire();
    if (m_ms) m_ms->destroy();
}

// The flag is set first, so that a rebuild from here on returns at once. The destructor calls this
// again, which is harmless after an earlier call.
void ParticipantLobby::retire()
{
    if (m_retired) return;
    m_retired = true;
    stopPreview();
    if (m_call->isValid()) m_call->delListener(this);
}

// The timer goes before the preview it polls. The id returns to 0, which isPreviewPolling reads as
// no timer, and the empty m_preview lets a later rebuild create both again.
void ParticipantLobby::stopPreview()
{
    if (m_previewTimer) m_ctx.scheduler().cancel(m_previewTimer);
    m_previewTimer = 0;
    if (m_preview) m_preview->destroy();
    m_preview.reset();
}

void ParticipantLobby::tongleVbWidget()
{
    m_picker = !m_picker;
    rebuild();
}

// The flags are written back whoever changed them, so a mute from the button and one from
// elsewhere both become the choice that attachCall applies to the next call.
void ParticipantLobby::onSessionStateChanged()
{
    rebuild();
    TKD::TkdLobbyConfig& lobby = TKD::TkdAppConfig::of(m_ctx).lobby;
    lobby.setMuteMic(m_call->sessionFlags() & TkdCallSessionImpl::kSelfMuted);
    lobby.setStartVideo(m_call->sessionFlags() & TkdCallSessionImpl::kCameraOn);
    lobby.flush();
}

// The preview box is derived from the lobby's size. Many resizes change nothing on the screen: 500
// x 400 and 600 x 400 both give a box of 300 x 168, so the keys stay equal.
void ParticipantLobby::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    rebuild();
}

void ParticipantLobby::rebuild()
{
    if (m_retired) return;
    const uint32_t flags = m_call->sessionFlags();
    // The preview and its timer live as long as the camera flag is on; they are created together
    // once, not on each rebuild.
    if (flags & TkdCallSessionImpl::kCameraOn) {
        if (!m_preview) {
            m_preview = TKD::TkdVideoPreview::create(m_ctx);
            // A frame time, not a busy loop: the preview's texture repaints itself on each frame.
            m_previewTimer = m_ctx.scheduler().every(kPreviewPollMs, [this] {
                if (m_preview && m_preview->refresh()) rebuild();
            });
        }
        // The preview is not tied to the session while the call still waits for "Ask to join". The
        // first rebuild after that flag has cleared attaches it.
        if (!(flags & TkdCallSessionImpl::kLobbyStartPending)) m_preview->attachToCall(m_call->sessionNumber());
    } else if (m_preview) {
        stopPreview();
    }
    const QSize box = previewSize(width(), height());
    const TKD::TkdVideoSlotInfo info = m_preview ? m_preview->info() : TKD::TkdVideoSlotInfo{};
    if (m_preview) m_ctx.log.debug(QStringLiteral("Preview texture id: %1").arg(info.textureId));
    const TKD::TkdCallPeerInfo local = m_call->localInfo();
    // The key holds just what the box shows in its present mode. With a picture the name and
    // avatar stay empty, so a change of them does not touch the video; without one the video size
    // and picker state stay at their defaults. A texture id of 0 counts as no picture, so the
    // avatar also shows while the camera is on but has no texture.
    PreviewKey preview{box, m_preview ? info.textureId : 0, 0, 0, false, {}, {}};
    if (preview.textureId != 0) {
        preview.videoWidth = info.width;
        preview.videoHeight = info.height;
        preview.picker = m_picker; // the toggle's icon
    } else {
        preview.name = local.name;
        preview.avatar = local.avatarInfo();
    }
    const ControlsKey controlsKey = controlsKeyOf(box.width(), m_picker, flags);
    const bool pending = flags & TkdCallSessionImpl::kLobbyStartPending;
    const QString welcome = "Welcome to " + m_call->peerInfo().name + "\u2019s meeting";
    const QString hint = pending ? "Click on \u201CAsk to Join\u201D below to let host know you are ready to meet"
                                 : "While you are waiting you can tune your media settings";
    // The first pass creates the whole tree; later ones keep m_body and work on its parts.
    if (!m_body) {
        m_body = new QWidget;
        auto* l = new QVBoxLayout(m_body);
        l->setContentsMargins(16, 16, 16, 16);
        l->addStretch(1);
        m_welcome = static_cast<Widgets::FadeText*>(fading(welcome, "lobbyWelcome", 24));
        l->addWidget(m_welcome, 0, Qt::AlignHCenter);
        l->addStretch(1);
        auto* column = new QWidget;
        m_column = new QVBoxLayout(column);
        m_column->setContentsMargins(0, 0, 0, 0);
        m_column->setSpacing(16);
        m_hint = text(hint, "lobbyHint", 14);
        m_column->addWidget(m_hint);
        m_previewBox = previewBox(preview);
        m_column->addWidget(m_previewBox, 0, Qt::AlignHCenter);
        m_controls = controls(controlsKey);
        m_column->addWidget(m_controls, 0, Qt::AlignHCenter);
        l->addWidget(column, 0, Qt::AlignHCenter);
        l->addStretch(1);
        m_footer = footer();
        l->addWidget(m_footer, 0, Qt::AlignHCenter);
        l->addStretch(1);
        layout()->addWidget(m_body);
        m_body->show();
    } else {
        m_welcome->setText(welcome);
        m_hint->setText(hint);
        // There are three outcomes. Equal keys leave the box alone; a picture before and after
        // keeps the box and updates what is in it; any other change, such as avatar to picture or
        // a new name under the avatar, replaces the box.
        if (m_previewKey != preview) {
            if (m_previewKey && m_previewKey->textureId != 0 && preview.textureId != 0) {
                // The camera still shows: the box and its picker toggle (under a press, say) stay;
                // the picture is fitted anew and the toggle shows the picker's state.
                m_previewBox->setFixedSize(preview.box);
                if (m_previewKey->picker != preview.picker)
                    if (auto* icon = Widgets::childOf<Widgets::AssetIcon>(m_previewBox, "lobbyVBToggleIcon"))
                        icon->setAsset(toggleIcon(preview.picker));
                // If the picker state is the sole difference, the icon above was all there was to
                // change and the video widget stays.
                if (!m_previewKey->sameButPicker(preview)) placeVideo(m_previewBox, preview);
            } else {
                Widgets::replaceInLayout(m_column, m_previewBox, previewBox(preview));
            }
        }
        // The controls are updated in place as long as they are of the same kind. Opening or
        // closing the picker makes them anew, and so does the key that setCall emptied, because
        // each button belongs to the old call.
        if (m_controlsKey != controlsKey) {
            if (m_controlsKey && m_controlsKey->picker == controlsKey.picker)
                updateControls(controlsKey);
            else
                Widgets::replaceInLayout(m_column, m_controls, controls(controlsKey));
        }
        if (m_footerPending != pending) Widgets::replaceInLayout(m_body->layout(), m_footer, footer());
    }
    // The keys are stored last: the comparisons above and updateControls need the old values to
    // tell what changed.
    m_previewKey = preview;
    m_controlsKey = controlsKey;
    m_footerPending = pending;
}

QWidget* ParticipantLobby::previewBox(const PreviewKey& key)
{
    const QSize box = key.box;
    auto* previewBox = new QWidget;
    previewBox->setObjectName("lobbyPreviewBox");
    previewBox->setFixedSize(box);
    previewBox->setAttribute(Qt::WA_StyledBackground);
    previewBox->setStyleSheet("#lobbyPreviewBox { background: #2C2F36; border-radius: 8px; }");
    if (key.textureId != 0) {
        auto* toggle = new TapArea([this] { tongleVbWidget(); }, previewBox);
        toggle->setObjectName("lobbyVBToggle");
        toggle->setAttribute(Qt::WA_StyledBackground);
        toggle->setStyleSheet("#lobbyVBToggle { background: rgba(0, 0, 0, 150); border-radius: 16px; }");
        auto* icon = new Widgets::AssetIcon(m_ctx, toggleIcon(key.picker), {18, 18}, QColor(Qt::white),
                                            [this] { tongleVbWidget(); }, toggle);
        icon->setObjectName("lobbyVBToggleIcon");
        // The 18 pixel icon is centred in the 32 pixel toggle: 7 + 18 + 7.
        icon->setGeometry(7, 7, 18, 18);
        // The toggle must be a child of the box by now, since placeVideo looks it up by name to
        // position it.
        placeVideo(previewBox, key);
    } else {
        auto* pl = new QVBoxLayout(previewBox);
        pl->setAlignment(Qt::AlignCenter);
        // The avatar's diameter is a third of the box's height, 56 in the smallest box of 168.
        const double d = box.height() / 3.0;
        QWidget* avatar = VideoSlot::avatarView(m_ctx, key.avatar, d);
        avatar->setObjectName("lobbyAvatar");
        pl->addWidget(avatar, 0, Qt::AlignHCenter);
        pl->addWidget(fading(key.name, "lobbyName", 16), 0, Qt::AlignHCenter);
    }
    return previewBox;
}

// Replaces the picture rather than resizing it, as the widget is built for one texture, box size
// and fitted size. A new box has no old picture to find.
void ParticipantLobby::placeVideo(QWidget* box, const PreviewKey& key)
{
    const QSize size = key.box;
    QWidget* old = box->findChild<QWidget*>("lobbyPreviewVideo", Qt::FindDirectChildrenOnly);
    Widgets::dropWidget(old);
    const QSizeF fit = VideoSlot::calcTextureSize(size.width(), size.height(), key.videoWidth, key.videoHeight);
    QWidget* video =
        VideoSlot::buildVideo(m_ctx, size.width(), size.height(), key.textureId, fit.width(), fit.height());
    video->setObjectName("lobbyPreviewVideo");
    video->setParent(box);
    video->lower(); // under the toggle
    // A child given its parent through setParent stays hidden until shown, even when the box is
    // already visible.
    video->show();
    // The toggle sits 8 pixels from the left and bottom edges: in a box 168 high it spans 128 to
    // 160. It is placed here because the height may have changed with the picture.
    if (auto* toggle = box->findChild<QWidget*>("lobbyVBToggle", Qt::FindDirectChildrenOnly))
        toggle->setGeometry(8, size.height() - 40, 32, 32);
}

// While the picker shows, both flag fields stay 0, so a mute or camera change does not alter the
// key and the picker is left as it is.
ParticipantLobby::ControlsKey ParticipantLobby::controlsKeyOf(int boxWidth, bool picker, uint32_t flags)
{
    ControlsKey key{boxWidth, picker, 0, 0};
    if (!picker) {
        key.muteFlags = flags & (TkdCallSessionImpl::kSelfMuted | TkdCallSessionImpl::kAudioOn);
        key.videoFlags = flags & TkdCallSessionImpl::kCameraOn;
    }
    return key;
}

// Needs a stored key with the same picker state as key; rebuild checks both before calling.
void ParticipantLobby::updateControls(const ControlsKey& key)
{
    if (m_controlsKey->boxWidth != key.boxWidth)
        m_controls->setFixedWidth(key.picker ? key.boxWidth : key.boxWidth + 40);
    // The picker has no buttons, and m_mute and m_video are null while it shows.
    if (key.picker) return;
    // Only the button whose flags changed is made anew; the others keep a press or the pointer.
    if (m_controlsKey->muteFlags != key.muteFlags)
        Widgets::replaceInLayout(m_controls->layout(), m_mute,
                ConfControlPanel::muteBtn(m_ctx, m_call, key.muteFlags & TkdCallSessionImpl::kSelfMuted, m_ms.get()));
    if (m_controlsKey->videoFlags != key.videoFlags)
        Widgets::replaceInLayout(m_controls->layout(), m_video, ConfControlPanel::videoBtn(m_ctx, m_call, m_ms.get()));
}

// Makes either the picker or the row of buttons. The row is 40 wider than the preview box, so 340
// under a box of 300, a rule updateControls repeats when it resizes.
QWidget* ParticipantLobby::controls(const ControlsKey& key)
{
    auto* controls = new QWidget;
    controls->setObjectName("lobbyControls");
    controls->setFixedHeight(160);
    auto* rl = new QHBoxLayout(controls);
    rl->setContentsMargins(0, 0, 0, 0);
    // The former buttons belong to the controls being replaced, so their pointers must not outlive
    // them.
    m_mute = m_video = nullptr;
    if (key.picker) {
        controls->setFixedWidth(key.boxWidth);
        // The picker scrolls its own effects inside the box.
        rl->addWidget(new Settings::VirtualBackgroundSelector(m_ctx, true));
    } else {
        controls->setFixedWidth(key.boxWidth + 40);
        // The buttons stand in the middle of the box's height.
        m_mute = ConfControlPanel::muteBtn(m_ctx, m_call, key.muteFlags & TkdCallSessionImpl::kSelfMuted, m_ms.get());
        rl->addWidget(m_mute, 0, Qt::AlignVCenter);
        m_video = ConfControlPanel::videoBtn(m_ctx, m_call, m_ms.get());
        rl->addWidget(m_video, 0, Qt::AlignVCenter);
        rl->addStretch(1);
        rl->addWidget(ConfControlPanel::leaveBtn(m_ctx, m_call), 0, Qt::AlignVCenter);
    }
    return controls;
}

// Its form depends on the pending flag alone: the button while the call waits for ackStart, the
// waiting line afterwards. Rebuild compares that flag to decide when to call this again.
QWidget* ParticipantLobby::footer()
{
    if (!(m_call->sessionFlags() & TkdCallSessionImpl::kLobbyStartPending))
        return text("Waiting for host to let you in ...", "lobbyWaiting", 16);
    // The handler keeps its own shared pointer, so the click reaches the call the button was made
    // for, and that call lives at least as long as the handler.
    CallPtr call = m_call;
    auto* button = new TapArea([call] { call->ackStart(); });
    button->setObjectName("lobbyAskToJoin");
    button->setFixedHeight(40);
    button->setAttribute(Qt::WA_StyledBackground);
    button->setStyleSheet("#lobbyAskToJoin { background: white; border-radius: 20px; }");
    auto* bl = new QHBoxLayout(button);
    bl->setContentsMargins(20, 0, 16, 0);
    auto* label = new QLabel("Ask to join");
    label->setStyleSheet("color: #172B4D; font-size: 16px; background: transparent;");
    // The label and the arrow let the mouse through, so that a press on them lands on the button.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    bl->addWidget(label);
    auto* arrow = new Widgets::AssetIcon(m_ctx, "assets/img/arrow-right.svg", {20, 20});
    arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    bl->addWidget(arrow);
    return button;
}

} // namespace Tallik::Conf
