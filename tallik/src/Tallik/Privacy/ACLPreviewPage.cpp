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

int g_shown = 0;

// Lays its category pages side by side at (offset - shown + i) widths and keeps the arrows and
// dots above them.
class PagerArea : public QWidget {
public:
    PagerArea(double offset, int shown) : m_offset(offset), m_shown(shown) {}
    void addCategory(int i, QWidget* w)
    {
        w->setParent(this);
        m_categories.emplace_back(i, w);
    }
    void addArrow(bool left, QWidget* w)
    {
        w->setParent(this);
        (left ? m_left : m_right) = w;
    }
    void setDots(QWidget* w)
    {
        w->setParent(this);
        m_dots = w;
    }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        const int wd = width(), ht = height();
        for (const auto& [i, w] : m_categories) {
            w->setGeometry(int(std::lround((m_offset - m_shown + i) * wd)), 0, wd, ht);
            w->lower();
        }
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

private:
    double m_offset;
    int m_shown;
    std::vector<std::pair<int, QWidget*>> m_categories;
    QWidget* m_left = nullptr;
    QWidget* m_right = nullptr;
    QWidget* m_dots = nullptr;
};

class Dot : public Widgets::TappableWidget {
public:
    Dot(bool shown, std::function<void()> onTap) : TappableWidget(std::move(onTap)), m_shown(shown)
    {
        setFixedSize(shown ? kShownDot : kDot, kDot);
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
    bool m_shown;
};

} // namespace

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
    for (const auto& p : m_pages) p->onPageActivated();
}

void ACLPreviewPage::onPageDeactivated()
{
    for (const auto& p : m_pages) p->onPageDeactivated();
}

void ACLPreviewPage::removeCategoryPages()
{
    stopSlide();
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
    m_offset += category - g_shown;
    g_shown = category;
    if (!m_slide) {
        auto weak = std::weak_ptr<ViewPage>(shared_from_this());
        m_slide = m_ctx.scheduler().every(kSlideMs, [this, weak] {
            if (weak.lock()) tick();
        });
    }
    update();
}

void ACLPreviewPage::tick()
{
    m_offset *= kSlideFactor;
    if (m_offset >= -kSlideRest && m_offset <= kSlideRest) {
        stopSlide();
        m_offset = 0;
    }
    update();
}

QWidget* ACLPreviewPage::createWidget(Utils::ViewController& controller, QWidget* parent)
{
    if (g_shown >= int(m_pages.size())) g_shown = 0;
    const int shown = g_shown;
    // The category pages open their pages on this page's controller and redraw through it.
    for (const auto& p : m_pages) p->setHost(weak_from_this());
    auto* area = new PagerArea(m_offset, shown);
    area->setParent(parent);
    area->setObjectName("privacy.preview");
    for (int i = 0; i < int(m_pages.size()); ++i) {
        if (!m_slide && i != shown) continue;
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
        auto* badge =
            new Widgets::RoundBox(text, QMargins(12, 6, 12, 6), 14,
                                  QColor::fromRgba(KitColors::withAlpha(KitColors::darkText, 0xB3)), std::nullopt);
        v->addWidget(badge, 0, Qt::AlignHCenter);
        v->addWidget(m_pages[size_t(i)]->createWidget(controller, column), 1);
        area->addCategory(i, column);
    }
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    auto show = [this, weak](int p) {
        return [this, weak, p] {
            if (weak.lock()) showCategory(p);
        };
    };
    // The kit's circular back and forward buttons.
    if (shown > 0) {
        QAbstractButton* back = Widgets::Button::roundBack(m_ctx, show(shown - 1));
        back->setObjectName("privacy.preview.previous");
        area->addArrow(true, back);
    }
    if (shown + 1 < int(m_pages.size())) {
        QAbstractButton* forward = Widgets::Button::roundForward(m_ctx, show(shown + 1));
        forward->setObjectName("privacy.preview.next");
        area->addArrow(false, forward);
    }
    auto* dots = new QWidget;
    auto* h = new QHBoxLayout(dots);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(6);
    for (int i = 0; i < int(m_pages.size()); ++i) {
        auto* dot = new Dot(i == shown, show(i));
        dot->setObjectName(QString("privacy.preview.dot%1").arg(i));
        h->addWidget(dot);
    }
    area->setDots(dots);
    return area;
}

} // namespace Tallik::Privacy
