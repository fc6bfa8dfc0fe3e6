/*
 * Polls an uploader on a scheduler timer and shows its progress in one of two states. While
 * m_progress is empty a child Spinner covers the widget and paintEvent() draws nothing; the first
 * non-zero reading deletes the child, and from then on the widget paints ring and percentage
 * itself. There is no way back to the spinner.
 */
#include "Tallik/Widgets/Progress/UploadProgressIndicator.h"

#include "TKD/Rest/TkdRESTFileUploader.h"
#include "TKD/UiContext.h"
#include "Tallik/Widgets/Progress/CircularProgressPainter.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Progress/Spinner.h"

#include <QPainter>

#include <cmath>

namespace Tallik::Widgets {

UploadProgressIndicator::UploadProgressIndicator(TKD::UiContext& ctx,
                                                 std::shared_ptr<TKD::Rest::TkdRESTFileUploader> uploader,
                                                 QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_uploader(std::move(uploader))
{
    setObjectName("uploadProgress");
    setFixedSize(kSize, kSize);
    m_spinner = new Spinner(ctx, kSize, kStroke, QColor::fromRgba(KitColors::accent), this);
    m_timer = ctx.scheduler().every(kPollMs, [this] { poll(); });
}

UploadProgressIndicator::~UploadProgressIndicator()
{
    // The poll callback captures this, so the timer may not outlive the widget.
    m_ctx.scheduler().cancel(m_timer);
}

void UploadProgressIndicator::poll()
{
    if (!m_uploader) return;
    const double value = m_uploader->progress();
    // Nothing sent yet: the ring keeps spinning.
    if (value == 0 || value == m_progress) return;
    m_progress = value;
    if (m_spinner) {
        delete m_spinner;
        m_spinner = nullptr;
    }
    update();
}

QString UploadProgressIndicator::percentText(double fraction)
{
    // Rounds to the nearest whole number, so 0.004 reads "0%" and 0.996 already reads "100%".
    return QString::number(std::lround(fraction * 100)) + '%';
}

QString UploadProgressIndicator::percentText() const
{
    return m_progress ? percentText(*m_progress) : QString();
}

void UploadProgressIndicator::paintEvent(QPaintEvent*)
{
    if (!m_progress) return;
    QPainter p(this);
    // Built without at(), so rotation stays 0 and the arc grows clockwise from twelve o'clock
    // without turning.
    CircularProgressPainter ring;
    ring.valueColor = QColor::fromRgba(KitColors::accent);
    ring.value = *m_progress;
    ring.strokeWidth = kStroke;
    // Dividing by 2.0 keeps the inset at 3.5; integer division would give 3 and let the stroke
    // cross the edge.
    const qreal inset = kStroke / 2.0;
    ring.paint(p, QRectF(rect()).adjusted(inset, inset, -inset, -inset));
    p.setFont(KitFont::semibold(24));
    p.setPen(QColor::fromRgba(KitColors::darkText));
    p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, percentText());
}

} // namespace Tallik::Widgets
