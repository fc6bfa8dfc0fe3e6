/*
 * Slides between full-width category pages and decides which rule values each category may see.
 * The shown category lives in one variable for the whole process, while each pager has its own
 * offset, the distance in page widths still to slide. showCategory() changes both together, a
 * timer shrinks the offset, and place() brings columns, arrows and dots in line with them. The
 * area widget does only geometry and keeps its children through QPointers, so the page must cope
 * with its absence.
 */
#include "Tallik/Privacy/ACLPreviewPage.h"

#include "TKD/UiContext.h"
#include "Tallik/Widgets/Controls/Button.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Layout/RoundBox.h"
#include "Tallik/Widgets/Controls/TappableWidget.h"

#include <QAbstractButton>
#include <QColor>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <QWidget>

#include <cmath>
#include <map>
#include <functional>
#include <utility>

namespace Tallik::Privacy {

namespace KitColors = Widgets::KitColors;

namespace {

constexpr int kGap = 20;
constexpr int kArrowInset = 30;
constexpr int kBottom = 120;
constexpr int kDot = 6;
constexpr int kShownDot = 18;

// Outlives the pages, so a new preview opens on the category last shown. createWidget() puts it
// back to 0 if it lies beyond the pages.
int g_shown = 0;

class Dot : public Widgets::TappableWidget {
public:
    Dot(bool shown, std::function<void()> onTap) : TappableWidget(std::move(onTap)) { setShown(shown); }
    void setShown(bool shown)
    {
        // The width test is for the constructor: m_shown starts false, so a dot made unshown would
        // otherwise return here without ever getting its fixed size.
        if (shown == m_shown && width() == (shown ? kShownDot : kDot)) return;
        m_shown = shown;
        setFixedSize(shown ? kShownDot : kDot, kDot);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(m_shown ? KitColors::accent : KitColors::lineGrey));
        p.drawRoundedRect(QRectF(rect()), kDot / 2.0, kDot / 2.0);
    }

private:
    bool m_shown = false;
};

// Lets a widget go: out of sight and out of lookups at once, deleted on the next turn (it may be
// the one whose click is being handled).
void retire(QWidget* w)
{
    if (!w) return;
    w->hide();
    w->setObjectName(QString());
    w->deleteLater();
}

// Lays its category pages side by side at (offset - shown + i) widths and keeps the arrows and
// dots above them. Its pages, arrows and dots are kept while they are wanted.
class PagerArea : public QWidget {
public:
    // The column is the full-size wrapper with the label; content is the category page's own
    // widget inside it, null until replaceContent() first fills it.
    struct Column {
        QPointer<QWidget> column;
        QPointer<QWidget> content;
    };

    PagerArea(double offset, int shown) : m_offset(offset), m_shown(shown) {}

    QWidget* column(int i) const
    {
        auto it = m_columns.find(i);
        return it == m_columns.end() ? nullptr : it->second.column.data();
    }
    const std::map<int, Column>& columns() const { return m_columns; }
    void addColumn(int i, QWidget* column, QWidget* content)
    {
        column->setParent(this);
        m_columns[i] = {column, content};
        // Qt shows children along with their parent, but not those added once the parent is
        // already visible.
        if (isVisible()) column->show();
    }
    void dropColumn(int i)
    {
        auto it = m_columns.find(i);
        if (it == m_columns.end()) return;
        if (QWidget* c = it->second.column) {
            c->hide();
            // Detaching takes the column out of child lookups now, while its deletion waits for
            // the event loop.
            c->setParent(nullptr);
            c->deleteLater();
        }
        m_columns.erase(it);
    }
    // The category page's own widget in its column made anew.
    void replaceContent(int i, QWidget* fresh)
    {
        // The column must have been added before; at() throws for an unknown index.
        Column& c = m_columns.at(i);
        auto* layout = c.column->layout();
        if (c.content) {
            // replaceWidget() hands back the old layout item, which the caller must delete. The
            // widget itself is not part of it and goes through retire().
            delete layout->replaceWidget(c.content, fresh);
            retire(c.content);
        } else {
            // The stretch gives the content all the height left below the label.
            static_cast<QVBoxLayout*>(layout)->addWidget(fresh, 1);
        }
        c.content = fresh;
        fresh->show();
    }
    QWidget* arrow(bool left) const { return left ? m_left : m_right; }
    void setArrow(bool left, QWidget* w)
    {
        QPointer<QWidget>& slot = left ? m_left : m_right;
        // Setting the same widget again must not retire it.
        if (slot == w) return;
        retire(slot);
        slot = w;
        if (!w) return;
        w->setParent(this);
        if (isVisible()) w->show();
    }
    void setDots(QWidget* w, std::vector<Dot*> dots)
    {
        w->setParent(this);
        m_dots = w;
        // These are plain pointers to children of w, so they are good only as long as w lives.
        m_dotList = std::move(dots);
    }
    void setPlace(double offset, int shown)
    {
        m_offset = offset;
        m_shown = shown;
        for (int i = 0; i < int(m_dotList.size()); ++i) m_dotList[size_t(i)]->setShown(i == shown);
        relayout();
    }

protected:
    void resizeEvent(QResizeEvent*) override { relayout(); }

private:
    void relayout()
    {
        const int wd = width(), ht = height();
        for (const auto& [i, c] : m_columns) {
            if (!c.column) continue;
            // At width 400, going from 0 to 1 sets offset and shown to 1: page 0 stays at 0 and
            // page 1 waits at 400. At offset 0.75 they are at -100 and 300, and at 0 they rest at
            // -400 and 0.
            c.column->setGeometry(int(std::lround((m_offset - m_shown + i) * wd)), 0, wd, ht);
            // Columns go to the bottom and the controls are raised below, so a column made during
            // a slide cannot cover them.
            c.column->lower();
        }
        // With height 720 the arrows centre on (720 - 120) / 2 = 300 and the dots on 720 - 60 =
        // 660.
        const int middle = (ht - kBottom) / 2;
        if (m_left) {
            m_left->adjustSize();
            m_left->move(kArrowInset, middle - m_left->height() / 2);
            m_left->raise();
        }
        if (m_right) {
            m_right->adjustSize();
            m_right->move(wd - kArrowInset - m_right->width(), middle - m_right->height() / 2);
            m_right->raise();
        }
        if (m_dots) {
            m_dots->adjustSize();
            m_dots->move((wd - m_dots->width()) / 2, ht - kBottom / 2 - m_dots->height() / 2);
            m_dots->raise();
        }
    }

