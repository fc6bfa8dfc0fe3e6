#include "Tallik/App/MainWindowContent.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazChatsList.h"
#include "TKD/Zaz/ZazPersona.h"
#include "Tallik/App/MWLeftPanel.h"
#include "Tallik/App/MainWindowView.h"
#include "Tallik/Login/LoginWidget.h"
#include "Tallik/Mw/AccountSuspended.h"
#include "Tallik/Mw/AccountWarning.h"
#include "Tallik/Mw/ConnectionStatusBar.h"
#include "Tallik/Mw/UpgradeRequired.h"
#include "Tallik/Utils/RootViewController.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace Tallik::App {

namespace {

struct Current {
    explicit Current(TKD::UiContext&) {}
    QPointer<MainWindowContent> content;
    std::optional<QString> lastBanner;
    std::optional<QString> fraudStatus;
};

} // namespace

MainWindowContent::MainWindowContent(TKD::UiContext& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx)
{
    setObjectName("mainWindowContent");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ctx.single<Current>().content = this;
    TKD::Zaz::ZazState::of(ctx).addListener(this);
    MWState::of(ctx).addListener(static_cast<MWStateListenerMixIn*>(this));
    m_stackListener = MainWindowView::instance(ctx).createListener([this] {
        m_pageChanged = true;
        m_stackChanged = true;
        _update();
    });
    qApp->installEventFilter(this);
    _update();
}

MainWindowContent::~MainWindowContent()
{
    qApp->removeEventFilter(this);
    listenToChats(nullptr);
    if (m_session && m_session == TKD::TkdUserSession::current(m_ctx)) m_session->delListener(this);
    if (m_client && m_client == TKD::Zaz::ZazClient::single(m_ctx)) m_client->delListener(this);
    if (MWState* state = m_ctx.findSingle<MWState>()) state->delListener(static_cast<MWStateListenerMixIn*>(this));
    if (MainWindowView* view = m_ctx.findSingle<MainWindowView>()) view->delListener(m_stackListener);
    if (auto* state = m_ctx.findSingle<TKD::Zaz::ZazState>()) state->delListener(this);
}

MainWindowContent* MainWindowContent::of(TKD::UiContext& ctx)
{
    return ctx.single<Current>().content;
}

void MainWindowContent::setFraudStatus(TKD::UiContext& ctx, const QString& status)
{
    ctx.single<Current>().fraudStatus = status;
    if (TKD::TkdUserSession* session = TKD::TkdUserSession::current(ctx)) session->setAccountStatus(status);
    if (MainWindowContent* content = of(ctx)) content->_update();
}

std::optional<QString> MainWindowContent::fraudStatus(TKD::UiContext& ctx)
{
    return ctx.single<Current>().fraudStatus;
}

std::optional<QString> MainWindowContent::lastBanner(TKD::UiContext& ctx)
{
    return ctx.single<Current>().lastBanner;
}

void MainWindowContent::onShowBanner(const QString& title)
{
    std::optional<QString>& last = m_ctx.single<Current>().lastBanner;
    if (last == title) return;
    last = title;
    m_ctx.main.eventTracking(m_ctx.tkd.tmpStr1("profile"), m_ctx.tkd.tmpStr2("error"), m_ctx.tkd.tmpStr3(title));
}

void MainWindowContent::followSession()
{
    TKD::TkdUserSession* session = TKD::TkdUserSession::current(m_ctx);
    if (session == m_session) return;
    if (m_session) m_session->delListener(this);
    m_session = session;
    if (m_session) m_session->addListener(this);
}

MainWindowContent::AreaFor MainWindowContent::areaForNow() const
{
    const auto& pages = MainWindowView::instance(m_ctx).pages();
    return {MWState::page(m_ctx), pages.empty() ? nullptr : pages.back().get(), pages.size()};
}

QWidget* MainWindowContent::buildSignedIn()
{
    auto* layout = new QWidget;
    layout->setObjectName("signedIn");
    auto* row = new QHBoxLayout(layout);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(new MWLeftPanel(m_ctx));
    m_pageArea = MainWindowView::instance(m_ctx).createHomeContent(layout);
    m_areaFor = areaForNow();
    row->addWidget(m_pageArea, 1);
    return layout;
}

void MainWindowContent::replacePageArea()
{
    auto* row = static_cast<QHBoxLayout*>(m_shown->layout());
    QWidget* next = MainWindowView::instance(m_ctx).createHomeContent(m_shown, m_pageArea);
    m_areaFor = areaForNow();
    // The call bars over the stack stayed; only the view inside them is new.
    if (next == m_pageArea) {
        row->activate();
        return;
    }
    // The old area may hold the control whose tap changed the page: it goes afterwards.
    if (m_pageArea) {
        row->removeWidget(m_pageArea);
        m_pageArea->hide();
        m_pageArea->deleteLater();
    }
    m_pageArea = next;
    row->addWidget(next, 1);
    if (m_shown->isVisible()) next->show();
    row->activate();
}

