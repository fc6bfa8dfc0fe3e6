#pragma once
// Tallik::Conf::Sis::SISPanelsPage: the share selection's monitors page, "Select an option to
// share": a SISPanelsView whose "Choose apps" pushes a SISAppsPage onto the stack. GUI thread.
#include "Tallik/Conf/Sis/SISPage.h"

namespace Tallik::Conf::Sis {

class SISPanelsPage : public SISPage {
public:
    static constexpr const char* kTitle = "Select an option to share";

    QString title() const override { return kTitle; }
    QWidget* createWidget(Utils::ViewController& controller, QWidget* parent) override;
};

} // namespace Tallik::Conf::Sis
