/*
 * Builds request 7 without entries; the request number alone says what is wanted.
 */
#include "ZAZ/UI/APICreditCardDel.h"

#include "UCP/PKT/APIRequest.h"

namespace ZAZ::UI {

UCP::PKT::APIRequest* APICreditCardDel::makePacket()
{
    auto* p = new UCP::PKT::APIRequest(7, 0);
    return p;
}

} // namespace ZAZ::UI
