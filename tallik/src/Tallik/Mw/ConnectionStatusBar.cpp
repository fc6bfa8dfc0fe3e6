#include "Tallik/Mw/ConnectionStatusBar.h"

#include "TKD/TkdUserSession.h"
#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazClient.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Controls/Link.h"
#include "Tallik/Widgets/Text/WritingText.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace Tallik::Mw {

using namespace Widgets;

namespace {

QColor withOpacity(QRgb rgb, double opacity)
{
    QColor c = QColor::fromRgba(rgb);
    c.setAlphaF(opacity);
    return c;
}

constexpr QRgb kLostFill = KitColors::redFill;

} // namespace

ConnectionStatusBar::ConnectionStatusBar(TKD::UiContext& ctx, int32_t clientState, QWidget* parent)
    : QWidget(parent),
      m_ctx(ctx),
      m_clientState(clientState),
      m_height(ctx.scheduler(), kSlideMs, 1.0, [this] { place(); }),
      m_sweepTicker(ctx.scheduler(), [this](int64_t elapsed) {
          // Forwards in kSweepMs, backwards in as long again.
          const int64_t phase = elapsed % (2 * kSweepMs);
          m_sweep = phase <= kSweepMs ? double(phase) / kSweepMs : 2.0 - double(phase) / kSweepMs;
          judge();
          if (isVisible()) update();
      })
{
    setObjectName("connectionStatusBar");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    fixupAnimations();
    judge();
    build();
    place();
}

ConnectionStatusBar::~ConnectionStatusBar()
{
    m_ctx.scheduler().cancel(m_showTimer);
}

void ConnectionStatusBar::setClientState(int32_t clientState)
{
    m_clientState = clientState;
    fixupAnimations();
    judge();
    build();
}

void ConnectionStatusBar::fixupAnimations()
{
    TKD::TkdUserSession* session = TKD::TkdUserSession::current(m_ctx);
    if (m_clientState != TKD::Zaz::ZazClient::kStateReady && session && session->manualOnlineStatus() != -1) {
        if (!m_showTimer)
            m_showTimer = m_ctx.scheduler().after(kShowDelayMs, [this] {
                m_showTimer = 0;
                m_height.animateTo(1);
            });
        // A stalled attempt is judged by the sweep, not restarted here.
        if (m_shown == Shown::connecting && m_clientState == TKD::Zaz::ZazClient::kStateDisconnected) return;
        m_shown = Shown::connecting;
        startSweep();
        m_connectingSince = m_ctx.main.appTime();
        return;
    }
    m_height.animateTo(0);
    stopSweep();
    m_ctx.scheduler().cancel(m_showTimer);
    m_showTimer = 0;
    m_shown = Shown::connected;
}

void ConnectionStatusBar::judge()
{
    if (m_shown != Shown::connecting || m_clientState != TKD::Zaz::ZazClient::kStateDisconnected) return;
    if (m_ctx.main.appTime() - m_connectingSince <= uint64_t(kStallMs)) return;
    m_shown = Shown::lost;
    stopSweep();
    build();
}

void ConnectionStatusBar::startSweep()
{
    if (!m_sweepTicker.isActive()) m_sweepTicker.start();
}

void ConnectionStatusBar::stopSweep()
{
    m_sweepTicker.stop();
}

void ConnectionStatusBar::build()
{
    const QString text = m_shown == Shown::connected    ? QStringLiteral("Connected ")
                         : m_shown == Shown::connecting ? QStringLiteral("Connecting ")
                                                        : QStringLiteral("Connection lost, click here to reconnect");
    if (m_content && text == m_text) return;
    m_text = text;
    delete m_content;
    m_link = nullptr;
    m_content = new QWidget(this);
    auto* row = new QHBoxLayout(m_content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addStretch(1);
    switch (m_shown) {
    case Shown::connected:
        row->addWidget(KitLabel::make(text, KitFont::regular(16), QColor::fromRgba(KitColors::green)));
        break;
    case Shown::connecting: {
        row->addSpacing(48);
        row->addWidget(KitLabel::make(text, KitFont::regular(16), QColor::fromRgba(KitColors::darkText)));
        auto* dots = new WritingText(m_ctx, QString(), TextLook{16, QFont::Normal, KitColors::darkText});
        dots->setFixedWidth(48);
        row->addWidget(dots);
        break;
    }
    case Shown::lost:
        m_link = Link::span(
            [ctx = &m_ctx] {
                if (TKD::Zaz::ZazClient* client = TKD::Zaz::ZazClient::single(*ctx)) client->forceReconnect();
            },
            KitFont::regular(16), QColor::fromRgba(KitColors::red), text);
        m_link->setObjectName("reconnectLink");
        row->addWidget(m_link);
        break;
    }
    row->addStretch(1);
    layout()->addWidget(m_content);
    m_content->show();
    update();
}

QString ConnectionStatusBar::text() const
{
    return slide() > 0 ? m_text : QString();
}

void ConnectionStatusBar::place()
{
    // Only inside its parent: a shown widget without one would become a window of its own.
    const int h = int(std::lround(kHeight * m_height.value()));
    setFixedHeight(std::max(h, 0));
    setVisible(h > 0 && parentWidget());
}

void ConnectionStatusBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    switch (m_shown) {
    case Shown::connected: p.fillRect(rect(), withOpacity(KitColors::greenFill, 0.75)); break;
    case Shown::lost: p.fillRect(rect(), withOpacity(kLostFill, 0.75)); break;
    case Shown::connecting: {
        QEasingCurve easeInOut(QEasingCurve::BezierSpline);
        easeInOut.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
        // Stops at the very edges would replace the edge colours.
        const double at = std::clamp(easeInOut.valueForProgress(m_sweep), 0.0001, 0.9999);
        QLinearGradient g(0, 0, width(), 0);
        g.setColorAt(0, withOpacity(KitColors::lightAccent, 0.4));
        g.setColorAt(at, withOpacity(KitColors::accent, 0.5));
        g.setColorAt(1, withOpacity(KitColors::lightAccent, 0.4));
        p.fillRect(rect(), g);
        break;
    }
    }
}

} // namespace Tallik::Mw
