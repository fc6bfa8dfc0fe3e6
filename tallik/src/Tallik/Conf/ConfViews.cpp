/*
 * Finds the window's one set of view factories and makes the plain widgets used without them.
 */
#include "Tallik/Conf/ConfViews.h"

#include "TKD/UiContext.h"

namespace Tallik::Conf {

ConfViews& ConfViews::of(TKD::UiContext& ctx)
{
    return ctx.single<ConfViews>();
}

QWidget* ConfViews::placeholder(const QString& name)
{
    auto* w = new QWidget;
    w->setObjectName(name);
    return w;
}

} // namespace Tallik::Conf