void MainWindowContent::_update()
{
    followSession();
    const QString flag = m_ctx.single<Current>().fraudStatus.value_or(QString());
    Kind kind = Kind::signedIn;
    if (!m_session) {
        kind = Kind::signIn;
    } else if (m_session->isBlocked()) {
        const QString& reason = m_session->blockReason();
        if (reason == "fraud") {
            kind = Kind::suspended;
            onShowBanner("Account suspended");
        } else if (reason == "upgrade_required") {
            kind = Kind::upgrade;
            onShowBanner("Upgrade required");
        } else {
            kind = Kind::blockedOther;
        }
    } else if (flag == "warning" || flag == "restricted") {
        kind = Kind::warning;
        onShowBanner("Account " + flag);
    } else {
        onShowBanner(QString());
        TKD::Zaz::ZazClient* client = TKD::Zaz::ZazClient::single(m_ctx);
        if (!m_client && client) {
            m_client = client;
            m_client->addListener(this);
        }
    }
    if (kind != Kind::signedIn) Utils::RootViewController::deactivateCurrent(m_ctx);

    // What is shown stays while its kind holds; after a page or page-stack change the signed-in
    // layout makes its page area again and keeps its left panel.
    const bool keep = m_shown && kind == m_kind && (kind != Kind::warning || flag == m_shownFlag);
    // A page notice that follows the page stack's pop finds the area made for it already.
    const bool areaShown = !m_stackChanged && m_pageArea && m_areaFor == areaForNow();
    const bool newPageArea = keep && kind == Kind::signedIn && m_pageChanged && !areaShown;
    // The same page at the same depth of the stack may bring what it shows up to date itself.
    const bool samePage = newPageArea && m_stackChanged && m_pageArea && MainWindowView::instance(m_ctx).refreshTop();
    m_pageChanged = false;
    m_stackChanged = false;
    if (newPageArea && !samePage) replacePageArea();
    QWidget* next = nullptr;
    if (!keep) {
        switch (kind) {
        case Kind::signIn: next = new Login::LoginWidget(m_ctx); break;
        case Kind::suspended: next = Mw::AccountSuspended::create(m_ctx); break;
        case Kind::upgrade: next = new Mw::UpgradeRequired(m_ctx); break;
        case Kind::warning:
            // Acknowledged here only: the session keeps the flag for the chat screens.
            next = Mw::AccountWarning::create(m_ctx, flag, [ctx = &m_ctx] {
                ctx->single<Current>().fraudStatus = QString();
                if (MainWindowContent* content = of(*ctx)) content->_update();
            });
            break;
        case Kind::signedIn: next = buildSignedIn(); break;
        case Kind::none:
        case Kind::blockedOther:
            next = new QWidget;
            next->setObjectName("emptyWindow");
            break;
        }
    }
    // The bar keeps its state over refreshes while the signed-in layout is shown, over its top
    // edge across the whole width (not in the layout: the layout stays where it is under it).
    if (kind == Kind::signedIn && m_client) {
        if (!m_bar) {
            m_bar = new Mw::ConnectionStatusBar(m_ctx, m_client->state(), this);
            m_bar->move(0, 0);
            m_bar->resize(width(), m_bar->height());
        } else {
            m_bar->setClientState(m_client->state());
        }
    } else {
        delete m_bar;
    }

    m_kind = kind;
    m_shownFlag = flag;
    if (!next) return;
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
    if (m_bar) m_bar->raise();
}

void MainWindowContent::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_bar) m_bar->resize(width(), m_bar->height());
}

bool MainWindowContent::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::HoverMove:
    case QEvent::Wheel:
        if (auto* w = qobject_cast<QWidget*>(watched); w && (w == this || isAncestorOf(w)))
            if (TKD::TkdUserSession* session = TKD::TkdUserSession::current(m_ctx)) session->onUserActivity();
        break;
    default: break;
    }
    return QWidget::eventFilter(watched, event);
}

void MainWindowContent::onCurrentPageChanged()
{
    m_pageChanged = true;
    _update();
}

void MainWindowContent::onBlocked()
{
    _update();
}

void MainWindowContent::onConnectionStateChanged()
{
    _update();
}

void MainWindowContent::onActiveCallChanged()
{
    TKD::TkdUserSession* session = TKD::TkdUserSession::current(m_ctx);
    if (!session || !session->activeCall()) {
        if (std::optional<MWPage> prev = MWState::prevPage(m_ctx)) MWState::setPage(m_ctx, *prev);
        return;
    }
    MWState::setPage(m_ctx, MWPage::phone, true);
}

void MainWindowContent::onSelectedOtherChat()
{
    if (TKD::Zaz::ZazState::of(m_ctx).selectedChat()) MWState::setPage(m_ctx, MWPage::chat);
}

void MainWindowContent::onPersonaChanged(const TKD::PersonaPtr&, const TKD::PersonaPtr& current)
{
    // Assistant messages follow the selected persona; group invitations come with the groups
    // screens.
    listenToChats(current ? current->chatsList() : nullptr);
}

void MainWindowContent::listenToChats(const std::shared_ptr<TKD::Zaz::ZazChatsList>& list)
{
    if (std::shared_ptr<TKD::Zaz::ZazChatsList> old = m_chats.lock()) old->delListener(this);
    m_chats = list;
    if (list) list->addListener(this);
}

} // namespace Tallik::App
