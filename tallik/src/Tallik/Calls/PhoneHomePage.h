#pragma once
// Tallik::Calls::PhoneHomePage: the home page of the Phone tab's page stack: the dialler while the
// user session has no active call, else the in-call screen; no padding; the tab shows it under its
// (empty) title bar like any other page. The pending dial text goes to the next dialler built and is
// then cleared; during a call it waits.
#include "Tallik/Utils/ViewPage.h"

namespace TKD {
class UiContext;
}

namespace Tallik::Calls {

class PhoneHomePage : public Utils::ViewPage {
public:
    explicit PhoneHomePage(TKD::UiContext& ctx) : ViewPage(false), m_ctx(ctx) {}

    QWidget* createWidget(Utils::ViewController& controller, QWidget* parent) override;

    QString pendingDial;

private:
    TKD::UiContext& m_ctx;
};

} // namespace Tallik::Calls
