#include "Tallik/Chat/History/ZazFoundResult.h"

#include "TKD/Zaz/ZazSearchResult.h"

namespace Tallik::Chat::History {

MsgHandle ZazFoundResult::foundMessage() const
{
    return m_result->foundMessage();
}
void ZazFoundResult::open()
{
    m_result->open();
}
void ZazFoundResult::close()
{
    m_result->close();
}

} // namespace Tallik::Chat::History
