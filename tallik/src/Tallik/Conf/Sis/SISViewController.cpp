/*
 * Settles the home page, then keeps the call for the pages to use.
 */
#include "Tallik/Conf/Sis/SISViewController.h"

#include "Tallik/Conf/Sis/SISPanelsPage.h"

namespace Tallik::Conf::Sis {

namespace {

std::shared_ptr<Utils::ViewPage> startPage(const SISViewController::PageBuilder& builder)
{
    std::shared_ptr<Utils::ViewPage> page = builder ? builder() : nullptr;
    return page ? page : std::make_shared<SISPanelsPage>();
}

} // namespace

// The builder runs while the base class is being initialised, before m_call is set.
SISViewController::SISViewController(TKD::UiContext& ctx, CallPtr call, const PageBuilder& startPageBuilder)
    : ViewController(ctx, startPage(startPageBuilder)), m_call(std::move(call))
{
}

} // namespace Tallik::Conf::Sis