    double m_offset;
    int m_shown;
    std::map<int, Column> m_columns;
    QPointer<QWidget> m_left;
    QPointer<QWidget> m_right;
    QPointer<QWidget> m_dots;
    std::vector<Dot*> m_dotList;
};

} // namespace

// The three tests nest: "contacts" passes here alone, "followers" also for the community, "allow"
// for everybody. Any other value, the empty string included, passes none of them.
bool ACLPreviewPage::testContactACL(const QString& rule)
{
    return rule == "contacts" || rule == "followers" || rule == "allow";
}

bool ACLPreviewPage::testComunityACL(const QString& rule)
{
    return rule == "followers" || rule == "allow";
}

bool ACLPreviewPage::testOthersACL(const QString& rule)
{
    return rule == "allow";
}

// Category numbers other than 0 and 1 get the strictest test, so test(0, "contacts") is true and
// test(2, "contacts") false.
bool ACLPreviewPage::test(int category, const QString& rule)
{
    switch (category) {
    case 0: return testContactACL(rule);
    case 1: return testComunityACL(rule);
    default: return testOthersACL(rule);
    }
}

QString ACLPreviewPage::label(int category)
{
    switch (category) {
    case 0: return "As seen by Contacts";
    case 1: return "As seen by Community";
    default: return "As seen by Public";
    }
}

int ACLPreviewPage::shownIndex()
{
    return g_shown;
}

ACLPreviewPage::ACLPreviewPage(TKD::UiContext& ctx, TKL::AccessControl::AccessControlSummary summary)
    : ViewPage(false), m_ctx(ctx), m_summary(std::move(summary))
{}

ACLPreviewPage::~ACLPreviewPage()
{
    stopSlide();
}

void ACLPreviewPage::stopSlide()
{
    if (m_slide) m_ctx.scheduler().cancel(m_slide);
    m_slide = 0;
}

void ACLPreviewPage::onPageActivated()
{
    // Pages without a column at the moment are told as well.
    for (const auto& p : m_pages) p->onPageActivated();
}

void ACLPreviewPage::onPageDeactivated()
{
    for (const auto& p : m_pages) p->onPageDeactivated();
}

void ACLPreviewPage::removeCategoryPages()
{
    stopSlide();
    // Removal and disposal may both arrive; the pages are told only the first time. The host is
    // taken away after onPageRemoved(), so a page still has it during that call.
    if (std::exchange(m_pagesRemoved, true)) return;
    for (const auto& p : m_pages) {
        p->onPageRemoved();
        p->setHost({});
    }
}

void ACLPreviewPage::onPageRemoved()
{
    removeCategoryPages();
    ViewPage::onPageRemoved();
}

void ACLPreviewPage::onPageDispose()
{
    removeCategoryPages();
    ViewPage::onPageDispose();
}

void ACLPreviewPage::showCategory(int category)
{
    if (category == g_shown || category < 0 || category >= int(m_pages.size())) return;
    // Adding the step keeps offset - shown the same, so nothing jumps when the category changes.
    // In mid-slide, offset 0.5 on the way to 1 becomes 1.5 when 2 is chosen, and the running timer
    // simply carries on.
    m_offset += category - g_shown;
    g_shown = category;
    if (!m_slide) {
        auto weak = std::weak_ptr<ViewPage>(shared_from_this());
        m_slide = m_ctx.scheduler().every(kSlideMs, [this, weak] {
            if (weak.lock()) tick();
        });
    }
    // Places at once, with m_slide already set, so the incoming column exists before the first
    // tick.
    place();
}

