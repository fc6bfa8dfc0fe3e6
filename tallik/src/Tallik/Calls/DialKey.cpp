/*
 * Paints one dial pad key and turns mouse input into either a tap or a long press. A left press
 * starts a timer if there is a long-press handler; the release cancels it and taps, unless the
 * handler took the press or the pointer has left the key. A tap sends the digit to the active call
 * first and then tells onTap, so nothing is sent at press time.
 */
#include "Tallik/Calls/DialKey.h"

#include "TKD/UiContext.h"
#include "Tallik/Calls/DialRules.h"
#include "Tallik/Widgets/Text/KitFont.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>

namespace Tallik::Calls {

DialKey::DialKey(TKD::UiContext& ctx, QString digit, QString letters, bool compact, std::function<void(QString)> onTap,
                 std::function<bool(QString)> onLongPress, QWidget* parent)
    : QWidget(parent),
      m_ctx(ctx),
      m_digit(std::move(digit)),
      m_letters(std::move(letters)),
      m_compact(compact),
      m_onTap(std::move(onTap)),
      m_onLongPress(std::move(onLongPress))
{
    setObjectName("dialKey" + m_digit);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
}

DialKey::~DialKey()
{
    // The scheduled callback captures this, so it must not outlive the key.
    cancelHold();
}

void DialKey::setCompact(bool compact)
{
    if (compact == m_compact) return;
    m_compact = compact;
    // The size hint depends on the compact flag, so the layout has to ask for it again.
    updateGeometry();
    update();
}

QSize DialKey::sizeHint() const
{
    return m_compact ? QSize(60, 40) : QSize(100, 64);
}

void DialKey::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_hovered) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(kHover));
        p.drawRoundedRect(rect().adjusted(2, 2, -2, -2), 8, 8);
    }
    const int digitPx = m_compact ? 14 : 28;
    const int lettersPx = m_compact ? 6 : 12;
    // Every digit stands where the lettered ones do, keys without letters too: one line per row.
    const QRect digitRect(0, 0, width(), height() * 2 / 3);
    p.setFont(Widgets::KitFont::semibold(digitPx));
    p.setPen(QColor(0x1F, 0x23, 0x29));
    p.drawText(digitRect, Qt::AlignHCenter | Qt::AlignBottom, m_digit);
    if (!m_letters.isEmpty()) {
        p.setFont(Widgets::KitFont::regular(lettersPx));
        p.setPen(QColor::fromRgba(kLetters));
        // At 100 x 64 the digit has the top 42 px and the letters a box 22 px high from y 41,
        // since QRect::bottom() is one less than top plus height.
        p.drawText(QRect(0, digitRect.bottom(), width(), height() - digitRect.height()),
                   Qt::AlignHCenter | Qt::AlignTop, m_letters);
    }
}

void DialKey::enterEvent(QEnterEvent*)
{
    m_hovered = true;
    update();
}

void DialKey::leaveEvent(QEvent*)
{
    m_hovered = false;
    update();
}

void DialKey::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    m_pressed = true;
    m_longPressHandled = false;
    cancelHold();
    if (!m_onLongPress) return;
    m_hold = m_ctx.scheduler().after(kLongPressMs, [this] {
        // The timer has fired, so its id is dropped before the handler runs; 0 means no hold is
        // pending. A handler that returns false leaves the release to count as a tap.
        m_hold = 0;
        if (m_pressed && m_onLongPress(m_letters)) m_longPressHandled = true;
    });
}

void DialKey::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_pressed) return;
    m_pressed = false;
    cancelHold();
    // Qt sends the release to the pressed widget even after a drag outside it, so the position is
    // checked here.
    if (!rect().contains(event->position().toPoint()) || m_longPressHandled) return;
    tap();
}

void DialKey::tap()
{
    DialRules::sendToActiveCall(m_ctx, m_digit, true);
    if (m_onTap) m_onTap(m_digit);
}

void DialKey::cancelHold()
{
    if (m_hold) m_ctx.scheduler().cancel(m_hold);
    m_hold = 0;
}

} // namespace Tallik::Calls
