#pragma once
// Tallik::Profile::ProfileManageSubscription: the page that manages one persona or call flow: the
// profile entry, the numbers, the call-flow editor (a flow) or the preset call flows (a persona),
// and the voicemail, privacy and premium-rate entries; its menu previews the contact, opens the
// flow's settings, adds a menu, places a test call and deletes the subscription. Closing a flow's
// page drops the flow from the call-flow store. The menus folded on the editor stay folded across
// the page's redraws; a change report of the subscription that shows nothing new draws nothing.
// A redraw in place makes anew only what changed (the profile entry's avatar, the read-only
// numbers, the call-flow panel), so the entries, the numbers panel, the scroll offset and a press
// stay.
#include "TKD/TkdSubscription.h"
#include "TKD/TkdSubscriptionList.h"
#include "Tallik/CallFlow/FlowPanelNavigator.h"
#include "Tallik/Utils/PageWithMenu.h"

#include <QPointer>
#include <QString>

#include <memory>
#include <set>

namespace Tallik::CallFlow {
class IvrPresetsPanel;
}

namespace Tallik::Profile {

class ProfileManageSubscription : public Utils::PageWithMenu {
public:
    static constexpr int kEditProfileBottom = 12;
    ProfileManageSubscription(TKD::UiContext& ctx, TKD::TkdSubscription subscription);

    QString title() const override;
    QWidget* createWidget(Utils::ViewController& controller, QWidget* parent) override;
    QWidget* buildMenu() override;
    void onPageActivated() override;
    void onPageDeactivated() override;
    void onPageDispose() override;
    bool refreshWidget() override;

    const TKD::TkdSubscription& subscription() const { return m_subscription; }
    bool isFlow() const { return m_subscription.category == TKD::TkdSubscription::CallFlow; }
    // The menu's items, in order.
    std::vector<QString> menuTexts();
    void addMenu();
    void testCall();
    // The flow changed in the store: the call-flow panel is drawn anew.
    void flowChanged();
    // Whether the page drawn for shown draws the same for fresh: the same kind, user, name,
    // avatar and, for the read-only numbers panel, numbers.
    static bool showsAsBefore(const TKD::TkdSubscription& shown, const TKD::TkdSubscription& fresh);

private:
    void unlisten();
    QWidget* editEntry(QWidget* parent);
    QWidget* entryAvatar();
    QWidget* numbersPanel(QWidget* parent);
    QWidget* flowPanel(QWidget* parent);
    CallFlow::FlowPanelNavigator flowNavigator();

    TKD::UiContext& m_ctx;
    TKD::TkdSubscription m_subscription;
    std::shared_ptr<TKD::TkdSubscriptionListener> m_listener;
    // The flow's menus folded on the editor: they stay folded while the page lives.
    std::shared_ptr<std::set<QString>> m_foldedMenus = std::make_shared<std::set<QString>>();
    // A persona's presets panel, kept across the page's redraws.
    QPointer<CallFlow::IvrPresetsPanel> m_presets;
    // What the built widgets show, for a redraw in place.
    QPointer<QWidget> m_body;
    QPointer<QWidget> m_entry;
    QPointer<QWidget> m_numbers;
    QPointer<QWidget> m_flowPanel;
    TKD::TkdSubscription m_drawn;
    bool m_flowStale = false;
};

} // namespace Tallik::Profile
