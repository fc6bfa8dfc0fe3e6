/*
 * Keeps a row of pages in one area and slides them by a single fractional position held in the
 * page controller. A click or a timer tick calls turnThePage(), which fixes the start and target;
 * the ticker's frames then move the position and lay the pages out. The controller's listener
 * turns that position into the index shown by the dots. The destructor ends the listener, timer
 * and ticker, whose callbacks all use this object.
 */
#include "Tallik/Login/WizardWidget.h"

#include "TKD/UiContext.h"
#include "Tallik/Login/WizardDots.h"
#include "Tallik/Widgets/Controls/Button.h"

#include <QEvent>
#include <QVBoxLayout>

#include <cmath>
#include <stdexcept>

namespace Tallik::Login {

WizardWidget::WizardWidget(TKD::UiContext& ctx, int pageCount, PageBuilder pageBuilder, int intervalMs, int initialPage,
                           QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_ticker(ctx.scheduler(), [this](int64_t ms) { onFrame(ms); })
{
    if (pageCount <= 0) throw std::invalid_argument("WizardWidget needs at least one page");
    setObjectName("wizard");
    // Wraps any start index into range, negative ones too: -1 of 3 pages gives (-1 + 3) % 3 = 2.
    m_index = ((initialPage % pageCount) + pageCount) % pageCount;

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_area = new QWidget(this);
    m_area->setObjectName("wizardPages");
    // The column layout may size the area after this widget's own resizeEvent, so the area's
    // resizes are watched as well.
    m_area->installEventFilter(this);
    for (int i = 0; i < pageCount; ++i) {
        QWidget* page = pageBuilder ? pageBuilder(i) : nullptr;
        if (!page) page = new QWidget;
        page->setParent(m_area);
        m_pages.push_back(page);
    }
    // Pages do not scroll beyond either end; a click on a page turns it.
    Widgets::Button::withChild(m_area, [this] { turnThePage(true); });
    column->addWidget(m_area, 1);
    m_dots = new WizardDots(ctx, pageCount, this);
    m_dots->setCurrent(m_index);
    Widgets::Button::withChild(m_dots, [this] { turnThePage(true); });
    column->addWidget(m_dots);

    // Set before the listener is added: m_index and the dots already show this page.
    m_controller.setPage(m_index);
    m_listener = m_controller.addListener([this] { updatePageIndex(); });
    if (intervalMs > 0)
        m_timer = ctx.scheduler().every(intervalMs, [this] {
            // After a user's turn the count goes 2, 1, 0 over two ticks, and the third tick turns
            // the page.
            if (m_skip > 0)
                --m_skip;
            else
                turnThePage(false);
        });
}

WizardWidget::~WizardWidget()
{
    m_controller.removeListener(m_listener);
    if (m_timer) m_ctx.scheduler().cancel(m_timer);
    m_ticker.stop();
}

QWidget* WizardWidget::dotsRow() const
{
    return m_dots;
}

double WizardWidget::position() const
{
    return m_controller.page().value_or(0);
}

void WizardWidget::turnThePage(bool byUser)
{
    if (byUser) m_skip = kSkipTicksAfterUserTurn;
    const int count = pageCount();
    const int current = int(std::lround(position()));
    m_from = position();
    // The target follows the nearest page, even in mid-turn: of 3 pages, position 0.6 rounds to 1
    // and heads for 2. From page 2 the target is 0, so the pages slide back across page 1.
    m_to = ((current + 1) % count + count) % count;
    m_ticker.start();
}

void WizardWidget::onFrame(int64_t elapsedMs)
{
    const double t = std::min(1.0, double(elapsedMs) / kTurnMs);
    // The last frame sets the target itself, so no rounding from the curve leaves the pages
    // slightly off.
    m_controller.setPage(t >= 1 ? m_to : m_from + (m_to - m_from) * m_curve.valueForProgress(t));
    layoutPages();
    if (t >= 1) m_ticker.stop();
}

void WizardWidget::updatePageIndex()
{
    const int index = int(std::lround(position()));
    if (index == m_index) return;
    m_index = index;
    m_dots->setCurrent(index);
}

void WizardWidget::layoutPages()
{
    const int w = m_area->width();
    const int h = m_area->height();
    const double pos = position();
    for (int i = 0; i < pageCount(); ++i) {
        // With a width of 300 and position 0.5, page 0 stands at -150 and page 1 at 150.
        const int x = int(std::lround((i - pos) * w));
        m_pages[size_t(i)]->setGeometry(x, 0, w, h);
        // Pages wholly outside the view are not painted.
        m_pages[size_t(i)]->setVisible(x > -w && x < w);
    }
}

void WizardWidget::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    layoutPages();
}

bool WizardWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_area && event->type() == QEvent::Resize) layoutPages();
    return QWidget::eventFilter(watched, event);
}

} // namespace Tallik::Login
