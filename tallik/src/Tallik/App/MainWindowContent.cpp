#include "Tallik/App/MainWindowContent.h"

#include "TKD/TkdUserSession.h"
#include "TKD/UiContext.h"
#include "Tallik/App/MWLeftPanel.h"
#include "Tallik/App/MainWindowView.h"
#include "Tallik/Login/LoginWidget.h"
#include "Tallik/Utils/RootViewController.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <optional>

namespace Tallik::App {

namespace {

struct Current {
    explicit Current(TKD::UiContext&) {}
    QPointer<MainWindowContent> content;
    std::optional<QString> lastBanner;
};

} // namespace

MainWindowContent::MainWindowContent(TKD::UiContext& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx)
{
    setObjectName("mainWindowContent");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ctx.single<Current>().content = this;
    m_pageListener = MWState::of(ctx).addListener([this] { refresh(); });
    m_stackListener = MainWindowView::instance(ctx).createListener([this] { refresh(); });
    refresh();
}

MainWindowContent::~MainWindowContent()
{
    if (MWState* state = m_ctx.findSingle<MWState>()) state->delListener(m_pageListener);
    if (MainWindowView* view = m_ctx.findSingle<MainWindowView>()) view->delListener(m_stackListener);
}

void MainWindowContent::showBanner(const QString& title)
{
    std::optional<QString>& last = m_ctx.single<Current>().lastBanner;
    if (last == title) return;
    last = title;
    m_ctx.main.eventTracking(m_ctx.tkd.tmpStr1("profile"), m_ctx.tkd.tmpStr2("error"), m_ctx.tkd.tmpStr3(title));
}

MainWindowContent* MainWindowContent::of(TKD::UiContext& ctx) { return ctx.single<Current>().content; }

void MainWindowContent::refresh()
{
    QWidget* next = nullptr;
    m_signedIn = TKD::TkdUserSession::current(m_ctx) != nullptr;
    if (!m_signedIn) {
        // No page stays active behind the sign-in screen.
        Utils::RootViewController::deactivateCurrent(m_ctx);
        next = new Login::LoginWidget(m_ctx);
    } else {
        showBanner(QString());
        next = new QWidget;
        next->setObjectName("signedIn");
        auto* row = new QHBoxLayout(next);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        row->addWidget(new MWLeftPanel(m_ctx));
        row->addWidget(MainWindowView::instance(m_ctx).createHomeContent(next), 1);
    }
    if (m_shown) {
        layout()->removeWidget(m_shown);
        m_shown->hide();
        m_shown->deleteLater();
    }
    m_shown = next;
    layout()->addWidget(next);
    // Shown and laid out now, not on a later turn: a refresh from a tap paints at once.
    if (isVisible()) next->show();
    layout()->activate();
}

} // namespace Tallik::App
