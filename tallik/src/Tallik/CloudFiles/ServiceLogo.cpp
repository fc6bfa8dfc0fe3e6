/*
 * Builds a one-row widget from a mark and a name, both chosen by the same service value. Any value
 * but dropBoxSign takes the plain Dropbox branch, in the constructor as in nameOf, so a new
 * service needs a case in both places.
 */
#include "Tallik/CloudFiles/ServiceLogo.h"

#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"

#include <QHBoxLayout>

namespace Tallik::CloudFiles {

using namespace Widgets;

ServiceLogo::ServiceLogo(TKD::UiContext& ctx, Service service, QWidget* parent) : QWidget(parent)
{
    setObjectName("serviceLogo");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    const bool sign = service == Service::dropBoxSign;
    row->addWidget(new AssetIcon(ctx, sign ? "assets/img/dropbox_sign_mark.svg" : "assets/img/dropbox.svg", {28, 28}));
    auto* name = KitLabel::make(nameOf(service), KitFont::semibold(16), QColor::fromRgba(KitColors::darkText));
    name->setObjectName("serviceName");
    row->addWidget(name);
    // The stretch takes the spare width, so the mark and the name stay together at the left edge.
    row->addStretch(1);
}

QString ServiceLogo::nameOf(Service service)
{
    return service == Service::dropBoxSign ? "Dropbox Sign" : "Dropbox";
}

} // namespace Tallik::CloudFiles
