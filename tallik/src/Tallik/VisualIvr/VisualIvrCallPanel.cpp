/*
 * Hangs a sliding sheet over a host widget and keeps it in step with the polled answers. An answer
 * the sheet can show creates it on first need or updates it; any other hides it but keeps the
 * object for the next show. place() does the laying out for slide ticks, host resizes, toggles and
 * answers, working from m_expanded and the slide's value. The control row is a separate child of
 * the host, rebuilt when the sheet appears and kept above it in the stacking order.
 */
#include "Tallik/VisualIvr/VisualIvrCallPanel.h"

#include "TKD/UiContext.h"
#include "Tallik/Widgets/Layout/CallScale.h"
#include "Tallik/VisualIvr/IvrContext.h"
#include "Tallik/VisualIvr/VisualIvr.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace Tallik::VisualIvr {

VisualIvrCallPanel::VisualIvrCallPanel(TKD::UiContext& ctx, QWidget* host)
    : m_ctx(ctx),
      m_host(host),
      m_poller(ctx, IvrContext::tokens(ctx), IvrContext::baseAddress(ctx),
               [this](const TKL::Ivr::IvrResponse& r) { onResponse(r); }),
      m_slide(ctx.scheduler(), kSlideMs, 1.0, [this] { place(); })
{
    if (host) host->installEventFilter(this);
}

VisualIvrCallPanel::~VisualIvrCallPanel()
{
    // Both guarded pointers read null if the host went first and took its children along; the
    // deletes then do nothing.
    if (m_host) m_host->removeEventFilter(this);
    delete m_controls;
    delete m_panel;
}

void VisualIvrCallPanel::setCall(const QString& ivrCallId, const QString& title)
{
    // The title goes first, so a sheet created by an answer for this call already carries it.
    setTitle(title);
    // An id that goes back to 0 only stops the polling: the last answer stays shown.
    m_poller.setCallId(ivrCallId);
}

void VisualIvrCallPanel::setTitle(const QString& title)
{
    if (title == m_title) return;
    m_title = title;
    if (m_panel) m_panel->setTitle(title);
}

void VisualIvrCallPanel::setControls(std::function<QWidget*()> build)
{
    m_buildControls = std::move(build);
    rebuildControls();
    // The host's new widgets went over the sheet.
    place();
}

bool VisualIvrCallPanel::isShown() const
{
    // isHidden() tells of the sheet's own state, so it still counts as shown while the host itself
    // is not on screen.
    return m_panel && !m_panel->isHidden();
}

void VisualIvrCallPanel::toggle()
{
    m_expanded = !m_expanded;
    if (m_panel) m_panel->setExpanded(m_expanded);
    m_slide.animateTo(m_expanded ? 0.0 : 1.0);
    // The control row follows m_expanded and not the slide's value, so it comes or goes at once
    // and does not wait for the slide's end.
    place();
    changed();
}

double VisualIvrCallPanel::heightScale() const
{
    return m_host ? Widgets::CallScale::of(m_host->width(), m_host->height()).height : 1.0;
}

// For a host of 800 × 700 at scale 1 the sheet is 600 wide at x 100; its top is 16 expanded, 600
// collapsed and 308 halfway. It keeps the host's full height, so its lower part hangs past the
// host's bottom edge.
QRect VisualIvrCallPanel::sheetRect(double collapsed) const
{
    if (!m_host) return {};
    const int w = std::min(kMaxWidth, m_host->width());
    const int h = m_host->height();
    const double hs = heightScale();
    const double expandedTop = kExpandedTop * hs;
    const double collapsedTop = h - kCollapsedVisible * hs;
    const int top = int(std::lround(expandedTop + (collapsedTop - expandedTop) * collapsed));
    return QRect((m_host->width() - w) / 2, top, w, h);
}

