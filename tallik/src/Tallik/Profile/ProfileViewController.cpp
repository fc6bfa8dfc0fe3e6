#include "Tallik/Profile/ProfileViewController.h"

#include "TKD/UiContext.h"
#include "Tallik/Profile/ProfileHomePage.h"

namespace Tallik::Profile {

ProfileViewController::ProfileViewController(TKD::UiContext& ctx)
    : ViewController(ctx, std::make_shared<ProfileHomePage>(ctx))
{}

ProfileViewController& ProfileViewController::instance(TKD::UiContext& ctx)
{
    return ctx.single<ProfileViewController>();
}

QWidget* ProfileViewController::createWidgetWithTitle(QWidget* context)
{
    // The cell-phone change page comes with the account settings; every page here takes the full title.
    return ViewController::createWidgetWithTitle(context, Utils::ViewPageTitleType::full);
}

} // namespace Tallik::Profile
