/*
 * Builds a participant's tile from layered children: a frame with the video or a card, a name tag,
 * an overlay, a row of controls and a speaking border. Inputs, participant events and hover
 * changes lead to rebuild, which compares a snapshot of what is shown with the previous one and
 * remakes or adjusts just the layers whose part differs. This keeps a running video and a pressed
 * control alive through unrelated changes. Sound levels and the noise pulse bypass rebuild and
 * repaint the border directly. Listeners are added in take and removed in detach, so the two must
 * stay paired.
 */
#include "Tallik/Conf/VideoSlot.h"

#include "TKD/UiContext.h"
#include "Tallik/Conf/ConfControlPanel.h"
#include "Tallik/Conf/ConfState.h"
#include "Tallik/Conf/ConfViews.h"
#include "Tallik/Conf/Reactions.h"
#include "Tallik/Conf/TileShape.h"
#include "Tallik/Conf/VideoArea.h"
#include "Tallik/Widgets/Text/FadeText.h"
#include "Tallik/Widgets/Text/TextLook.h"
#include "Tallik/Widgets/Avatars/Avatar2.h"
#include "Tallik/Widgets/Badges/VerifiedInfo.h"
#include "Tallik/Widgets/Layout/DropWidget.h"
#include "Tallik/Widgets/Overlay/TooltipOwner.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <tuple>

namespace Tallik::Conf {

namespace {

using TKD::TkdCallSessionImpl;

// kMutedFlag and kVerifiedFlag share a value but belong to different words: the first is tested in
// stateFlags, the second in profileFlags.
constexpr uint32_t kSelfMutedFlag = 0x01;
constexpr uint32_t kMutedFlag = 0x02;
constexpr uint32_t kHasAudioFlag = 0x08;
constexpr uint32_t kVerifiedFlag = 0x02;

// The dark rounded frame that clips what it holds.
class Frame : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        // The shape is made again only when the size has changed, not at each repaint.
        if (!m_shape || m_shape->rect() != rect()) m_shape.emplace(rect());
        QPainter p(this);
        m_shape->fill(p, QColor::fromRgba(VideoSlot::kFrame));
    }

private:
    std::optional<TileShape> m_shape;
};

// A name that fades at its end when it is too long, then its label (" (you)" and the like), which
// always shows whole; text() is the whole line.
class NameLine : public Widgets::FadeText {
public:
    NameLine(const QString& name, const QString& label, const Widgets::TextLook& look)
        : FadeText(name + label, look), m_name(name), m_label(label)
    {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const QFontMetricsF fm(look().font());
        // The label's width is set aside first and the name gets what is left. With a width of 100
        // and a label of 30, a name of 50 is followed by the label at 50, while a name of 90 fades
        // within 70 and the label starts at 70.
        const double labelWidth = m_label.isEmpty() ? 0 : fm.horizontalAdvance(m_label);
        const double nameWidth = std::max(0.0, width() - labelWidth);
        FadeText::paint(p, QRectF(0, 0, nameWidth, height()), m_name, look());
        if (m_label.isEmpty()) return;
        const double at = std::min(nameWidth, fm.horizontalAdvance(m_name));
        FadeText::paint(p, QRectF(at, 0, labelWidth + 1, height()), m_label, look());
    }

private:
    QString m_name, m_label;
};

// The text size has a floor of 6 pixels: a tile at scale 0.4 asks for int(5.2) = 5 and gets 6.
Widgets::TextLook whiteText(int px, QRgb color = 0xFFFFFFFF)
{
    return {std::max(6, px), QFont::Normal, color};
}

// Gives a control its hover tooltip saying text, or has the one it has say text, at once while shown.
void tell(TKD::UiContext& ctx, QWidget* control, const QString& text)
{
    // The tooltip's owner is remembered in a property of the control itself, so a later call finds
    // it and changes its text. The static cast holds as long as nothing else stores an object
    // under this name.
    static const char* const kTip = "confTip";
    if (auto* owner = static_cast<Widgets::TooltipOwner*>(control->property(kTip).value<QObject*>()))
        return owner->setText(text);
    control->setProperty(kTip, QVariant::fromValue<QObject*>(Widgets::TooltipOwner::withText(ctx, control, text)));
}

} // namespace

// The speaking border above the tile's contents. Its line is blitted from pictures of the band's
// four strips, drawn again only for another size, colour or pixel ratio: each frame of the video
// beneath repaints the border, thirty times a second, and stroking the whole rounded line each time
// cost more than the video's own blit.
class SpeakingBorder : public QWidget {
public:
    // The stroke runs from 2 to 5 pixels inside the edge, and in a corner the inner side of the
    // arc comes to about 6.9 from both edges, so 10 covers it all. A thicker line or a larger
    // radius needs this checked again.
    static constexpr int kBand = 10;

