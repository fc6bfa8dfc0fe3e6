#pragma once
// Tallik::Privacy::ACLPreviewPage: a pager of three pages that show one record as a contact, a
// member of the community and anybody else would see it under the access rules. The shown
// category is shared by every preview of the program run; changing it slides the pages on a
// 30 ms window-scheduler timer the pager cancels when it goes. The pages are drawn inside the
// pager for its controller. The slide moves the pages in place, and a change of a category page
// brings only that page up to date, so what a card shows (scroll, hover, an open part) stays.
#include "TKD/Scheduler.h"
#include "TKL/AccessControl/AccessControlSummary.h"
#include "Tallik/Utils/ViewPage.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

namespace TKD {
class UiContext;
}

namespace Tallik::Privacy {

class ACLPreviewPage : public Utils::ViewPage {
public:
    static constexpr int kSlideMs = 30;
    static constexpr double kSlideFactor = 0.75;
    static constexpr double kSlideRest = 0.003;
    static constexpr int kCategories = 3;

    // The category tests: who may see or use an item with that rule value.
    static bool testContactACL(const QString& rule);
    static bool testComunityACL(const QString& rule);
    static bool testOthersACL(const QString& rule);
    static bool test(int category, const QString& rule);
    static QString label(int category);

    // The shown category, shared by every preview.
    static int shownIndex();

    ACLPreviewPage(TKD::UiContext& ctx, TKL::AccessControl::AccessControlSummary summary);
    ~ACLPreviewPage() override;

    QWidget* createWidget(Utils::ViewController& controller, QWidget* parent) override;
    bool refreshWidget() override;
    void onPageActivated() override;
    void onPageDeactivated() override;
    // Removed or disposed: the slide stops and each category page is told it is removed.
    void onPageRemoved() override;
    void onPageDispose() override;

    void showCategory(int category);
    double offset() const { return m_offset; }
    bool sliding() const { return m_slide != 0; }
    const std::vector<std::shared_ptr<Utils::ViewPage>>& pages() const { return m_pages; }

protected:
    TKD::UiContext& m_ctx;
    TKL::AccessControl::AccessControlSummary m_summary;
    std::vector<std::shared_ptr<Utils::ViewPage>> m_pages;

private:
    void tick();
    void stopSlide();
    void removeCategoryPages();
    // Brings the shown pager to the offset and shown category: the pages a slide needs are made,
    // those it no longer needs go, the arrows and dots follow.
    void place();
    QWidget* makeColumn(Utils::ViewController& controller, int category);

    QPointer<QWidget> m_area;

    double m_offset = 0;
    TKD::Scheduler::Id m_slide = 0;
    bool m_pagesRemoved = false;
};

} // namespace Tallik::Privacy
