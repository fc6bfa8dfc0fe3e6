// UIMessage::create: the item class of each message kind.
#include "Tallik/Chat/Messages/AttachmentMessage.h"
#include "Tallik/Chat/Messages/CallMessage.h"
#include "Tallik/Chat/Messages/ChatInviteMessage.h"
#include "Tallik/Chat/Messages/ChatStripePaymentMessage.h"
#include "Tallik/Chat/Messages/DropBoxSignMessage.h"
#include "Tallik/Chat/Messages/EmailMessage.h"
#include "Tallik/Chat/Messages/GiphyMessage.h"
#include "Tallik/Chat/Messages/JoinLeaveMessage.h"
#include "Tallik/Chat/Messages/MeetingInfoMessage.h"
#include "Tallik/Chat/Messages/NdaMessage.h"
#include "Tallik/Chat/Messages/PodcastMessage.h"
#include "Tallik/Chat/Messages/PollMessage.h"
#include "Tallik/Chat/Messages/QuoteMessage.h"
#include "Tallik/Chat/Messages/RecordingMessage.h"
#include "Tallik/Chat/Messages/SharedContactMessage.h"
#include "Tallik/Chat/Messages/SmsInviteMessage.h"
#include "Tallik/Chat/Messages/TextMessage.h"
#include "Tallik/Chat/Messages/UIMessage.h"
#include "Tallik/Chat/Messages/VoicemailMessage.h"

#include "TKD/Zaz/ZazMessage.h"

namespace Tallik::Chat::Messages {

using TKD::Zaz::ZazMsgType;

// Picks the item class from the message type and passes both shared pointers on to its
// constructor. The message is read at once and must not be null. Each path returns a new object,
// so the caller gets an item even for a type that has no case.
std::unique_ptr<UIMessage> UIMessage::create(const MessagePtr& m, const ContextPtr& c)
{
    // The class cannot be deduced, as the lambda takes no arguments, so each call names it through
    // operator().
    const auto make = [&]<class T>() -> std::unique_ptr<UIMessage> { return std::make_unique<T>(m, c); };
    switch (m->type) {
    case ZazMsgType::regular: return make.operator()<TextMessage>();
    case ZazMsgType::attachment:
        // An attachment that carries contacts gets the same class as the contacts type below.
        // contactsInfo may be null and is tested before shared is read.
        if (m->isHavePSTNContacts() || (m->contactsInfo && m->contactsInfo->shared))
            return make.operator()<SharedContactMessage>();
        return make.operator()<AttachmentMessage>();
    // These three types share one class, which receives just the message and the context, so a
    // difference between them has to come from the message.
    case ZazMsgType::join:
    case ZazMsgType::leave:
    case ZazMsgType::shareHistory: return make.operator()<JoinLeaveMessage>();
    case ZazMsgType::quote: return make.operator()<QuoteMessage>();
    case ZazMsgType::giphy: return make.operator()<GiphyMessage>();
    case ZazMsgType::spcRecording:
    case ZazMsgType::confRecording: return make.operator()<RecordingMessage>();
    case ZazMsgType::call: return make.operator()<CallMessage>();
    case ZazMsgType::voicemail: return make.operator()<VoicemailMessage>();
    case ZazMsgType::smsInvite: return make.operator()<SmsInviteMessage>();
    case ZazMsgType::chatInvite: return make.operator()<ChatInviteMessage>();
    case ZazMsgType::stripePayment:
    case ZazMsgType::stripeInvoice: return make.operator()<ChatStripePaymentMessage>();
    case ZazMsgType::contacts: return make.operator()<SharedContactMessage>();
    case ZazMsgType::nda: return make.operator()<NdaMessage>();
    case ZazMsgType::dropBoxSign: return make.operator()<DropBoxSignMessage>();
    case ZazMsgType::poll: return make.operator()<PollMessage>();
    case ZazMsgType::meetingInfo: return make.operator()<MeetingInfoMessage>();
    case ZazMsgType::podcast: return make.operator()<PodcastMessage>();
    case ZazMsgType::email: return make.operator()<EmailMessage>();
    // A type without a case gets the text item, the same as a regular message, so it still has a
    // row in the history.
    default: return make.operator()<TextMessage>();
    }
}

} // namespace Tallik::Chat::Messages