    explicit SpeakingBorder(QWidget* parent) : QWidget(parent)
    {
        setObjectName("confSpeakingBorder");
        // The border lies over the whole tile, and without this it would take the presses meant
        // for the controls beneath.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // Where the border's line and its antialiasing fall: a band along the edges, wide enough for
    // the rounded corners' arcs.
    QRegion band() const { return QRegion(rect()) - QRegion(rect().adjusted(kBand, kBand, -kBand, -kBand)); }
    QRgb color = 0;
    double ring = 0; // the noise ring's progress, 0 for none
    QRectF ringBox;

protected:
    void paintEvent(QPaintEvent* e) override
    {
        // Both ends of the progress draw nothing, so the animation's final value of 1 also wipes
        // the ring away.
        const bool drawsRing = ring > 0 && ring < 1;
        if (qAlpha(color) == 0 && !drawsRing) return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (qAlpha(color) != 0) {
            // Strips need a widget larger than two bands, or the side strips would have no height
            // and opposite strips would overlap. They also need a whole pixel ratio, so that their
            // edges fall on device pixels; otherwise the line is stroked directly.
            const qreal ratio = devicePixelRatioF();
            if (width() > 2 * kBand && height() > 2 * kBand && ratio == std::round(ratio))
                drawStrips(p, e->region(), ratio);
            else
                drawLine(p);
        }
        if (drawsRing) {
            // The square grows from the centre of ringBox to its full width: at progress 0.5 a box
            // of 48 gives a side of 24.
            const double side = ringBox.width() * ring;
            const QPointF c = ringBox.center();
            p.setPen(QPen(QColor(255, 255, 255, 60), 4));
            p.drawRect(QRectF(c.x() - side / 2, c.y() - side / 2, side, side));
        }
    }

private:
    void drawLine(QPainter& p) const
    {
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor::fromRgba(color), 3));
        p.setBrush(Qt::NoBrush);
        // The inset of 1.5 is half the pen, which keeps the stroke inside a box 2 pixels in from
        // each edge. For a width of 100 the box spans 2 to 98 and the middle of the line runs from
        // 3.5 to 96.5.
        p.drawRoundedRect(QRectF(2, 2, width() - 4, height() - 4).adjusted(1.5, 1.5, -1.5, -1.5), 8, 8);
        p.restore();
    }

    void drawStrips(QPainter& p, const QRegion& region, qreal ratio)
    {
        // Everything the strip images depend on is compared here; anything new that changes the
        // line's look must join this test, or old pictures stay on screen.
        if (m_stripsSize != size() || m_stripsColor != color || m_stripsRatio != ratio) {
            const int w = width(), h = height();
            // The top and bottom strips take the corners and the side strips fit between them, so
            // no pixel is blended twice by the translucent line.
            const QRect parts[] = {QRect(0, 0, w, kBand), QRect(0, h - kBand, w, kBand),
                                   QRect(0, kBand, kBand, h - 2 * kBand), QRect(w - kBand, kBand, kBand, h - 2 * kBand)};
            for (size_t i = 0; i < m_strips.size(); ++i) {
                Strip& strip = m_strips[i];
                strip.rect = parts[i];
                strip.image = QImage(QSize(int(std::ceil(parts[i].width() * ratio)), int(std::ceil(parts[i].height() * ratio))),
                                     QImage::Format_ARGB32_Premultiplied);
                strip.image.setDevicePixelRatio(ratio);
                strip.image.fill(Qt::transparent);
                QPainter q(&strip.image);
                // Each strip draws the whole line shifted by its own origin, and the image cuts
                // off the rest. The pieces therefore meet exactly when they are put back in place.
                q.translate(-parts[i].topLeft());
                drawLine(q);
            }
            m_stripsSize = size();
            m_stripsColor = color;
            m_stripsRatio = ratio;
        }
        // A video frame repaints small parts of the tile, so a strip outside the region to be
        // painted is skipped.
        for (const Strip& strip : m_strips)
            if (region.intersects(strip.rect)) p.drawImage(strip.rect.topLeft(), strip.image);
    }

    struct Strip {
        QRect rect;
        QImage image;
    };
    std::array<Strip, 4> m_strips; // top, bottom, left, right
    QSize m_stripsSize;
    QRgb m_stripsColor = 0;
    qreal m_stripsRatio = 0;
};

QWidget* VideoSlot::avatarView(TKD::UiContext& ctx, const TKD::TkdAvatarInfo& info, double diameter)
{
    Widgets::Avatar2::Style style;
    style.border = Widgets::AvatarBorderType::single;
    style.borderRadius = diameter / 2;
    return Widgets::Avatar2::buildWidget(ctx, info, diameter, diameter, style);
}

// The largest size of the video's aspect that fits in w x h: a 720 x 1280 video in 400 x 300 is
// scaled by 300 / 1280 to 168.75 x 300. With an unknown video size the whole box is returned,
// which also avoids dividing by zero.
QSizeF VideoSlot::calcTextureSize(double w, double h, double vw, double vh)
{
    if (vw != 0 && vh != 0) {
        const double s = std::min(w / vw, h / vh);
        return {vw * s, vh * s};
    }
    return {w, h};
}

// Takes the fitted size (tw, th) and grows it by at most a quarter to cover the box, at the price
// of cropping. A fit of 400 x 225 in a box of 400 x 250 needs 250 / 225 = 1.11 and becomes 444 x
// 250. In a box of 400 x 300 it would need 1.33, so it stops at 500 x 281.25 and leaves bare
// strips.
QSizeF VideoSlot::enlargedSize(double w, double h, double tw, double th)
{
    QSizeF e(1.25 * tw, 1.25 * th);
    if (h <= th) {
        if (tw >= w)
            e = {tw, th};
        else if (w / tw <= 1.25)
            e = {w, th * w / tw};
    } else if (h / th <= 1.25) {
        e = {tw * h / th, h};
    }
    return e;
}

