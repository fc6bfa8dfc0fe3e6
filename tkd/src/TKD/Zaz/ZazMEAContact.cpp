/*
 * Passes the picked contact on to a send task; a null contact adds nothing.
 */
#include "TKD/Zaz/ZazMEAContact.h"

#include "TKD/Zaz/ZazSendMsgTask.h"

namespace TKD::Zaz {

void ZazMEAContact::addToSendMessageTask(ZazSendMsgTask& task, ZazChat&, std::function<void(bool)>)
{
    if (contact) task.sharedContacts.push_back(contact);
}

} // namespace TKD::Zaz
