/*
 * Keeps one look (icon, label, action, flags) in members and turns it into geometry and pixels.
 * The constructor and setLook store the look, create or drop the chevron and level widgets and end
 * in layOut, which sizes and places the children and drops the cached face; setScale goes to
 * layOut directly. paintEvent draws the disc and icon from the members. The click handlers read
 * the stored callbacks when the event comes, so a new look takes effect on the existing widgets.
 */
#include "Tallik/Calls/RoundCallButton.h"

#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Media/MicLevelWidget.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"
#include "Tallik/Widgets/Controls/TappableWidget.h"
#include "Tallik/Widgets/Controls/TintedIcon.h"

#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cmath>

namespace Tallik::Calls {

namespace {

// Alpha of a disabled colour: 127 of 255, about half.
constexpr int kHalf = 127;

// Replaces the alpha instead of scaling it, which gives half opacity because the colours passed in
// are opaque.
QColor faded(QRgb c, bool disabled)
{
    QColor color = QColor::fromRgba(c);
    if (disabled) color.setAlpha(kHalf);
    return color;
}

// The chevron: a small white-ringed disc with a chevron-down icon.
class Chevron : public Widgets::TappableWidget {
public:
    Chevron(TKD::UiContext& ctx, int side, int ring, std::function<void()> onTap, QWidget* parent)
        : TappableWidget(std::move(onTap), parent), m_ctx(ctx), m_ring(ring)
    {
        setFixedSize(side, side);
    }

    void setSide(int side, int ring)
    {
        m_ring = ring;
        setFixedSize(side, side);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // Drawn once and blitted on a plain device, as the button's disc.
        const bool plain =
            p.device()->devicePixelRatioF() == 1.0 && p.deviceTransform().type() <= QTransform::TxTranslate;
        if (!plain) return paintFace(p);
        // A change of side shows up here as a size mismatch, so setSide need not drop the pixmap
        // itself.
        if (m_face.isNull() || m_face.size() != size()) {
            m_face = QPixmap(size());
            m_face.fill(Qt::transparent);
            QPainter face(&m_face);
            paintFace(face);
        }
        p.drawPixmap(0, 0, m_face);
    }

private:
    void paintFace(QPainter& p) const
    {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(rect());
        p.setBrush(QColor::fromRgba(RoundCallButton::kFill));
        // The white disc below stays visible as a ring of m_ring pixels around this smaller one.
        p.drawEllipse(QRectF(rect()).adjusted(m_ring, m_ring, -m_ring, -m_ring));
        const double icon = width() * 0.4;
        const QRectF r((width() - icon) / 2, (height() - icon) / 2, icon, icon);
        Widgets::TintedIcon::paint(m_ctx, p, r, "assets/img/chevron-down.svg",
                                   QColor::fromRgba(RoundCallButton::kDark));
    }