QWidget* VideoSlot::buildVideo(TKD::UiContext& ctx, double w, double h, int64_t textureId, double tw, double th,
                               QWidget* overlay)
{
    const QSizeF e = enlargedSize(w, h, tw, th);
    // A backdrop is wanted only where the enlarged video leaves part of the box bare. The
    // tolerance keeps a rounding error from counting as a gap.
    const bool backdrop = w > e.width() + 1e-9 || h > e.height() + 1e-9;
    auto* area = new VideoArea(ctx, textureId, e, backdrop);
    area->setFixedSize(int(std::lround(w)), int(std::lround(h)));
    // The area becomes the overlay's parent and deletes it along with itself.
    if (overlay) {
        overlay->setParent(area);
        overlay->show();
    }
    return area;
}

// The result has no parent, so the caller must give it one or delete it. The child ends up owned
// by the frame through its layout.
QWidget* VideoSlot::container(QWidget* child, double w, double h)
{
    auto* outer = new QWidget;
    outer->setObjectName("confTileContainer");
    auto* frame = new Frame(outer);
    auto* l = new QVBoxLayout(frame);
    l->setContentsMargins(0, 0, 0, 0);
    // No alignment: a child that may grow fills the frame, one of fixed size stands in its centre.
    l->addWidget(child);
    resizeContainer(outer, w, h);
    return outer;
}

// Expects a widget made by container, whose frame it insets by the margin on each side. A
// container smaller than two margins gets an empty frame, not a negative size.
void VideoSlot::resizeContainer(QWidget* outer, double w, double h)
{
    outer->setFixedSize(int(std::lround(w)), int(std::lround(h)));
    // The frame is the container's only child.
    if (auto* frame = outer->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        frame->setGeometry(kMargin, kMargin, std::max(0, outer->width() - 2 * kMargin),
                           std::max(0, outer->height() - 2 * kMargin));
}

// Both sides must reach a step: 800 x 300 gives 360 because the height is below 480, and 720 x 480
// is the smallest tile that gives 720.
int VideoSlot::videoHeightFor(double w, double h)
{
    if (h < 220 || w < 420) return 180;
    if (h < 480 || w < 720) return 360;
    return 720;
}

// Controls keep full size from a shorter side of 180 upwards and shrink in proportion below it, so
// 90 gives 0.5. A side of zero or less, possible once the margins are taken off, gives 1 and not a
// zero or negative scale.
double VideoSlot::scaleFor(double a, double b)
{
    const double m = std::min(a, b);
    return m > 0 && m < 180 ? m / 180 : 1;
}

// The colour is ARGB: a louder level first makes the green more opaque, then turns it towards
// yellow. Level 5 gives 0x8000FF00; level 0 is fully transparent, which the border takes as no
// line.
QRgb VideoSlot::speakingColor(uint32_t level)
{
    if (level == 0) return 0;
    if (level <= 3) return 0x4D00FF00;
    if (level <= 7) return 0x8000FF00;
    if (level <= 11) return 0xB300FF00;
    return 0xB3F0FF00;
}

TKD::TkdParticipantInfo VideoSlot::ownerOf(const TKD::TkdCallSessionImpl& call, uint32_t callId)
{
    // Participants without a conference leg have call id 0: none of them owns a slot.
    return callId == 0 ? TKD::TkdParticipantInfo{} : call.participant4CallID(callId);
}

VideoSlot::VideoSlot(TKD::UiContext& ctx, Inputs inputs, QWidget* parent) : QWidget(parent), m_ctx(ctx)
{
    setObjectName("confVideoSlot");
    setMouseTracking(true);
    // The inputs must be in place first, since rebuild reads the call, which take makes sure is
    // not null.
    take(std::move(inputs));
    rebuild();
}

VideoSlot::~VideoSlot()
{
    // The poll's callback uses this tile and its animation, so it is cancelled before either goes
    // away.
    if (m_noiseTimer) m_ctx.scheduler().cancel(m_noiseTimer);
    if (m_pulse) m_pulse->stop();
    detach();
}

void VideoSlot::setInputs(Inputs inputs)
{
    // Must come before take: the listeners have to leave the old call and settings, which are
    // known only until m_in is replaced.
    detach();
    take(std::move(inputs));
    // Another participant's tile now: no noise pulse of the user's microphone on it.
    if (!m_in.ms && m_pulse) m_pulse->stop();
    rebuild();
}

void VideoSlot::take(Inputs inputs)
{
    m_in = std::move(inputs);
    setFixedSize(int(std::lround(m_in.width)), int(std::lround(m_in.height)));
    // A missing call is replaced by a dummy, so the other methods can use m_in.call without a null
    // check.
    if (!m_in.call) m_in.call = TkdCallSessionImpl::dummy(m_ctx);
    // Inputs without a call id take the participant's. It may still be 0, and isOwn and isKnown
    // then both answer no.
    if (m_in.callId == 0) m_in.callId = m_in.participant.callId;
    if (m_in.call->isValid()) m_in.call->addListener(this);
    m_levelListener = m_in.call->audioState().createListener([this] {
        const uint32_t level = m_in.call->audioState().levelForCall(m_in.callId);
        // An unchanged level returns early, so it costs no repaint.
        if (level == m_level) return;
        m_level = level;
        if (m_border) {
            m_border->color = speakingColor(m_level);
            // Only the line changes: the video and the name tag under the rest stay as painted.
            m_border->update(m_border->band());
        }
    });
    m_level = m_in.call->audioState().levelForCall(m_in.callId);
    if (m_in.ms) m_in.ms->addListener(this);
}

void VideoSlot::detach()
{
    // Undoes what take registered, under the same conditions; a listener added there needs its
    // removal here.
    m_in.call->audioState().removeListener(m_levelListener);
    m_levelListener = nullptr;
    if (m_in.call->isValid()) m_in.call->delListener(this);
    if (m_in.ms) m_in.ms->delListener(this);
}

// A texture whose size is not yet known does not count as video, so the tile shows the card until
// all three values are set.
bool VideoSlot::showsVideo(int64_t textureId, double videoWidth, double videoHeight)
{
    return textureId != 0 && videoWidth != 0 && videoHeight != 0;
}

bool VideoSlot::hasVideo() const
{
    return showsVideo(m_in.textureId, m_in.videoWidth, m_in.videoHeight);
}

bool VideoSlot::isNoisePulsing() const
{
    return m_pulse && m_pulse->state() == QAbstractAnimation::Running;
}

bool VideoSlot::isOwn() const
{
    // The test for 0 matters while the session has no id of its own yet: two zeros would otherwise
    // match and mark a stranger's tile as the user's.
    return m_in.callId != 0 && m_in.callId == m_in.call->state().voipSessionId;
}

bool VideoSlot::isKnown() const
{
    return m_in.callId != 0 && m_in.participant.callId == m_in.callId;
}

void VideoSlot::resolve()
{
    // Looks the owner up only while the tile has a call id and its participant record does not
    // match it.
    if (m_in.callId == 0 || isKnown()) return;
    TKD::TkdParticipantInfo p = ownerOf(*m_in.call, m_in.callId);
    // A record with another call id means the owner was not found. The tile then stays as it is,
    // and a later event tries again.
    if (p.callId != m_in.callId) return;
    m_in.participant = std::move(p);
    rebuild();
}

void VideoSlot::onSessionStateChanged()
{
    // The own call id may come after the tile.
    if (isOwn() != m_own) rebuild();
}

void VideoSlot::onParticipantStateChanged(uint32_t participantId, tkd_cp* participant)
{
    // An event about somebody else may still be the arrival of this tile's owner, so it is used as
    // a chance to look the owner up. An event about the shown participant replaces the record
    // directly.
    if (m_in.participant.participantId == 0 || participantId != m_in.participant.participantId) {
        resolve();
        return;
    }
    m_in.participant = TKD::TkdParticipantInfo::load(m_ctx, participant);
    rebuild();
}

void VideoSlot::onParticipantInfoChanged(uint32_t participantId, tkd_cp* participant)
{
    onParticipantStateChanged(participantId, participant);
}

// Showing the rebuilt contents under the pointer sends another enter: only a change rebuilds.
void VideoSlot::enterEvent(QEnterEvent* e)
{
    if (!m_hover) {
        m_hover = true;
        rebuild();
    }
    QWidget::enterEvent(e);
}

void VideoSlot::leaveEvent(QEvent* e)
{
    if (m_hover) {
        m_hover = false;
        rebuild();
    }
    QWidget::leaveEvent(e);
}

void VideoSlot::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::RightButton) {
        if (auto& menu = ConfViews::of(m_ctx).attendeeMenu)
            menu(m_in.call, m_in.participant, e->globalPosition().toPoint());
        // The right press is consumed even when no menu is set, so it does not go on to the parent
        // widget.
        e->accept();
        return;
    }
    QWidget::mousePressEvent(e);
}

