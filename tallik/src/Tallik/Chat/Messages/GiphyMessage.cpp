/*
 * Builds the bubble's content as a GiphyWidget for the id in the message's giphy metadata; without
 * such metadata the id is empty.
 */
#include "Tallik/Chat/Messages/GiphyMessage.h"

#include "Tallik/Chat/Messages/GiphyWidget.h"

#include "TKD/Zaz/ZazGiphyMeta.h"
#include "TKD/Zaz/ZazMessage.h"

namespace Tallik::Chat::Messages {

QString GiphyMessage::gifId() const
{
    const auto* meta = message->metaAs<TKD::Zaz::ZazGiphyMeta>();
    return meta ? meta->id : QString();
}

std::unique_ptr<Elements::Element> GiphyMessage::createContent()
{
    return std::make_unique<GiphyWidget>(ui(), gifId());
}

} // namespace Tallik::Chat::Messages
