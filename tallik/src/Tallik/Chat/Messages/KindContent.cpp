/*
 * Builds the shared column of a kind's own content over the message text, and finds the main
 * persona and its user id through the context's client, looked up afresh on each call.
 */
#include "Tallik/Chat/Messages/KindContent.h"

#include "Tallik/Chat/Messages/FlexElement.h"
#include "Tallik/Chat/Messages/PaintElement.h"
#include "Tallik/Chat/Messages/TextMessage.h"

#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazPersona.h"

namespace Tallik::Chat::Messages {

std::unique_ptr<Elements::Element> KindContent::withText(const GroupMessage& item,
                                                         std::unique_ptr<Elements::Element> content,
                                                         bool showEditedMark)
{
    auto column = FlexElement::column();
    column->add(std::move(content));
    // One unit wide, so the gap adds height without setting the column's width.
    column->add(std::make_unique<PaintElement>(QSizeF(1, 10)));
    column->add(TextMessage::buildMainText(item, showEditedMark));
    return column;
}

std::shared_ptr<TKD::Zaz::ZazPersona> KindContent::mainPersona(TKD::UiContext& ctx)
{
    auto* client = TKD::Zaz::ZazClient::single(ctx);
    return client ? client->mainPersona() : nullptr;
}

uint64_t KindContent::mainUid(TKD::UiContext& ctx)
{
    // A missing client arrives here as a null persona, so this one check covers both cases.
    const auto persona = mainPersona(ctx);
    return persona ? persona->uid() : 0;
}

} // namespace Tallik::Chat::Messages