// The tile draws nothing itself; its child widgets do all the painting.
void VideoSlot::paintEvent(QPaintEvent*) {}

// Collects every value the layers are drawn from. A new input that affects the picture must be
// added here and to the matching part below, or rebuild will not notice its change.
VideoSlot::Look VideoSlot::look() const
{
    Look l;
    l.width = m_in.width;
    l.height = m_in.height;
    l.textureId = m_in.textureId;
    l.videoWidth = m_in.videoWidth;
    l.videoHeight = m_in.videoHeight;
    l.participant = m_in.participant;
    l.localCallId = m_in.call->state().voipSessionId;
    l.hover = m_hover;
    l.own = isOwn();
    l.known = isKnown();
    l.ms = m_in.ms;
    l.state = m_in.state;
    if (m_in.ms) {
        l.noiseReduction = m_in.ms->noiseReduction();
        l.virtualBackground = m_in.ms->isVirtualBackgroundOn();
        l.cameraOn = m_in.call->sessionFlags() & TkdCallSessionImpl::kCameraOn;
    }
    return l;
}

// The part of the look the frame depends on. With video the card stays empty, so a change of name,
// mute or hover leaves the frame equal and the running video untouched; without video the names,
// avatar and mark count.
VideoSlot::FrameLook VideoSlot::frameOf(const Look& l)
{
    FrameLook f{l.width, l.height, l.textureId, l.videoWidth, l.videoHeight, std::nullopt};
    if (showsVideo(l.textureId, l.videoWidth, l.videoHeight)) return f;
    const TKD::TkdParticipantInfo& p = l.participant;
    CardLook card;
    card.avatar = p.avatarInfo();
    std::tie(card.first, card.second) = p.displayInfo();
    card.label = l.own ? std::optional<QString>("you") : l.known ? p.getLabel(l.localCallId) : std::nullopt;
    card.verified = p.profileFlags & kVerifiedFlag;
    f.card = std::move(card);
    return f;
}