void ACLPreviewPage::tick()
{
    // Each tick keeps three quarters of the distance. From 1, the offset falls below 0.003 at the
    // 21st tick, about 630 ms after the start.
    m_offset *= kSlideFactor;
    if (m_offset >= -kSlideRest && m_offset <= kSlideRest) {
        // The timer must be cleared before place(), which takes m_slide as the sign that the
        // neighbouring columns are still needed.
        stopSlide();
        m_offset = 0;
    }
    place();
}

QWidget* ACLPreviewPage::makeColumn(Utils::ViewController& controller, int i)
{
    auto* column = new QWidget;
    column->setObjectName("privacy.preview.page");
    column->setProperty("category", i);
    auto* v = new QVBoxLayout(column);
    v->setContentsMargins(0, kGap, 0, 0);
    v->setSpacing(kGap);
    auto* text = new QLabel(label(i));
    text->setObjectName("privacy.preview.label");
    QFont f = text->font();
    f.setPixelSize(14);
    f.setWeight(QFont::DemiBold);
    text->setFont(f);
    QPalette pal = text->palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    text->setPalette(pal);
    auto* badge = new Widgets::RoundBox(text, QMargins(12, 6, 12, 6), 14,
                                        QColor::fromRgba(KitColors::withAlpha(KitColors::darkText, 0xB3)), std::nullopt);
    v->addWidget(badge, 0, Qt::AlignHCenter);
    return column;
}

void ACLPreviewPage::place()
{
    auto* area = static_cast<PagerArea*>(m_area.data());
    // The area is null before createWidget() and after Qt has deleted the widget.
    if (!area) return;
    Utils::ViewController* c = controller();
    const int shown = g_shown;
    for (int i = 0; i < int(m_pages.size()); ++i) {
        // During a slide each page has a column, since a jump from 0 to 2 passes over 1; at rest
        // only the shown one stays.
        const bool wanted = m_slide || i == shown;
        if (!wanted) {
            area->dropColumn(i);
        } else if (!area->column(i) && c) {
            QWidget* column = makeColumn(*c, i);
            // The column is registered first because replaceContent() looks it up.
            area->addColumn(i, column, nullptr);
            area->replaceContent(i, m_pages[size_t(i)]->createWidget(*c, column));
        }
    }
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    // The kit's circular back and forward buttons; each shows the category next to the shown one.
    if (shown == 0) {
        area->setArrow(true, nullptr);
    } else if (!area->arrow(true)) {
        QAbstractButton* back = Widgets::Button::roundBack(m_ctx, [this, weak] {
            // The category is read at the click, so a button kept across several changes still
            // steps from the current one.
            if (weak.lock()) showCategory(g_shown - 1);
        });
        back->setObjectName("privacy.preview.previous");
        area->setArrow(true, back);
    }
    if (shown + 1 >= int(m_pages.size())) {
        area->setArrow(false, nullptr);
    } else if (!area->arrow(false)) {
        QAbstractButton* forward = Widgets::Button::roundForward(m_ctx, [this, weak] {
            if (weak.lock()) showCategory(g_shown + 1);
        });
        forward->setObjectName("privacy.preview.next");
        area->setArrow(false, forward);
    }
    // Comes last, so that the new columns and arrows are laid out with the rest.
    area->setPlace(m_offset, shown);
}

QWidget* ACLPreviewPage::createWidget(Utils::ViewController&, QWidget* parent)
{
    if (g_shown >= int(m_pages.size())) g_shown = 0;
    // The category pages open their pages on this page's controller and redraw through it.
    for (const auto& p : m_pages) p->setHost(weak_from_this());
    auto* area = new PagerArea(m_offset, g_shown);
    area->setParent(parent);
    area->setObjectName("privacy.preview");
    m_area = area;
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    auto* dots = new QWidget;
    auto* h = new QHBoxLayout(dots);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(6);
    std::vector<Dot*> list;
    for (int i = 0; i < int(m_pages.size()); ++i) {
        auto* dot = new Dot(i == g_shown, [this, weak, i] {
            if (weak.lock()) showCategory(i);
        });
        dot->setObjectName(QString("privacy.preview.dot%1").arg(i));
        h->addWidget(dot);
        list.push_back(dot);
    }
    // The dots must be in the area before place(), whose last step marks the shown one.
    area->setDots(dots, std::move(list));
    place();
    return area;
}

bool ACLPreviewPage::refreshWidget()
{
    auto* area = static_cast<PagerArea*>(m_area.data());
    Utils::ViewController* c = controller();
    if (!area || !c) return false;
    // A category page that cannot bring its widget up to date is made anew in its column alone.
    for (const auto& [i, column] : area->columns())
        if (column.column && !m_pages[size_t(i)]->refreshWidget())
            area->replaceContent(i, m_pages[size_t(i)]->createWidget(*c, column.column));
    place();
    return true;
}

} // namespace Tallik::Privacy
