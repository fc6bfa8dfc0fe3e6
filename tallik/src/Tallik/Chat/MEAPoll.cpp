#include "Tallik/Chat/MEAPoll.h"

#include "Tallik/Chat/EditorStdAttachmentTile.h"

#include "TKD/Zaz/ZazPollInfo.h"
#include "TKD/Zaz/ZazSendMsgTask.h"

namespace Tallik::Chat {

MEAPoll::MEAPoll(const TKD::Zaz::ZazPollInfo& info) : ZazMEAPoll(info.question, info.options, info.isMultiple) {}

void MEAPoll::addToSendMessageTask(TKD::Zaz::ZazSendMsgTask& task, TKD::Zaz::ZazChat&, std::function<void(bool)>)
{
    const bool textProvided = !task.text.isEmpty();
    task.appMeta = serialize(textProvided);
    if (!textProvided) task.text = question;
}

QWidget* MEAPoll::buildListItemWidget(TKD::UiContext& ctx, QWidget* parent)
{
    return new EditorStdAttachmentTile(ctx, title(), subtitle(), kIcon, isRewerseColor(), parent);
}

} // namespace Tallik::Chat
