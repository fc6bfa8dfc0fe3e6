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
#include "Tallik/Calls/RecentsSearch.h"
#include "Tallik/Mw/Recent.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

namespace Tallik::Calls {

namespace {

struct PhoneTabState {
    explicit PhoneTabState(TKD::UiContext&) {}
    QString pendingDial;
    QString search;
    int mode = 1;
    QPointer<PhoneWidget> shown;
};

std::shared_ptr<TKD::Zaz::ZazPhoneHistory> historyOf(TKD::UiContext& ctx)
{
    TKD::Zaz::ZazClient* client = TKD::Zaz::ZazClient::single(ctx);
    const std::shared_ptr<TKD::Zaz::ZazPersona> persona = client ? client->selectedPersona() : nullptr;
    return persona ? persona->phoneHistory() : nullptr;
}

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
    m_search = new QLineEdit(left);
    m_search->setObjectName("recentsSearch");
    m_search->setPlaceholderText("Search");
    m_search->setText(ctx.single<PhoneTabState>().search);
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& t) {
        m_ctx.single<PhoneTabState>().search = t;
        rebuildRecents();
    });
    leftColumn->addWidget(m_search);
    auto* scroll = new QScrollArea(left);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* list = new QWidget(scroll);
    m_rows = new QVBoxLayout(list);
    m_rows->setContentsMargins(0, 8, 0, 0);
    m_rows->setSpacing(0);
    m_rows->setAlignment(Qt::AlignTop);
    scroll->setWidget(list);
    leftColumn->addWidget(scroll, 1);
    row->addWidget(left);

    auto* right = new QWidget(this);
    m_right = new QVBoxLayout(right);
    m_right->setContentsMargins(0, 0, 0, 0);
    row->addWidget(right, 1);

    if (TKD::TkdUserSession* session = TKD::TkdUserSession::current(ctx))
        m_listener = session->createListener([this](const TKD::TkdCallSessionPtr&) { rebuildHome(); });
    rebuildRecents();
    rebuildHome();
}

PhoneWidget::~PhoneWidget()
{
    if (TKD::TkdUserSession* session = TKD::TkdUserSession::current(m_ctx))
        if (m_listener) session->removeListener(m_listener);
}

int PhoneWidget::recentRows() const
{
    return m_rows->count() - 1;
}

void PhoneWidget::rebuildRecents()
{
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const PhoneTabState& state = m_ctx.single<PhoneTabState>();
    const RecentsQuery query = RecentsQuery::of(state.search, state.mode);
    if (const std::shared_ptr<TKD::Zaz::ZazPhoneHistory> history = historyOf(m_ctx)) {
        const uint32_t n = history->size();
        for (uint32_t i = 0; i < n; ++i) {
            const TKD::TkdRecentItem item = history->group(i);
            if (query.isFiltered() && !RecentsSearch::keeps(query, {item.name(), item.displayNumber(), item.flags()}))
                continue;
            const QString number = item.callNumber();
            QWidget* row = Mw::Recent::build2(m_ctx, item, [this, number] { tryDial(m_ctx, number); });
            row->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
            m_rows->addWidget(row);
            row->show();
        }
    }
    m_rows->addStretch(1);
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
