/*
 * Keeps one child widget in step with a page controller. Each controller notification rounds the
 * page again, and the builder runs only if the result differs from the page kept last. The
 * constructor builds once straight away, and setController moves the listener to another
 * controller.
 */
#include "Tallik/ProfileCards/UGCPageListenerBuilder.h"

#include <QVBoxLayout>

#include <cmath>

namespace Tallik::ProfileCards {

UGCPageListenerBuilder::UGCPageListenerBuilder(Widgets::PageController& controller, Builder builder, QWidget* parent)
    : QWidget(parent), m_controller(&controller), m_builder(std::move(builder))
{
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    m_currentPage = roundedPage(controller);
    m_previousPage = m_currentPage;
    m_listener = m_controller->addListener([this] { onPage(); });
    rebuild();
}

UGCPageListenerBuilder::~UGCPageListenerBuilder()
{
    // The listener captures this, so it must be taken off before the object goes; the controller
    // must still exist here.
    m_controller->removeListener(m_listener);
}

int UGCPageListenerBuilder::roundedPage(const Widgets::PageController& controller)
{
    // Page 1.4 gives 1 and 1.5 gives 2.
    const auto page = controller.page();
    return page ? static_cast<int>(std::round(*page)) : 0;
}

void UGCPageListenerBuilder::setController(Widgets::PageController& controller)
{
    if (&controller == m_controller) return;
    m_previousPage = m_currentPage;
    m_currentPage = roundedPage(controller);
    m_controller->removeListener(m_listener);
    m_controller = &controller;
    m_listener = m_controller->addListener([this] { onPage(); });
    if (m_currentPage != m_previousPage) rebuild();
}

void UGCPageListenerBuilder::onPage()
{
    m_previousPage = m_currentPage;
    m_currentPage = roundedPage(*m_controller);
    if (m_currentPage != m_previousPage) rebuild();
}

void UGCPageListenerBuilder::rebuild()
{
    ++m_builds;
    QWidget* made = m_builder ? m_builder(m_currentPage) : nullptr;
    // The widget given last, given again, stays as it is: its hover and a press under way last.
    if (made != m_built) {
        if (m_built) {
            m_built->hide();
            // Deferred deletion lets a rebuild that starts inside an event handler of the old
            // widget finish before that widget is destroyed.
            m_built->deleteLater();
        }
        m_built = made;
        if (m_built) {
            layout()->addWidget(m_built);
            m_built->show();
        }
    }
    // With nothing built the whole host hides, so a parent layout gives it no room.
    setVisible(m_built != nullptr);
}

} // namespace Tallik::ProfileCards
