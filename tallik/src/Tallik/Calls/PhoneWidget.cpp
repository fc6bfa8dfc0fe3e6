#include "Tallik/Calls/PhoneWidget.h"

#include "TKD/TkdUserSession.h"
#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazPersona.h"
#include "TKD/Zaz/ZazPhoneHistory.h"
#include "Tallik/App/MWState.h"
#include "Tallik/Calls/CallWidget.h"
#include "Tallik/Calls/DialerWidget.h"
#include "Tallik/Calls/HoldCallBar.h"
#include "Tallik/Calls/RecentsList.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace Tallik::Calls {

namespace {

struct PhoneTabState {
    explicit PhoneTabState(TKD::UiContext&) {}
    QString pendingDial;
    QPointer<PhoneWidget> shown;
};

} // namespace

QString& PhoneWidget::pendingDial(TKD::UiContext& ctx)
{
    return ctx.single<PhoneTabState>().pendingDial;
}

void PhoneWidget::tryDial(TKD::UiContext& ctx, const QString& number)
{
    pendingDial(ctx) = number;
    App::MWState::setPage(ctx, App::MWPage::phone);
    if (PhoneWidget* tab = ctx.single<PhoneTabState>().shown) tab->rebuildHome();
}

PhoneWidget::PhoneWidget(TKD::UiContext& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx)
{
    setObjectName("page.phone");
    ctx.single<PhoneTabState>().shown = this;
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    auto* left = new QWidget(this);
    left->setObjectName("phoneLeft");
    left->setFixedWidth(kLeftWidth);
    auto* leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(16, 30, 16, 30);
    m_recents = new RecentsList(ctx, left);
    leftColumn->addWidget(m_recents, 1);
    row->addWidget(left);

    auto* right = new QWidget(this);
    m_right = new QVBoxLayout(right);
    m_right->setContentsMargins(0, 0, 0, 0);
    row->addWidget(right, 1);

    if (TKD::TkdUserSession* session = TKD::TkdUserSession::current(ctx)) {
        m_listener = session->createListener([this](const TKD::TkdCallSessionPtr&) { rebuildHome(); });
        session->addListener(this);
    }
    rebuildHome();
}

PhoneWidget::~PhoneWidget()
{
    if (TKD::TkdUserSession* session = TKD::TkdUserSession::current(m_ctx)) {
        if (m_listener) session->removeListener(m_listener);
        session->delListener(this);
    }
}

QLineEdit* PhoneWidget::search() const
{
    return m_recents->search();
}

int PhoneWidget::recentRows() const
{
    return m_recents->recentRows();
}

void PhoneWidget::rebuildRecents()
{
    m_recents->rebuild();
}

void PhoneWidget::rebuildHome()
{
    // The old page may be the one whose button led here: it goes once the press is over.
    if (m_home) {
        m_home->hide();
        m_home->deleteLater();
        m_home = nullptr;
    }
    TKD::TkdUserSession* session = TKD::TkdUserSession::current(m_ctx);
    if (session && session->activeCall()) {
        // The number waits for the next dial field.
        m_home = new CallWidget(m_ctx, this);
    } else {
        QString& pending = pendingDial(m_ctx);
        m_home = new DialerWidget(m_ctx, pending, this);
        pending.clear();
    }
    m_right->addWidget(m_home);
    m_home->show();
    rebuildHold();
}

void PhoneWidget::rebuildHold()
{
    TKD::TkdUserSession* session = TKD::TkdUserSession::current(m_ctx);
    if (m_hold) {
        m_hold->hide();
        m_hold->deleteLater();
        m_hold = nullptr;
    }
    const auto held = session ? std::dynamic_pointer_cast<TKD::TkdCallSessionImpl>(session->holdCall()) : nullptr;
    if (held) {
        m_hold = new HoldCallBar(m_ctx, held, this);
        m_right->addWidget(m_hold);
        m_hold->show();
    }
}

} // namespace Tallik::Calls
