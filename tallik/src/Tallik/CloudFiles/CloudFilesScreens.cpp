#include "Tallik/ESign/CloudFilesScreens.h"

#include "Tallik/CloudFiles/DropBoxIntegration.h"
#include "Tallik/CloudFiles/DropBoxLoginScreen.h"
#include "Tallik/CloudFiles/ServiceLogo.h"

namespace Tallik::ESign {

using CloudFiles::DropBoxLoginScreen;
using CloudFiles::ServiceLogo;

void CloudFilesScreens::signLogin(TKD::UiContext& ctx, std::function<void()> gone)
{
    DropBoxLoginScreen::show(ctx, CloudFiles::DBLSMode::dropBoxSign, std::move(gone));
}

QWidget* CloudFilesScreens::signLogo(TKD::UiContext& ctx)
{
    return new ServiceLogo(ctx, ServiceLogo::Service::dropBoxSign);
}

void CloudFilesScreens::addSignRequest(TKD::UiContext& ctx, Chat::AttachmentsList& list)
{
    CloudFiles::DropBoxIntegration::addNewDropBoxSignRequest(ctx, list);
}

} // namespace Tallik::ESign