// No tag without video, since the card already shows the name.
std::optional<VideoSlot::TagLook> VideoSlot::tagOf(const Look& l)
{
    if (frameOf(l).card) return std::nullopt;
    const TKD::TkdParticipantInfo& p = l.participant;
    TagLook tag;
    tag.name = p.displayName;
    // An owner not yet known gets no "no audio" label.
    if (l.own)
        tag.label = " (you)";
    else if (l.known && !(p.stateFlags & kHasAudioFlag))
        tag.label = " (no audio)";
    tag.verified = p.profileFlags & kVerifiedFlag;
    tag.muted = p.stateFlags & kMutedFlag;
    // The control shows on a muted participant at all times and on others only under the pointer.
    tag.mute = tag.muted || l.hover;
    return tag;
}

VideoSlot::OverlayLook VideoSlot::overlayOf(const Look& l)
{
    return OverlayLook{l.width,
                       l.height,
                       !frameOf(l).card,
                       bool(l.participant.stateFlags & kMutedFlag),
                       l.hover,
                       l.participant.reaction,
                       l.ms,
                       l.state,
                       l.noiseReduction,
                       l.virtualBackground,
                       l.cameraOn};
}

void VideoSlot::rebuild()
{
    Look now = look();
    // Nothing visible has changed, so every child stays. Repeated events end here.
    if (m_look && *m_look == now) return;
    const bool frame = !m_look || frameOf(*m_look) != frameOf(now);
    // The old parts are worked out now, because m_look is overwritten further down and
    // updateOverlay still needs the previous state.
    const std::optional<OverlayLook> was = m_look ? std::optional<OverlayLook>(overlayOf(*m_look)) : std::nullopt;
    const bool overlay = !was || *was != overlayOf(now);
    const double a = m_in.width - 2 * kMargin, b = m_in.height - 2 * kMargin;
    const double z = scaleFor(a, b);
    // The controls are made for a scale; another size moves them, another scale resizes them too.
    const bool sameScale = m_look && scaleFor(m_look->width - 2 * kMargin, m_look->height - 2 * kMargin) == z;
    const bool resized = m_look && (m_look->width != now.width || m_look->height != now.height);
    // A tag that tells only another mute state keeps its mute control, which shows the state in place.
    std::optional<TagLook> tagWas = m_look ? tagOf(*m_look) : std::nullopt;
    const std::optional<TagLook> tagNow = tagOf(now);
    // Copying the new mute state into the old look hides that one difference from the comparison
    // below. When a shown control goes from muted to unmuted, the looks come out equal and the tag
    // is not rebuilt.
    if (tagWas && tagNow && tagWas->mute && tagNow->mute) tagWas->muted = tagNow->muted;
    const bool tag = !m_look || tagWas != tagNow;
    // Comes after the comparisons with the old look and before the builders, which read their data
    // from *m_look.
    m_look = std::move(now);
    m_own = isOwn();
    if (frame) buildFrame(a, b, z);
    if (tag) {
        buildTag(a, b, z);
    } else {
        // Rescaling comes first because it measures the mark and control again, and fitTag
        // subtracts that width from the room for the name.
        if (!sameScale) rescaleTag(z);
        if (resized) fitTag(a, b, z);
        if (m_tagMute) showMuteControl(m_tagMute);
    }
    if (overlay) {
        if (m_overlay) {
            if (!sameScale) rescaleOverlay(z);
            updateOverlay(*was, overlayOf(*m_look), a, b, z);
        } else {
            buildOverlay(a, b, z);
        }
    }
    // Runs after any rebuild, because a newly made child starts on top of its siblings.
    stack();
}

void VideoSlot::buildFrame(double a, double b, double)
{
    Widgets::dropWidget(m_frame);
    m_frame = new Frame(this);
    m_frame->setObjectName("confTileFrame");
    m_frame->setGeometry(kMargin, kMargin, std::max(0, int(std::lround(a))), std::max(0, int(std::lround(b))));
    QWidget* inner;
    if (hasVideo()) {
        // The video is fitted to the frame inside the margins, and buildVideo then decides how far
        // to enlarge it and whether it needs a backdrop.
        const QSizeF fit = calcTextureSize(a, b, m_in.videoWidth, m_in.videoHeight);
        inner = buildVideo(m_ctx, a, b, m_in.textureId, fit.width(), fit.height());
        inner->setParent(m_frame);
        inner->move(0, 0);
    } else {
        // The card can be dereferenced here: frameOf fills it exactly when there is no video, and
        // m_look was taken from the same inputs.
        inner = noVideoCard(*frameOf(*m_look).card, a, b);
        inner->setParent(m_frame);
        inner->setGeometry(0, 0, int(a), int(b));
    }
    inner->show();
    // Under the overlay, which a new frame would otherwise cover.
    m_frame->lower();
    m_frame->show();
}

void VideoSlot::buildTag(double a, double b, double z)
{
    Widgets::dropWidget(m_tag);
    // The old control was part of the dropped tag; nameTag sets this again if the new tag has one.
    m_tagMute = nullptr;
    if (!hasVideo()) return;
    m_tag = nameTag(*tagOf(*m_look), z);
    if (!m_tag) return;
    m_tag->setParent(this);
    fitTag(a, b, z);
    m_tag->show();
}

void VideoSlot::fitTag(double a, double b, double z)
{
    if (!m_tag) return;
    // The whole tag, its mark and mute control included, keeps within a - 75z: the name gives way.
    if (auto* name = m_tag->findChild<QWidget*>("confNameTagText"))
        name->setMaximumWidth(std::max(10, int(a - 75 * z) - m_tagOthers));
    // The position below is counted from the bottom, so the tag needs its final height first.
    m_tag->adjustSize();
    // 7 in from the video's left and bottom edges.
    m_tag->move(kMargin + 7, kMargin + int(b) - 7 - m_tag->height());
}

