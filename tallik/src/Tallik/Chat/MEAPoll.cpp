#include "Tallik/Chat/MEAPoll.h"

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

} // namespace Tallik::Chat
