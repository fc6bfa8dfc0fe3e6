#include "Tallik/VisualIvr/VisualIvrCallPanel.h"

#include "TKD/UiContext.h"
#include "Tallik/VisualIvr/IvrContext.h"
#include "Tallik/VisualIvr/VisualIvr.h"

#include <QEvent>
#include <QPalette>
#include <QWidget>

namespace Tallik::VisualIvr {

VisualIvrCallPanel::VisualIvrCallPanel(TKD::UiContext& ctx, QWidget* host)
    : m_ctx(ctx),
      m_host(host),
      m_poller(ctx, IvrContext::tokens(ctx), IvrContext::baseAddress(ctx),
               [this](const TKL::Ivr::IvrResponse& r) { onResponse(r); })
{
    if (host) host->installEventFilter(this);
}

VisualIvrCallPanel::~VisualIvrCallPanel()
{
    if (m_host) m_host->removeEventFilter(this);
    delete m_panel;
}

void VisualIvrCallPanel::setCall(const QString& ivrCallId, const QString& title)
{
    m_title = title;
    if (m_panel) m_panel->setTitle(title);
    m_poller.setCallId(ivrCallId);
    if (!m_poller.isPolling() && m_panel) m_panel->hide();
}

bool VisualIvrCallPanel::isShown() const
{
    return m_panel && !m_panel->isHidden();
}

void VisualIvrCallPanel::toggle()
{
    m_expanded = !m_expanded;
    if (m_panel) m_panel->setExpanded(m_expanded);
    place();
}

void VisualIvrCallPanel::onResponse(const TKL::Ivr::IvrResponse& response)
{
    if (!m_host) return;
    if (!response.isUISupported()) {
        if (m_panel) m_panel->hide();
        return;
    }
    if (!m_panel) {
        m_panel = new VisualIvr(
            m_ctx, response, m_title, m_expanded, [this] { toggle(); }, m_host->height(), m_host);
        m_panel->setAutoFillBackground(true);
        QPalette pal = m_panel->palette();
        pal.setColor(QPalette::Window, Qt::white);
        m_panel->setPalette(pal);
    } else {
        m_panel->setResponse(response);
    }
    place();
    m_panel->show();
    m_panel->raise();
}

void VisualIvrCallPanel::place()
{
    if (!m_panel || !m_host) return;
    const int full = m_host->height() * 2 / 3;
    const int h = m_expanded ? full : kCollapsedHeight;
    m_panel->setAvailableHeight(full);
    m_panel->setGeometry(0, m_host->height() - h, m_host->width(), h);
}

bool VisualIvrCallPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_host && event->type() == QEvent::Resize) place();
    return QObject::eventFilter(watched, event);
}

} // namespace Tallik::VisualIvr