void VideoSlot::rescaleTag(double z)
{
    if (!m_tag) return;
    auto* l = static_cast<QHBoxLayout*>(m_tag->layout());
    // The name, which takes no input, is made anew in the new text size; the mark and the mute
    // control take their new size.
    QWidget* name = m_tag->findChild<QWidget*>("confNameTagText", Qt::FindDirectChildrenOnly);
    const TagLook look = *tagOf(*m_look);
    auto* made = new NameLine(look.name, look.label, whiteText(int(13 * z)));
    made->setObjectName("confNameTagText");
    if (name) Widgets::replaceInLayout(l, name, made);
    // Counts again what stands beside the name, in the same way as nameTag. A widget added to the
    // tag must be counted in both places.
    int others = 2 * kTagPadding;
    if (auto* mark = m_tag->findChild<QWidget*>("verifiedMark", Qt::FindDirectChildrenOnly)) {
        mark->setFixedSize(int(16 * z), int(16 * z));
        others += l->spacing() + mark->minimumWidth();
    }
    if (m_tagMute) {
        ConfControlPanel::resizeButton(m_tagMute, 24 * z, 18 * z);
        others += l->spacing() + m_tagMute->minimumWidth();
    }
    m_tagOthers = others;
}

// The sizes repeat those used when the controls were made, in placeMute, placeControls and
// placeReaction; a size changed there must change here too, or a control jumps when the tile is
// resized.
void VideoSlot::rescaleOverlay(double z)
{
    if (m_muteControl) ConfControlPanel::resizeButton(m_muteControl, 24 * z, 18 * z);
    if (m_krisp) ConfControlPanel::resizeButton(m_krisp, 24 * z, 24 * z);
    if (m_vbButton) ConfControlPanel::resizeButton(m_vbButton, 24 * z, 16 * z);
    if (m_reaction) m_reaction->setFixedSize(int(24 * z), int(24 * z));
    m_row->layout()->setSpacing(int(10 * z));
}

void VideoSlot::buildOverlay(double a, double b, double z)
{
    Widgets::dropWidget(m_overlay);
    Widgets::dropWidget(m_row);
    // The border is dropped through a plain widget pointer, so m_border itself is cleared by hand
    // afterwards.
    if (QWidget* border = m_border) Widgets::dropWidget(border);
    m_border = nullptr;
    // These stood in the widgets just dropped. Cleared, they make the place methods build new
    // controls instead of updating ones that are gone.
    m_muteControl = m_row = m_reaction = m_krisp = m_vbButton = nullptr;
    m_overlay = new QWidget(this);
    m_overlay->setObjectName("confTileOverlay");
    m_overlay->setGeometry(rect());
    m_overlay->setAttribute(Qt::WA_NoSystemBackground);
    placeMute(z);
    // The row and the border stand above the name tag, as the tile draws them after the video.
    m_row = new QWidget(this);
    auto* rl = new QHBoxLayout(m_row);
    rl->setContentsMargins(0, 0, 0, 0);
    rl->setSpacing(int(10 * z));
    placeReaction(z);
    placeControls(z);
    // The border must exist before placeRow, which hands it the place of the noise ring, and the
    // controls must be in the row before that, since the ring surrounds one of them.
    m_border = new SpeakingBorder(this);
    placeBorder(a, b);
    m_border->color = speakingColor(m_level);
    placeRow(z);
    m_overlay->show();
    m_border->show();
}

void VideoSlot::stack()
{
    // The overlay's bottom-left control under the tag (they never meet), then the tag (over the
    // overlay, which would otherwise take the presses meant for its mute control), the row and the
    // border with the noise ring last.
    for (QWidget* w : {m_tag, m_row, static_cast<QWidget*>(m_border)})
        if (w) w->raise();
}

void VideoSlot::updateOverlay(const OverlayLook& was, const OverlayLook& now, double a, double b, double z)
{
    if (was.width != now.width || was.height != now.height) {
        m_overlay->setGeometry(rect());
        placeBorder(a, b);
        if (m_muteControl) placeMuteControl();
    }
    // Reduces each look to what the overlay's mute control depends on: whether it is shown and its
    // state. With video the first is false, because the tag holds the control then.
    const auto muteOf = [](const OverlayLook& l) { return std::pair(!l.video && (l.muted || l.hover), l.muted); };
    const auto controlsOf = [](const OverlayLook& l) {
        // Hover counts only together with ms, so moving the pointer over another participant's
        // tile does not touch the controls.
        return std::tuple(l.ms && l.hover, l.ms, l.state, l.noiseReduction, l.virtualBackground, l.cameraOn);
    };
    if (muteOf(was) != muteOf(now)) placeMute(z);
    if (was.reaction != now.reaction) placeReaction(z);
    if (controlsOf(was) != controlsOf(now)) placeControls(z);
    // Runs at each update, since a new reaction, control, size or scale alters the row's width or
    // its place in the corner.
    placeRow(z);
}

void VideoSlot::placeMute(double z)
{
    const bool muted = m_in.participant.stateFlags & kMutedFlag;
    // With video the mute control belongs to the name tag, and an unmuted tile shows one only
    // under the pointer. In the other cases the overlay's control is removed.
    if (hasVideo() || !(muted || m_hover)) return Widgets::dropWidget(m_muteControl);
    // Shown before: another mute state shows in place, with a press and the pointer on the control.
    if (m_muteControl) return showMuteControl(m_muteControl);
    m_muteControl = muteControl(z);
    m_muteControl->setParent(m_overlay);
    placeMuteControl();
    m_muteControl->show();
}

