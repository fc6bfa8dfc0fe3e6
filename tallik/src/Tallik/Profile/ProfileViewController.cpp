#include "Tallik/Profile/ProfileViewController.h"

#include "TKD/UiContext.h"
#include "Tallik/Account/ChangeCellPhonePage.h"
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
    const bool cellPhone = dynamic_cast<const Account::ChangeCellPhonePage*>(currentPage().get()) != nullptr;
    return ViewController::createWidgetWithTitle(context, cellPhone ? Utils::ViewPageTitleType::tiny
                                                                    : Utils::ViewPageTitleType::full);
}

} // namespace Tallik::Profile
