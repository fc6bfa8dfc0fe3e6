/*
 * Both overloads hand the tap to the kit's Link and leave its other four options null or false, so
 * the context menu and the disabled flag stay unused.
 */
#include "Tallik/Widgets/Controls/Plain/Link.h"

#include "Tallik/Widgets/Controls/Link.h"

namespace Tallik::Widgets::Plain {

void Link::attach(QWidget* target, std::function<void()> onTap)
{
    Widgets::Link::attach(target, {std::move(onTap), nullptr, false, nullptr, nullptr});
}

void Link::attach(TKD::UiContext& ctx, QWidget* target, std::function<void()> onTap,
                  std::shared_ptr<PointerState> state)
{
    Widgets::Link::attach(ctx, target, {std::move(onTap), nullptr, false, nullptr, nullptr}, std::move(state));
}

} // namespace Tallik::Widgets::Plain
