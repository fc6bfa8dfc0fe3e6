/*
 * Builds the Contacts tab and keeps its right pane in step with the tab's page stack. The
 * constructor registers a listener on ContactsViewController, lays out both panes and calls
 * rebuildRight once for the first fill; later calls come through the listener. The destructor
 * takes the listener off again.
 */
#include "Tallik/Contacts/CntWidget.h"

#include "TKD/UiContext.h"
#include "Tallik/Widgets/Layout/ClearLayout.h"
#include "Tallik/Contacts/ContactsList.h"
#include "Tallik/Contacts/ContactsTabHooks.h"
#include "Tallik/Contacts/ContactsViewController.h"
#include "Tallik/Widgets/Layout/HorizontalSplitter.h"
#include "Tallik/Widgets/Persona/PersonaHeader.h"

#include <QPointer>
#include <QVBoxLayout>

namespace Tallik::Contacts {

// Made through ctx.single, so the splitter's state belongs to the context and not to one
// CntWidget.
CntWidget::TabState::TabState(TKD::UiContext& ctx)
    : splitter(ctx, Widgets::SplitterState::Pages::contacts, kLeftWidth, kMinLeftWidth)
{}

CntWidget::CntWidget(TKD::UiContext& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx)
{
    setObjectName("page.contacts");
    ContactsViewController& pages = ContactsViewController::instance(ctx);
    QPointer<CntWidget> self(this);
    m_pagesListener = pages.createListener([self] {
        if (self) self->rebuildRight();
    });

    auto* left = new QWidget;
    left->setObjectName("contactsLeftPane");
    auto* column = new QVBoxLayout(left);
    column->setContentsMargins(0, 16, 0, 0);
    column->setSpacing(8);
    column->addWidget(new Widgets::PersonaHeader(ctx, &pages, left));
    m_list = new ContactsList(ctx, left);
    column->addWidget(m_list, 1);

    m_right = new QWidget;
    m_right->setObjectName("contactsRightPane");
    auto* right = new QVBoxLayout(m_right);
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(0);

    auto* splitter = new Widgets::HorizontalSplitter(left, m_right, ctx.single<TabState>().splitter);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ContactsTabHooks& hooks = ctx.single<ContactsTabHooks>();
    // Without a hook the splitter goes in bare; with one, the widget the hook returns takes its
    // place.
    layout->addWidget(hooks.wrapInCallBar ? hooks.wrapInCallBar(splitter) : splitter);
    rebuildRight();
}

CntWidget::~CntWidget()
{
    // The controller is looked up, not created: if the context no longer holds one there is
    // nothing to unregister from.
    if (auto* pages = m_ctx.findSingle<ContactsViewController>()) pages->delListener(m_pagesListener);
}

void CntWidget::rebuildRight()
{
    QLayout* layout = m_right->layout();
    ContactsViewController& pages = ContactsViewController::instance(m_ctx);
    // The same page at the same depth may bring what it shows up to date itself.
    if (layout->count() > 0 && pages.refreshTop()) return;
    // The old page's widget must go first, or the new one would be laid out below it.
    Widgets::clearLayout(layout);
    layout->addWidget(pages.pages().size() == 1
                          ? pages.createWidget(m_right)
                          : pages.createWidgetWithTitle(m_right, Utils::ViewPageTitleType::small));
}

} // namespace Tallik::Contacts