void VideoSlot::placeMuteControl()
{
    // Anchored to the bottom-left corner, so a change of the tile's or the control's height calls
    // for this again.
    m_muteControl->move(kMargin + 10, int(m_in.height) - kMargin - 10 - m_muteControl->height());
}

void VideoSlot::placeBorder(double a, double b)
{
    // The line's box is (a + 3) x (b + 3), 2 in from the tile's top-left.
    m_border->setGeometry(0, 0, int(a + 3) + 4, int(b + 3) + 4);
}

void VideoSlot::placeReaction(double z)
{
    // The picture is made anew for each reaction, and 0 leaves none. It goes in at index 0, to the
    // left of the controls.
    Widgets::dropWidget(m_reaction);
    const uint32_t reaction = m_in.participant.reaction;
    if (reaction < 1) return;
    m_reaction = Reactions::reactionImageWidget(m_ctx, reaction, 24 * z);
    if (!m_reaction) return;
    static_cast<QHBoxLayout*>(m_row->layout())->insertWidget(0, m_reaction);
    m_reaction->show();
}

void VideoSlot::placeControls(double z)
{
    TKD::TkdMediaSettings* ms = m_in.ms;
    // The controls act on the settings and state they were made for: others are other controls.
    if (!ms || !m_hover || ms != m_controlsMs || m_in.state != m_controlsState) {
        Widgets::dropWidget(m_krisp);
        Widgets::dropWidget(m_vbButton);
    }
    if (!ms || !m_hover) return;
    m_controlsMs = ms;
    m_controlsState = m_in.state;
    auto* rl = static_cast<QHBoxLayout*>(m_row->layout());
    // A control shown before takes its new state in place: a press on it, the pointer and its
    // tooltip stay; a tap acts on the state of its time.
    const bool on = ms->noiseReduction();
    if (!m_krisp) {
        // The tap reads the setting when it happens and flips that, not the value the button was
        // built with. The pointer is captured, which is why a tile with other settings needs a new
        // button.
        m_krisp = ConfControlPanel::buildKrispButton(m_ctx, on, 24 * z,
                                                     [ms] { ms->setNoiseReduction(!ms->noiseReduction()); });
        rl->addWidget(m_krisp);
        m_krisp->show();
    }
    ConfControlPanel::showKrispButton(m_krisp, on);
    tell(m_ctx, m_krisp,
         QString("Krisp eliminates background noises from your\nmicrophone ensuring distraction-free calls.\nNoise "
                 "reduction is ") +
             (on ? "ON" : "OFF"));
    // Polling begins the first time the controls are shown, so a tile that was not hovered with ms
    // set does not pulse.
    startNoisePoll();
    // The background button exists only while the camera is on; the noise button stays either way.
    if (!(m_in.call->sessionFlags() & TkdCallSessionImpl::kCameraOn)) return Widgets::dropWidget(m_vbButton);
    const bool vb = ms->isVirtualBackgroundOn();
    if (!m_vbButton) {
        TKD::UiContext* c = &m_ctx;
        ConfState* state = m_in.state;
        m_vbButton = ConfControlPanel::buildVBButton(m_ctx, vb, 24 * z, 16 * z, [c, ms, state] {
            // Switches the background when the plugin reports itself valid; otherwise the tap
            // opens the video settings, provided the tile was given a state.
            if (c->main.vbl_isPluginValid() != 0)
                ms->turnVirtualBackground(!ms->isVirtualBackgroundOn());
            else if (state)
                state->showVideSettings();
        });
        rl->addWidget(m_vbButton);
        m_vbButton->show();
    }
    ConfControlPanel::showVBButton(m_vbButton, vb);
    tell(m_ctx, m_vbButton,
         QString("Virtual Background  allows you to display an image\nas your background during a video call.\nVirtual "
                 "background is ") +
             (vb ? "ON" : "OFF"));
}

void VideoSlot::placeRow(double z)
{
    // The row is sized and its layout activated before anything is read from it: the move needs
    // its width and height, and the ring needs the icon's position in the row. A 24-pixel icon at
    // scale 1 gets a ring box of 48. Without the icon the box is empty.
    m_row->adjustSize();
    m_row->layout()->activate();
    m_row->move(int(m_in.width) - kMargin - 10 - m_row->width(), int(m_in.height) - kMargin - 10 - m_row->height());
    m_row->show();
    if (!m_border) return;
    // The noise ring reaches 12z beyond the icon on every side.
    m_border->ringBox = m_krisp ? QRectF(QPointF(m_row->pos() + m_krisp->pos()), QSizeF(m_krisp->size()))
                                      .adjusted(-12 * z, -12 * z, 12 * z, 12 * z)
                                : QRectF();
    // The whole border is repainted, since the ring's box lies inside the band that level changes
    // refresh.
    m_border->update();
}

QWidget* VideoSlot::muteControl(double z)
{
    const bool muted = m_in.participant.stateFlags & kMutedFlag;
    // The press goes to onMuteClicked, which reads the participant at that moment, so a control
    // kept through mute changes still does the right thing.
    QWidget* w = ConfControlPanel::buildMuteButton(m_ctx, muted, 24 * z, 18 * z, [this] { onMuteClicked(); });
    showMuteControl(w);
    return w;
}