    TKD::UiContext& m_ctx;
    int m_ring;
    QPixmap m_face;
};

} // namespace

RoundCallButton::RoundCallButton(TKD::UiContext& ctx, const QString& icon, std::function<void()> action,
                                 const QString& label, double scale, double textScale, Options options, QWidget* parent)
    : QWidget(parent), m_ctx(ctx)
{
    // A plain label, so that the window's probe reads the button's text.
    m_text = new QLabel(this);
    m_text->setTextFormat(Qt::PlainText);
    m_text->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_text->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Keeps the label under its siblings: the chevron reaches below the disc and may overlap the
    // top of the text.
    m_text->lower();
    setLook(icon, std::move(action), label, scale, textScale, std::move(options));
}

void RoundCallButton::setLook(const QString& icon, std::function<void()> action, const QString& label, double scale,
                              double textScale, Options options)
{
    m_icon = icon;
    m_action = std::move(action);
    m_label = label;
    m_active = options.isActive;
    m_disabled = options.isDisabled;
    m_replaceWith = std::move(options.replaceWith);
    m_onChevron = std::move(options.onChevronClick);
    if (!options.key.isEmpty()) setObjectName(options.key);
    setCursor(m_disabled ? Qt::ArrowCursor : Qt::PointingHandCursor);
    // A chevron stays, with a press on it; the layout gives it the scale's size.
    const bool withChevron = options.hasChevron && m_onChevron;
    // Deleting at once also clears the QPointer, so layOut below reserves no overhang for a
    // chevron that is gone.
    if (m_chevron && !withChevron) delete m_chevron.data();
    if (withChevron && !m_chevron) {
        // The chevron is the anchor of what it opens.
        auto* chevron = new Chevron(
            m_ctx, 1, 1,
            [this] {
                // The handler is looked up at the click, not captured, so a kept chevron runs the
                // one from the latest setLook.
                if (m_chevron && m_onChevron) m_onChevron(m_chevron);
            },
            this);
        chevron->setObjectName((options.key.isEmpty() ? QString("callButton") : options.key) + "Chevron");
        // Qt leaves a child hidden when it is added to a parent already on screen, so it is shown
        // by hand; otherwise it appears along with the button.
        if (isVisible()) chevron->show();
        m_chevron = chevron;
    }
    if (m_chevron) m_chevron->raise();
    // A level shown already goes on with the levels it follows; given none, it goes.
    if (!options.showMicLevel) {
        // The widget goes before the levels, because it refers to them.
        delete m_mic.data();
        m_levels.reset();
    } else if (!m_mic) {
        // Reached without a level widget only. With one in place, the levels passed in are dropped
        // along with the options and m_levels stays, as the widget holds a reference to it.
        m_levels = std::move(options.showMicLevel);
        auto* mic = new Widgets::MicLevelWidget(m_ctx, *m_levels, QSize(1, 1), this);
        mic->setAttribute(Qt::WA_TransparentForMouseEvents);
        if (isVisible()) mic->show();
        m_mic = mic;
    }
    m_text->setText(label);
    QPalette pal = m_text->palette();
    pal.setColor(QPalette::WindowText, faded(kDark, m_disabled));
    m_text->setPalette(pal);
    // Comes after the chevron, the level widget and m_label are settled: the width depends on the
    // label and on whether there is a chevron, and new children still have their 1 x 1 size.
    layOut(scale, textScale);
    update();
}

void RoundCallButton::setScale(double scale, double textScale)
{
    if (scale == m_scale && textScale == m_textScale) return;
    layOut(scale, textScale);
    update();
}

// Example at scale 1 with a chevron and a short label: the side is 100, the chevron 52 and the
// overhang 13, so the width is 126 and the disc starts at x 13. The chevron goes to 113 - 39 = 74
// across and 100 - 39 = 61 down, and its right edge, 74 + 52 = 126, just meets the button's edge.
void RoundCallButton::layOut(double scale, double textScale)
{
    m_scale = scale;
    m_textScale = textScale;
    // Every change of look or scale passes here, so this one reset keeps the cached face from
    // going stale.
    m_face = QPixmap();
    const int side = int(std::lround(100 * scale));
    // The font never goes below 8: a text scale of 0.4 would give 7.
    const QFont font = Widgets::KitFont::regular(std::max(8, int(std::lround(18 * textScale))));
    const QFontMetrics fm(font);
    // The chevron reaches a quarter of its size past the disc.
    const int small = int(std::lround(52 * scale));
    // Reserved on both sides, though the chevron sticks out on the right only, so that the disc
    // stays centred over the label.
    const int overhang = m_chevron ? small / 4 : 0;
    const int width = std::max(side + 2 * overhang, fm.horizontalAdvance(m_label) + 4);
    const int gap = int(std::lround(10 * scale));
    setFixedSize(width, side + gap + fm.height());
    m_disc = QRect((width - side) / 2, 0, side, side);
    if (auto* chevron = static_cast<Chevron*>(m_chevron.data())) {
        chevron->setSide(small, std::max(1, int(std::lround(5 * scale))));
        chevron->move(m_disc.right() + 1 - small * 3 / 4, m_disc.bottom() + 1 - small * 3 / 4);
    }
    if (auto* mic = static_cast<Widgets::MicLevelWidget*>(m_mic.data())) {
        const QSize size(int(std::lround(8 * scale)), int(std::lround(14 * scale)));
        mic->setDrawingSize(size);
        const int icon = int(std::lround(42 * scale));
        // At scale 1 the meter is 8 x 14 and starts 21 - 5 = 16 above the disc's centre, inside
        // the upper half of the 42 high icon.
        mic->place(QPoint(m_disc.center().x() - size.width() / 2, m_disc.center().y() - icon / 2 + icon / 8));
    }
    m_text->setFont(font);
    m_text->setGeometry(0, m_disc.bottom() + 1 + gap, width, fm.height());
}

// Members are destroyed before the QWidget base deletes the children, so left to Qt the level
// widget would outlive m_levels.
RoundCallButton::~RoundCallButton()
{
    // The level widget listens to the levels this button owns.
    delete m_mic.data();
}

void RoundCallButton::paintFace(QPainter& p) const
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(faded(m_active ? kDark : kFill, m_disabled));
    p.drawEllipse(QRectF(m_disc));
    const double icon = 42 * m_scale;
    const QRectF iconRect(m_disc.center().x() + 0.5 - icon / 2, m_disc.center().y() + 0.5 - icon / 2, icon, icon);
    Widgets::TintedIcon::paint(m_ctx, p, iconRect, m_icon, faded(m_active ? 0xFFFFFFFF : kDark, m_disabled));
}

void RoundCallButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The disc and its icon change only with the look: on a device of ratio 1 with no scale they
    // are drawn once per look and blitted (a grab at another ratio draws them as they are).
    const bool plain = p.device()->devicePixelRatioF() == 1.0 && p.deviceTransform().type() <= QTransform::TxTranslate;
    if (!plain) return paintFace(p);
    if (m_face.isNull()) {
        m_face = QPixmap(m_disc.size());
        m_face.fill(Qt::transparent);
        QPainter face(&m_face);
        // The pixmap covers the disc alone, while paintFace draws in button coordinates; the shift
        // brings the disc's corner to 0, 0.
        face.translate(-m_disc.topLeft());
        paintFace(face);
    }
    p.drawPixmap(m_disc.topLeft(), m_face);
}

void RoundCallButton::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton && !m_disabled;
    event->accept();
}

void RoundCallButton::mouseReleaseEvent(QMouseEvent* event)
{
    // The disabled flag is tested again because setLook may disable the button between press and
    // release. Releasing outside the button cancels the tap.
    const bool tap = m_pressed && !m_disabled && event->button() == Qt::LeftButton &&
                     rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (tap && m_action) m_action();
}

// Does not look at m_disabled, so a disabled button answers a right click as well.
void RoundCallButton::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
    if (m_replaceWith) {
        m_replaceWith(Widgets::OverlayLayer::toWindow(m_ctx, this, QPointF(event->pos())));
        return;
    }
    Widgets::TallikWarningDialog::show(m_ctx, kCannotReplaceText, kCannotReplace);
}

} // namespace Tallik::Calls
