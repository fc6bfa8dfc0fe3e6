#include "Tallik/Conf/SidePanelWidget.h"

#include "Tallik/Widgets/Text/FadeText.h"
#include "Tallik/Widgets/Text/TextLook.h"

#include "TKD/UiContext.h"
#include "Tallik/Conf/ConfViews.h"
#include "Tallik/Utils/ViewController.h"
#include "Tallik/Widgets/Controls/Button.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <vector>

namespace Tallik::Conf {

namespace {

// The page of a view whose factory is not set.
class PlaceholderPage : public Utils::ViewPage {
public:
    explicit PlaceholderPage(QString title) : m_title(std::move(title)) {}
    QWidget* createWidget(Utils::ViewController&, QWidget* parent) override
    {
        auto* w = new QWidget(parent);
        w->setObjectName("confPagePlaceholder");
        return w;
    }
    QString title() const override { return m_title; }

private:
    QString m_title;
};

// A dropped page stack, kept until the event loop's next turn (or the panel's end): a page's own
// call may have led to the drop, and neither the page nor its controller may go under it.
class RetiredStack : public QObject {
public:
    RetiredStack(std::unique_ptr<Utils::ViewController> view, QObject* parent)
        : QObject(parent), m_pages(view->pages()), m_view(std::move(view))
    {
        m_view->dispose();
        deleteLater();
    }

private:
    std::vector<std::shared_ptr<Utils::ViewPage>> m_pages;
    std::unique_ptr<Utils::ViewController> m_view;
};

} // namespace

SidePanelWidget::SidePanelWidget(TKD::UiContext& ctx, ConfState& state, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_state(state)
{
    setObjectName("confSidePanel");
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet("#confSidePanel { background: white; }");
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 16);
    buildTitle();
    m_state.addListener(this);
    rebuild();
}

void SidePanelWidget::buildTitle()
{
    auto* title = new QWidget(this);
    auto* tl = new QHBoxLayout(title);
    tl->setContentsMargins(16, 16, 16, 8);
    // The back button and its gap, shown while the stack holds more than one page.
    m_backBox = new QWidget;
    auto* bl = new QHBoxLayout(m_backBox);
    bl->setContentsMargins(0, 0, 12, 0);
    m_back = Widgets::Button::roundBack(m_ctx, [this] {
        if (m_view) m_view->popPage();
    });
    m_back->setObjectName("confSidePanelBack");
    bl->addWidget(m_back);
    tl->addWidget(m_backBox);
    // One line that fades at its end when the panel is too narrow for it.
    m_title = new Widgets::FadeText(QString(), Widgets::TextLook{24, QFont::DemiBold, 0xFF172B4D});
    m_title->setObjectName("confSidePanelTitle");
    tl->addWidget(m_title, 1);
    ConfState* state = &m_state;
    QAbstractButton* close = Widgets::Button::roundClose(m_ctx, [state] { state->showAttendee(false); });
    close->setObjectName("confSidePanelClose");
    tl->addWidget(close);
    layout()->addWidget(title);
}

SidePanelWidget::~SidePanelWidget()
{
    m_state.delListener(this);
    disposeView();
}

int SidePanelWidget::kindOf(const Utils::ViewPage* page) const
{
    if (!page) return ConfState::kNoPage;
    const ConfViews& views = ConfViews::of(m_ctx);
    if (const auto byClass = views.pageKinds.find(page->className()); byClass != views.pageKinds.end())
        return byClass->second;
    const auto made = m_kinds.find(page);
    return made != m_kinds.end() ? made->second : ConfState::kNoPage;
}

std::shared_ptr<Utils::ViewPage> SidePanelWidget::makePage(int kind)
{
    ConfViews& views = ConfViews::of(m_ctx);
    std::shared_ptr<Utils::ViewPage> page;
    if (kind == ConfState::kInvitePage)
        page = views.invitePage ? views.invitePage(m_state) : std::make_shared<PlaceholderPage>("Invite");
    else
        page = views.attendeeListPage ? views.attendeeListPage(m_state) : std::make_shared<PlaceholderPage>("Attendees");
    m_kinds[page.get()] = kind;
    return page;
}

void SidePanelWidget::disposeView()
{
    if (!m_view) return;
    m_view->delListener(m_viewListener);
    m_viewListener.reset();
    new RetiredStack(std::move(m_view), this);
    m_kinds.clear();
}

void SidePanelWidget::onAttendeePageRequested(int page)
{
    if (!m_view || page != ConfState::kInvitePage) return;
    if (kindOf(m_view->homePage().get()) == page)
        m_view->popToHome();
    else if (kindOf(m_view->currentPage().get()) != page) {
        if (m_view->pages().size() == 1)
            m_view->pushPage(makePage(page), true);
        else
            m_view->setSecondPage(makePage(page), true);
    }
}

void SidePanelWidget::rebuild()
{
    if (m_building) return;
    m_building = true;
    const QString callId = m_state.call()->sessionId();
    if (callId != m_callId) {
        disposeView();
        m_callId = callId;
    }
    if (!m_view) {
        const int first = m_state.attendeePage() == ConfState::kInvitePage ? ConfState::kInvitePage
                                                                            : ConfState::kAttendeeListPage;
        m_view = std::make_unique<Utils::ViewController>(m_ctx, makePage(first));
        m_viewListener = m_view->createListener([this] {
            if (!m_view) return;
            m_state.onAttendeePage(kindOf(m_view->currentPage().get()));
            rebuild();
        });
    }
    const bool many = m_view->pages().size() > 1;
    m_back->setVisible(many);
    m_backBox->setVisible(many);
    m_title->setText(m_view->currentPage()->title());
    // The same page at the same depth may bring what it shows up to date itself.
    if (m_body && m_view->refreshTop()) {
        m_building = false;
        return;
    }
    // The new body is made while the old one still shows: a search field that has the keys hands
    // them to its successor (TextController), which takes them once shown.
    QWidget* old = m_body;
    m_body = new QWidget(this);
    m_body->hide();
    auto* l = new QVBoxLayout(m_body);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(m_view->createWidget(m_body), 1);
    if (old) {
        old->hide();
        layout()->removeWidget(old);
        old->setParent(nullptr);
        old->deleteLater();
    }
    static_cast<QVBoxLayout*>(layout())->addWidget(m_body, 1);
    m_body->show();
    m_building = false;
}

} // namespace Tallik::Conf
