#pragma once
// Tallik::Privacy::PremiumTollPage: the "Premium toll" page of a subscription: paid incoming calls
// on or off, and the price per minute for contacts, followers and everyone else, as rules of the
// subscription's access-control configuration. It loads the configuration right after it opens
// and edits a copy: apply stores it and closes; a failed store keeps the edits. Back with unsaved
// changes (or nothing loaded) asks first. Requests still running when the page goes are disposed.
#include "Tallik/Privacy/AccessConfigPage.h"

namespace Tallik::Privacy {

class PremiumTollPage : public AccessConfigPage {
public:
    PremiumTollPage(TKD::UiContext& ctx, int64_t subscriptionId);

    QString title() const override { return "Premium toll"; }
    QWidget* createWidget(Utils::ViewController& controller, QWidget* parent) override;
    QWidget* rightButton(QWidget* parent) override;

    void setPremiumRate(bool on);
    // category: "contacts", "followers" or "other".
    void setPrice(const QString& category, double price);
    void preview();

protected:
    QString exitQuestion() const override { return "Do you want to exit premium toll page?"; }
};

} // namespace Tallik::Privacy
