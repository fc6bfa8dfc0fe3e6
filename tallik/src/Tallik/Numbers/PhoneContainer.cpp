/*
 * Builds a card whose rows sit either directly in its column or, under a title, inside a clip that
 * shows a growing or shrinking top part of them. A tap flips the shared fold and starts its
 * animation; each frame goes through the fold to the card registered as shown, which sets the
 * clip's height and the chevron's angle from the same open value. Because the fold outlives a
 * card, a replacement card must register itself before it draws, and can then take over in
 * mid-travel.
 */
#include "Tallik/Numbers/PhoneContainer.h"

#include "TKD/UiContext.h"
#include "Tallik/Numbers/PhoneNumberWidget.h"
#include "Tallik/Style/AssetStore.h"
#include "Tallik/Widgets/Controls/TapBox.h"
#include "Tallik/Widgets/Text/ElidedLabel.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Theme/KitAnimation.h"
#include "Tallik/Widgets/Theme/KitColors.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace Tallik::Numbers {

using namespace Widgets;
using TKD::Zaz::ZazPNMNumber;

namespace {

// A picture turned by a number of turns about its centre.
class TurningIcon : public QWidget {
public:
    explicit TurningIcon(QPixmap picture) : m_picture(std::move(picture))
    {
        // The widget takes the picture's logical size: 28 by 28 pixels at a device pixel ratio of
        // 2 make it 14 by 14.
        setFixedSize(m_picture.size() / m_picture.devicePixelRatio());
    }
    void setTurns(double turns)
    {
        m_turns = turns;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // The origin moves to the centre before the rotation, and the picture is drawn half its
        // size back from there; in another order it would swing round the corner.
        p.translate(width() / 2.0, height() / 2.0);
        p.rotate(m_turns * 360);
        p.drawPixmap(QPointF(-width() / 2.0, -height() / 2.0), m_picture);
    }

private:
    QPixmap m_picture;
    double m_turns = 0;
};

// Shows the top part of its content: open (0..1) of the content's height.
class ClipBox : public QWidget {
public:
    QWidget* content = nullptr;
    void setOpen(double open)
    {
        m_open = open;
        // The layout has to ask for the new size hint, while place() acts at once because the
        // content's visibility may change even when no resize follows.
        updateGeometry();
        place();
    }
    QSize sizeHint() const override
    {
        const QSize full = content ? content->sizeHint() : QSize();
        // Rounded to the nearest pixel: content 101 high at 0.5 open gives 51.
        return {full.width(), int(full.height() * m_open + 0.5)};
    }
    // The minimum height equals the hint, so a tight layout cannot squeeze the rows below their
    // open part.
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

protected:
    void resizeEvent(QResizeEvent*) override { place(); }

private:
    void place()
    {
        if (!content) return;
        // The content keeps its full height whatever the clip's own height, so the clip's lower
        // edge cuts it instead of the rows being squashed. Content without a height for its width
        // falls back to its size hint.
        content->setGeometry(0, 0, width(),
                             content->heightForWidth(width()) > 0 ? content->heightForWidth(width())
                                                                  : content->sizeHint().height());
        // Fully shut content is hidden, which also keeps it out of the keyboard focus order.
        content->setVisible(m_open > 0);
    }
    double m_open = 0;
};

} // namespace

PhoneContainer::Fold::Fold(bool folded) : collapsed(folded) {}

PhoneContainer::Fold::~Fold() = default;

PhoneContainer::PhoneContainer(TKD::UiContext& ctx, Options options, QWidget* parent)
    : PanelCard(new QWidget, false, {}, parent),
      m_ctx(ctx),
      m_options(std::move(options)),
      m_fold(m_options.fold ? m_options.fold : std::make_shared<Fold>(!m_options.title.isEmpty()))
{
    setObjectName(m_options.name);
    const QString name = m_options.name;
    auto* col = new QVBoxLayout(child());
    // No bottom margin: every row is followed by kRowGap (inside the fold on a titled card), and a
    // folded card ends kRowGap under its header.
    col->setContentsMargins(16, 12, 16, 0);
    col->setSpacing(kRowGap);
    QVBoxLayout* rowsColumn = col;
    if (!m_options.title.isEmpty()) {
        auto* head = new QWidget;
        auto* hl = new QHBoxLayout(head);
        hl->setContentsMargins(0, 0, 0, 0);
        // One line that ends in an ellipsis when the card is narrower than the title.
        auto* title = new ElidedLabel(m_options.title, KitFont::semibold(15), QColor::fromRgba(KitColors::darkText));
        title->setObjectName(name + "Title");
        hl->addWidget(title, 1);
        auto* chevron = new TurningIcon(Style::AssetStore::of(ctx).pixmap("assets/img/chevron-down.svg", {14, 14}));
        chevron->setObjectName(name + "Chevron");
        m_chevron = chevron;
        hl->addWidget(chevron);
        QPointer<PhoneContainer> self(this);
        auto* tap = new TapBox(head, [self] {
            if (self) self->toggle();
        });
        tap->setObjectName(name + "Header");
        col->addWidget(tap);
        // The rows fold into a clip from the bottom, their top staying in place.
        auto* clip = new ClipBox;
        clip->setObjectName(name + "Clip");
        auto* rows = new QWidget(clip);
        rowsColumn = new QVBoxLayout(rows);
        rowsColumn->setContentsMargins(0, 0, 0, kRowGap);
        rowsColumn->setSpacing(kRowGap);
        clip->content = rows;
        m_clip = clip;
        col->addWidget(clip);
    }
    m_rowsColumn = rowsColumn;
    // The rows stand first in their column (a titled card's is the fold's).
    setNumbers(m_options.numbers);
    if (m_clip) {
        // Registering comes first, so that an animation still running in a handed-over fold moves
        // this card from its next frame on.
        m_fold->shown = this;
        applyExpand();
    } else {
        col->addSpacing(kRowGap);
    }
}

