#pragma once
// Tallik::Profile::ProfileSubscriptionsListPage: the "Personas" or "Flows" page: a searchable list
// of the account's subscriptions of one kind on the left with the add button, and on the right a
// page stack of its own showing the chosen subscription's page, the new-subscription form or the
// "not selected" placeholder. Flows start from the template chooser.
#include "TKD/TkdSubscription.h"
#include "TKD/TkdSubscriptionList.h"
#include "Tallik/Utils/KeepScrollController.h"
#include "Tallik/Utils/ViewController.h"
#include "Tallik/Utils/ViewPage.h"

#include <QPointer>

#include <memory>
#include <optional>
#include <vector>

class QVBoxLayout;

namespace Tallik::Profile {

class ProfileSubscriptionsListPage : public Utils::ViewPage {
public:
    ProfileSubscriptionsListPage(TKD::UiContext& ctx, int type);

    int type() const { return m_type; }
    QString title() const override { return m_type == 1 ? "Personas" : "Flows"; }
    QWidget* createWidget(Utils::ViewController& controller, QWidget* parent) override;
    void onPageActivated() override;
    void onPageDeactivated() override;
    void onPageDispose() override;

    Utils::ViewController& nested() { return *m_nested; }
    const std::vector<TKD::TkdSubscription>& items() const { return m_items; }
    // The subscription shown on the right, 0 for none.
    uint64_t selectedId() const;
    void setSearch(const QString& text);
    void select(uint64_t subscriptionId);
    void add();
    // The row menu's items for a subscription (none: no menu).
    std::vector<QString> rowMenu(const TKD::TkdSubscription& s);

private:
    void rebuildItems();
    void fillRows();
    void markSelection();
    void showRowMenu(const TKD::TkdSubscription& s, QPointF windowPos);
    void openForm(int templateId);
    // The right side: the nested stack's view in m_right.
    void fillRight();
    void onNestedChanged();

    TKD::UiContext& m_ctx;
    int m_type;
    std::vector<TKD::TkdSubscription> m_items;
    std::optional<QString> m_filter;
    QString m_search;
    std::shared_ptr<TKD::TkdSubscriptionListener> m_listListener;
    std::unique_ptr<Utils::ViewController> m_nested;
    std::shared_ptr<Utils::ViewControllerListener> m_stackListener;
    QPointer<QWidget> m_rows;
    // The list keeps its scroll position across redraws.
    Utils::KeepScrollController m_listScroll;
    QPointer<QWidget> m_right;
};

} // namespace Tallik::Profile
