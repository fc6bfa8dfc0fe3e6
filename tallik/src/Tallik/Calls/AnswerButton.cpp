/*
 * Paints a single or double round button by hand and turns a left click into a callback. The
 * constructor fixes the size of the disc area, and the text's top margin, the minimum width and
 * the painting are worked out from it. A press only arms the button; the action runs on release,
 * if the pointer is still inside.
 */
#include "Tallik/Calls/AnswerButton.h"

#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Controls/TintedIcon.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace Tallik::Calls {

namespace {

constexpr int kSingle = 80;
constexpr int kDouble = 60;

} // namespace

AnswerButton::AnswerButton(TKD::UiContext& ctx, const QString& text, std::function<void()> onTap, Disc first,
                           std::optional<Disc> second, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_onTap(std::move(onTap)), m_first(std::move(first)), m_second(std::move(second))
{
    // 86 x 86 for a single disc: paintEvent sets the 80 px disc 3 px in from each side and 1 px
    // down, which leaves room for its shadow.
    m_area = m_second ? QSize(90, 83) : QSize(kSingle + 6, kSingle + 6);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, m_area.height() + 8, 0, 0);
    // A plain label, so that the window's probe reads the button's text.
    auto* label = new QLabel(text, this);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignHCenter);
    label->setFont(Widgets::KitFont::semibold(14));
    label->setStyleSheet("color: white; background: transparent;");
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(label);
    setMinimumWidth(std::max(m_area.width(), label->sizeHint().width()));
    setCursor(Qt::PointingHandCursor);
}

void AnswerButton::paintDisc(QPainter& p, QRectF r, const Disc& d, double icon)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 40));
    p.drawEllipse(r.translated(0, 2).adjusted(-1, -1, 1, 1));
    p.setBrush(QColor::fromRgba(d.fill));
    p.drawEllipse(r);
    const QRectF i(r.center().x() - icon / 2, r.center().y() - icon / 2, icon, icon);
    Widgets::TintedIcon::paint(m_ctx, p, i, d.icon, QColor::fromRgba(d.iconColor));
}

void AnswerButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double left = (width() - m_area.width()) / 2.0;
    if (!m_second) {
        paintDisc(p, QRectF(left + 3, 1, kSingle, kSingle), m_first, 36);
        return;
    }
    paintDisc(p, QRectF(left, 0, kDouble, kDouble), m_first, 27);
    // Painted after the first disc, so it lies on top: it starts 90 - 60 = 30 px to the right and
    // 83 - 60 - 2 = 21 px down.
    paintDisc(p, QRectF(left + m_area.width() - kDouble, m_area.height() - kDouble - 2, kDouble, kDouble), *m_second,
              27);
}

void AnswerButton::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void AnswerButton::mouseReleaseEvent(QMouseEvent* event)
{
    const bool tap = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    // Reset before the action, which comes last: nothing here touches the button after it.
    m_pressed = false;
    event->accept();
    if (tap && m_onTap) m_onTap();
}

} // namespace Tallik::Calls
