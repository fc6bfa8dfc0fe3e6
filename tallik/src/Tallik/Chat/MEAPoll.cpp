/*
 * Builds the poll attachment from the question, options and multiple flag of a poll info, and has
 * the strip's standard tile builder draw it.
 */
#include "Tallik/Chat/MEAPoll.h"

#include "Tallik/Chat/AttachmentsList.h"
#include "Tallik/Chat/EditorStdAttachmentTile.h"

#include "TKD/Zaz/ZazPollInfo.h"

namespace Tallik::Chat {

MEAPoll::MEAPoll(const TKD::Zaz::ZazPollInfo& info) : ZazMEAPoll(info.question, info.options, info.isMultiple) {}

QWidget* MEAPoll::buildListItemWidget(TKD::UiContext& ctx, QWidget* parent)
{
    return AttachmentsList::stdAttachmentWidget1(ctx, title(), subtitle(), kIcon, isRewerseColor(), parent);
}

} // namespace Tallik::Chat