void VideoSlot::showMuteControl(QWidget* control)
{
    const bool muted = m_in.participant.stateFlags & kMutedFlag;
    ConfControlPanel::showMuteButton(control, muted);
    tell(m_ctx, control, muted ? "Muted" : "Unmuted");
}

void VideoSlot::onMuteClicked()
{
    const TKD::TkdParticipantInfo& p = m_in.participant;
    // The press asks for the opposite of the state last reported. The icon is not changed here but
    // follows when the participant's new state arrives.
    const bool muted = p.stateFlags & kMutedFlag;
    // Only a tile given the media settings mutes the user; the active-speaker view's own tile acts as any other.
    if (m_in.ms) {
        m_in.call->selfMute(!muted);
        return;
    }
    // Someone who muted themselves is not unmuted from here; a notification is shown instead, if
    // the tile has a state.
    if (muted && (p.stateFlags & kSelfMutedFlag)) {
        if (m_in.state) m_in.state->showNotification();
        return;
    }
    m_in.call->participantMute(p.callId, !muted);
}

// Besides returning the tag, it records its mute control and the width taken beside the name,
// which fitTag needs. The caller sets the parent, and null means there is no tag.
QWidget* VideoSlot::nameTag(const TagLook& look, double z)
{
    // Nothing to tell of an owner not yet known.
    if ((look.name + look.label).isEmpty() && !look.verified && !look.mute) return nullptr;
    auto* tag = new QWidget;
    tag->setObjectName("confNameTag");
    tag->setAttribute(Qt::WA_StyledBackground);
    tag->setStyleSheet("#confNameTag { background: rgba(0, 0, 0, 150); border-radius: 4px; }");
    auto* l = new QHBoxLayout(tag);
    l->setContentsMargins(kTagPadding, 2, kTagPadding, 2);
    l->setSpacing(2);
    auto* name = new NameLine(look.name, look.label, whiteText(int(13 * z)));
    name->setObjectName("confNameTagText");
    l->addWidget(name, 1);
    // What the tag holds beside the name: fitTag gives the name the rest.
    int others = 2 * kTagPadding;
    if (look.verified) {
        QWidget* mark = Widgets::VerifiedInfo::mark(m_ctx, {}, int(16 * z));
        l->addWidget(mark);
        // The larger of minimum and preferred width is taken, so the name is not granted room the
        // mark will use.
        others += l->spacing() + std::max(mark->minimumWidth(), mark->sizeHint().width());
    }
    if (look.mute) {
        QWidget* control = muteControl(z);
        m_tagMute = control;
        l->addWidget(control);
        others += l->spacing() + std::max(control->minimumWidth(), control->sizeHint().width());
    }
    m_tagOthers = others;
    return tag;
}

QWidget* VideoSlot::noVideoCard(const CardLook& look, double a, double b)
{
    // Avatar and text follow the shorter side: at 200 the text scale is 200 / 240 = 0.83, the
    // avatar is 80 across and the name 13 pixels high. From 240 up the text stays at full size,
    // while the avatar keeps growing.
    const double m = std::min(a, b);
    const double ts = m < 240 ? m / 240 : 1;
    auto* card = new QWidget;
    card->setObjectName("confNoVideoCard");
    auto* l = new QVBoxLayout(card);
    l->setAlignment(Qt::AlignCenter);
    const double d = std::max(8.0, m / 2.5);
    QWidget* picture = avatarView(m_ctx, look.avatar, d);
    l->addWidget(picture, 0, Qt::AlignHCenter);
    auto* row = new QWidget;
    auto* rl = new QHBoxLayout(row);
    rl->setContentsMargins(0, 0, 0, 0);
    rl->setSpacing(2);
    const QString suffix = look.label ? " (" + *look.label + ")" : QString();
    if (!look.first.isEmpty() || !suffix.isEmpty()) {
        auto* t = new NameLine(look.first, suffix, whiteText(int(16 * ts)));
        t->setObjectName("confCardName");
        // Leaves 8 pixels of the card's width free, and a longer name fades at its end.
        t->setMaximumWidth(int(a) - 8);
        rl->addWidget(t, 1);
    }
    if (look.verified) rl->addWidget(Widgets::VerifiedInfo::mark(m_ctx, {}, 16));
    l->addWidget(row, 0, Qt::AlignHCenter);
    if (!look.second.isEmpty()) {
        auto* t = new Widgets::FadeText(look.second, whiteText(int(13 * ts), 0xFFB0B5BF));
        t->setObjectName("confCardSecond");
        t->setMaximumWidth(int(a) - 8);
        l->addWidget(t, 0, Qt::AlignHCenter);
    }
    return card;
}

void VideoSlot::startNoisePoll()
{
    // Timer and animation are made once and live as long as the tile, also through new inputs. The
    // callbacks therefore check the present inputs and border each time.
    if (m_noiseTimer) return;
    m_pulse = new QVariantAnimation(this);
    m_pulse->setStartValue(0.0);
    m_pulse->setEndValue(1.0);
    m_pulse->setDuration(800);
    QObject::connect(m_pulse, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        if (!m_border) return;
        m_border->ring = v.toDouble();
        m_border->update();
    });
    m_noiseTimer = m_ctx.scheduler().every(50, [this] {
        // A running pulse is left to finish, so steady noise gives one full ring after another and
        // not a restart at each poll. A tile now without ms polls on but does nothing.
        if (!m_in.ms || m_pulse->state() == QAbstractAnimation::Running) return;
        if (m_in.call->audioState().isHaveNoise()) m_pulse->start();
    });
}

} // namespace Tallik::Conf