QWidget* PhoneContainer::buildPhoneNumber(const ZazPNMNumber& n)
{
    // A light-green pill; beside a second line it sits 16 above the row's bottom.
    auto* badge =
        KitLabel::make(m_options.actionText.toUpper(), KitFont::semibold(11), QColor::fromRgba(KitColors::green));
    badge->setObjectName("pnmBadge");
    badge->setContentsMargins(8, 2, 8, 2);
    badge->setFixedHeight(kBadgeHeight);
    badge->setWordWrap(false);
    badge->setStyleSheet(QString("#pnmBadge { background: %1; border-radius: %2px; }")
                             .arg(QColor::fromRgba(KitColors::greenFill).name(QColor::HexArgb))
                             .arg(kBadgeHeight / 2));
    const Action action = m_options.action;
    // The tap holds its own copies of the action and the number, so it does not depend on the list
    // that setNumbers replaces.
    auto* tap = new TapBox(badge, [action, n] {
        if (action) action(n);
    });
    tap->setObjectName("pnmAction." + n.number);
    auto* trailing = new QWidget;
    auto* tl = new QVBoxLayout(trailing);
    // The condition groups as (name or assignment) before the choice, so either one lifts the
    // badge by 16.
    tl->setContentsMargins(0, 0, 0, !n.name.isEmpty() || m_options.showAssignment ? kBadgeLift : 0);
    tl->addWidget(tap, 0, Qt::AlignVCenter);
    return PhoneNumberWidget::build(m_ctx, n, trailing, m_options.showAssignment);
}

void PhoneContainer::setNumbers(std::vector<ZazPNMNumber> numbers)
{
    if (!m_rowsColumn) return;
    std::vector<Widgets::KeptRows<ZazPNMNumber>::Wanted> wanted;
    // Each row maker copies its number, since the list itself is moved into the options below.
    for (const ZazPNMNumber& n : numbers) wanted.push_back({n, [this, n] { return buildPhoneNumber(n); }});
    m_rows.place(m_rowsColumn, std::move(wanted));
    m_options.numbers = std::move(numbers);
    if (m_clip) {
        // Other rows can change the content's height, so the clip is measured and placed again at
        // its present openness, even in mid-travel.
        m_clip->updateGeometry();
        applyExpand();
    }
}

double PhoneContainer::open() const
{
    if (!m_clip) return 1;
    // Until the first tap there is no animation, and the collapsed flag alone decides.
    if (!m_fold->expand) return m_fold->collapsed ? 0 : 1;
    // Built once and shared by the cards; the segment runs from (0, 0) to (1, 1), so both ends of
    // the travel are exact.
    static const QEasingCurve curve = [] {
        QEasingCurve c(QEasingCurve::BezierSpline);
        c.addCubicBezierSegment(QPointF(0.4, 0), QPointF(0.2, 1), QPointF(1, 1));
        return c;
    }();
    return curve.valueForProgress(m_fold->expand->value());
}

void PhoneContainer::toggle()
{
    if (!m_clip) return;
    Fold& fold = *m_fold;
    if (!fold.expand) {
        // The frames drive whichever card shows the fold by then.
        std::weak_ptr<Fold> weak = m_fold;
        // The fold owns this animation, so a strong pointer in the callback would make a cycle and
        // keep the fold alive for good.
        fold.expand = std::make_unique<KitAnimation>(m_ctx.scheduler(), kExpandMs, 1.0, [weak] {
            if (auto f = weak.lock(); f && f->shown) f->shown->applyExpand();
        });
        // The animation starts from the state before the flip below; set afterwards, it would
        // already stand at its target and the first tap would jump.
        fold.expand->setValue(fold.collapsed ? 0 : 1);
    }
    fold.collapsed = !fold.collapsed;
    // Opening adds half a turn and shutting takes it back, so a new folded card's chevron goes 0,
    // 0.5, 0 and never winds up.
    fold.turns += fold.collapsed ? -0.5 : 0.5;
    fold.shown = this;
    fold.expand->animateTo(fold.collapsed ? 0 : 1);
    applyExpand();
}

void PhoneContainer::applyExpand()
{
    const double openNow = open();
    if (auto* clip = static_cast<ClipBox*>(m_clip.data())) clip->setOpen(openNow);
    // The chevron turns with the card: from the turns before the tap to the turns now.
    if (auto* chevron = static_cast<TurningIcon*>(m_chevron.data())) {
        const Fold& fold = *m_fold;
        // Undoes the last tap's half turn to find where the travel began. Opening from 0 to 0.5
        // turns at 0.25 open gives 0.125; shutting from 0.5 to 0 at 0.25 open has progress 0.75
        // and gives 0.125 too. As the angle depends on openness alone, a tap in mid-travel does
        // not make the chevron jump.
        const double from = fold.turns + (fold.collapsed ? 0.5 : -0.5);
        const double progress = fold.collapsed ? 1 - openNow : openNow;
        chevron->setTurns(fold.expand ? from + (fold.turns - from) * progress : fold.turns);
    }
}

} // namespace Tallik::Numbers