void VisualIvrCallPanel::onResponse(const TKL::Ivr::IvrResponse& response)
{
    if (!m_host) return;
    // Read before anything is shown or hidden, so that changed() reports a real switch and not
    // every poll answer.
    const bool wasShown = isShown();
    if (!response.isUISupported()) {
        if (m_panel) m_panel->hide();
        // With the sheet hidden, this call is what hides the control row.
        place();
        if (wasShown) changed();
        return;
    }
    const int limit = int(m_host->height() - kHeightReserve * heightScale());
    if (!m_panel) {
        m_panel = new VisualIvr(
            m_ctx, response, m_title, m_expanded, [this] { toggle(); }, limit, m_host);
        // A white sheet with rounded top corners (painted under its content) and a shadow.
        m_panel->setAutoFillBackground(false);
        QPalette pal = m_panel->palette();
        pal.setColor(QPalette::Window, Qt::white);
        m_panel->setPalette(pal);
        m_panel->installEventFilter(this);
        auto* shadow = new QGraphicsDropShadowEffect(m_panel);
        shadow->setBlurRadius(24);
        shadow->setOffset(0, -2);
        shadow->setColor(QColor(0, 0, 0, 60));
        m_panel->setGraphicsEffect(shadow);
        // Sets the slide to match m_expanded, which toggle() may have changed before there was a
        // sheet.
        m_slide.setValue(m_expanded ? 0.0 : 1.0);
    } else {
        m_panel->setResponse(response);
    }
    m_panel->show();
    m_panel->raise();
    place();
    if (!wasShown) {
        rebuildControls();
        changed();
    }
}

void VisualIvrCallPanel::rebuildControls()
{
    // A button of the old row may be the one that asked: it goes once its press is over.
    if (m_controls) {
        m_controls->hide();
        m_controls->deleteLater();
        m_controls = nullptr;
    }
    if (!m_host || !isShown() || !m_buildControls) return;
    m_controls = m_buildControls();
    if (!m_controls) return;
    // setParent() leaves the row hidden; place() shows it if the sheet is expanded.
    m_controls->setParent(m_host);
    m_controls->adjustSize();
    place();
}

void VisualIvrCallPanel::place()
{
    if (!m_panel || !m_host) return;
    const QRect sheet = sheetRect(m_slide.value());
    m_panel->setAvailableHeight(int(m_host->height() - kHeightReserve * heightScale()));
    m_panel->setGeometry(sheet);
    // The sheet is raised before the row; the other way round it would cover the controls.
    m_panel->raise();
    if (m_controls) {
        const bool show = isShown() && m_expanded;
        if (show) {
            const QSize size = m_controls->sizeHint().expandedTo(m_controls->minimumSizeHint());
            m_controls->setGeometry(sheet.left() + (sheet.width() - size.width()) / 2,
                                    sheet.bottom() + 1 - kControlsGap - size.height(), size.width(), size.height());
            m_controls->show();
            m_controls->raise();
        } else {
            m_controls->hide();
        }
    }
}

// The path runs clockwise from the bottom left: 180° swept by -90° rounds the top left corner, 90°
// swept by -90° the top right. The painter ends with this function, before the sheet paints
// itself.
void VisualIvrCallPanel::paintSheet()
{
    const QRectF r = m_panel->rect();
    const double k = kCornerRadius;
    QPainterPath path;
    path.moveTo(r.left(), r.bottom() + 1);
    path.lineTo(r.left(), r.top() + k);
    path.arcTo(QRectF(r.left(), r.top(), 2 * k, 2 * k), 180, -90);
    path.lineTo(r.right() + 1 - k, r.top());
    path.arcTo(QRectF(r.right() + 1 - 2 * k, r.top(), 2 * k, 2 * k), 90, -90);
    path.lineTo(r.right() + 1, r.bottom() + 1);
    path.closeSubpath();
    QPainter p(m_panel);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(path, Qt::white);
}

void VisualIvrCallPanel::changed()
{
    if (m_onChanged) m_onChanged();
}

bool VisualIvrCallPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_host && event->type() == QEvent::Resize) place();
    // The filter runs ahead of the sheet's own paint handling, and the event is passed on, so the
    // content lands on top of the white shape.
    if (m_panel && watched == m_panel && event->type() == QEvent::Paint) paintSheet();
    return QObject::eventFilter(watched, event);
}

} // namespace Tallik::VisualIvr
