#pragma once
// Tallik::Conf::Sis::SISPage: a page of the share selection's frame (the monitors page or the
// applications page): full title, a back button, no inner margin, and the round close button on
// the right, which closes the frame. Its view reaches the call and the window through the
// SISViewController that shows it. GUI thread.
#include "Tallik/Utils/ViewPage.h"

namespace TKD {
class UiContext;
}

namespace Tallik::Conf::Sis {

class SISViewController;

class SISPage : public Utils::ViewPage {
public:
    SISPage() : ViewPage(false) {}

    QWidget* rightButton(QWidget* parent) override;
    Utils::ViewPageTitleType fixPageTitleType(Utils::ViewPageTitleType) const override
    {
        return Utils::ViewPageTitleType::full;
    }

    // What the close button does: removes the frame (the top overlay item).
    virtual void close(TKD::UiContext& ctx);

protected:
    // The stack that shows the page, or null while none holds it.
    SISViewController* sisController() const;
};

} // namespace Tallik::Conf::Sis
