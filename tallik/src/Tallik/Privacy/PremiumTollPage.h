#pragma once
// Tallik::Privacy::PremiumTollPage: the "Premium toll" page of a subscription: paid incoming calls
// on or off, and the price per minute for contacts, followers and everyone else, as rules of the
// subscription's access-control configuration. It loads the configuration right after it opens
// and edits a copy: apply stores it and closes; a failed store keeps the edits. Back with unsaved
// changes (or nothing loaded) asks first. Requests still running when the page goes are disposed.
// A change of the configuration is drawn in place: the switch slides and stays, the rates come and
// go below it, and a rate field keeps what is typed in it.
#include "Tallik/Privacy/AccessConfigPage.h"

#include <QPointer>

#include <array>

class QVBoxLayout;

namespace Tallik::Widgets {
class TallikSwitch;
}

namespace Tallik::Privacy {

class PremiumTollPage : public AccessConfigPage {
public:
    PremiumTollPage(TKD::UiContext& ctx, int64_t subscriptionId);

    QString title() const override { return "Premium toll"; }
    QWidget* createWidget(Utils::ViewController& controller, QWidget* parent) override;
    QWidget* rightButton(QWidget* parent) override;
    bool refreshWidget() override;

    void setPremiumRate(bool on);
    // category: "contacts", "followers" or "other".
    void setPrice(const QString& category, double price);
    void preview();

protected:
    QString exitQuestion() const override { return "Do you want to exit premium toll page?"; }

private:
    // The prices of contacts, followers and everyone else.
    std::array<double, 3> prices() const;
    // The rates under the switch: the heading and a field per category.
    QWidget* buildRates();

    QPointer<QWidget> m_made;
    bool m_madeWaiting = false;
    QPointer<QWidget> m_body;
    QPointer<Widgets::TallikSwitch> m_switch;
    QPointer<QWidget> m_rates;
    // The prices the rate fields show: made with them, then as typed.
    std::array<double, 3> m_shownPrices{};
};

} // namespace Tallik::Privacy
