/*
 * Loads a page's pane width from the configuration on construction and writes the current
 * firstSize back on save().
 */
#include "Tallik/Widgets/Layout/SplitterState.h"

#include "TKD/TkdAppConfig.h"

namespace Tallik::Widgets {

SplitterState::SplitterState(TKD::UiContext& ctx, Pages page, double firstSize, double minFirstSize,
                             double minSecondSize)
    : page(page), minFirstSize(minFirstSize), minSecondSize(minSecondSize), firstSize(firstSize), m_ctx(ctx)
{
    const uint32_t stored = TKD::TkdAppConfig::of(m_ctx).ui.getSplitterTabSize(page);
    // Zero stands for no stored width and keeps the argument; the parameter hides the member,
    // hence this->.
    if (stored != 0) this->firstSize = stored;
}

void SplitterState::save()
{
    TKD::TkdAppConfig::of(m_ctx).ui.setSplitterTabSize(page, firstSize);
}

} // namespace Tallik::Widgets
