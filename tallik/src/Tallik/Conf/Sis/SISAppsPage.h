#pragma once
// Tallik::Conf::Sis::SISAppsPage: the share selection's applications page, "Select what to
// share": a SISAppsView. Its close button takes it off its stack, then closes the frame. GUI thread.
#include "Tallik/Conf/Sis/SISPage.h"

namespace Tallik::Conf::Sis {

class SISAppsPage : public SISPage {
public:
    static constexpr const char* kTitle = "Select what to share";

    QString title() const override { return kTitle; }
    QWidget* createWidget(Utils::ViewController& controller, QWidget* parent) override;
    void close(TKD::UiContext& ctx) override;
};

} // namespace Tallik::Conf::Sis
