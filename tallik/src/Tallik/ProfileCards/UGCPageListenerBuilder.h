#pragma once
// Tallik::ProfileCards::UGCPageListenerBuilder: shows what its builder makes for the page of a page
// controller, rounded to the nearest page (halves away from zero; 0 while there is no page), and
// builds again only when that rounded page changes. A builder that gives the widget it gave last
// keeps that widget as it is; one it gave before and no longer gives is deleted.
#include "Tallik/Widgets/Lists/PageController.h"

#include <QWidget>

#include <functional>

namespace Tallik::ProfileCards {

class UGCPageListenerBuilder : public QWidget {
public:
    // builder may give none: nothing is shown for that page.
    using Builder = std::function<QWidget*(int page)>;

    UGCPageListenerBuilder(Widgets::PageController& controller, Builder builder, QWidget* parent = nullptr);
    ~UGCPageListenerBuilder() override;

    // Follows another controller: the page is taken from it first.
    void setController(Widgets::PageController& controller);
    static int roundedPage(const Widgets::PageController& controller);

    int page() const { return m_currentPage; }
    QWidget* built() const { return m_built; }
    int builds() const { return m_builds; }

private:
    void onPage();
    void rebuild();

    Widgets::PageController* m_controller;
    Widgets::PageController::ListenerId m_listener = 0;
    Builder m_builder;
    int m_previousPage = 0;
    int m_currentPage = 0;
    QWidget* m_built = nullptr;
    int m_builds = 0;
};

} // namespace Tallik::ProfileCards
