#pragma once
// Tallik::Calls::PhoneHomePage: the home page of the Phone tab's page stack: the dialler while the
// user session has no active call, else the in-call screen; no padding; the tab shows it under its
// (empty) title bar like any other page. The pending dial text goes to the dialler, the one shown
// (which stays, with its focus and a press under way) or the next one built, and is then cleared;
// during a call it waits.
#include "Tallik/Utils/ViewPage.h"

#include <QPointer>

namespace TKD {
class UiContext;
}

namespace Tallik::Calls {

class DialerWidget;

class PhoneHomePage : public Utils::ViewPage {
public:
    explicit PhoneHomePage(TKD::UiContext& ctx) : ViewPage(false), m_ctx(ctx) {}

    QWidget* createWidget(Utils::ViewController& controller, QWidget* parent) override;
    // The dialler shown while there is still no call: it takes a number left to dial in place.
    bool refreshWidget() override;

    QString pendingDial;

private:
    TKD::UiContext& m_ctx;
    QPointer<DialerWidget> m_dialer;
};

} // namespace Tallik::Calls
