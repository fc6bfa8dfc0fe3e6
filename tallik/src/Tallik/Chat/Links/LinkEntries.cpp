#include "Tallik/Chat/Links/LinkEntries.h"

#include "Tallik/Chat/Links/ServiceLinkMatcher.h"

namespace Tallik::Chat::Links {

LinkEntries::Classified LinkEntries::classify(const TKD::Zaz::ZazTextEntry& entry,
                                              const std::optional<TKD::Zaz::ZazContactsInfo>& cards)
{
    if (entry.type == kMention) return {Span::mention, std::nullopt};
    if (entry.type != kLink) return {Span::plain, std::nullopt};
    if (cards)
        for (const TKD::Zaz::ZazContactCard& card : cards->contacts) {
            if (card.url != entry.text) continue;
            if (!cards->shared) return {Span::tallikUrl, card};
            return {cards->textProvided ? Span::defaultUrl : Span::omitted, std::nullopt};
        }
    return {Span::defaultUrl, std::nullopt};
}

QString LinkEntries::cardAction(const TKD::Zaz::ZazContactCard& card)
{
    return card.action.isEmpty() ? ServiceLinkMatcher::lastPathPart(card.url) : card.action;
}

QString LinkEntries::tallikUrlText(const QString& action, const QString& name, const QString& address)
{
    if (name.isEmpty()) return address;
    if (action == "call") return "Call to " + name;
    if (action == "chat") return "Text to " + name;
    if (action == "meet") return "Meeting with " + name;
    return name;
}

} // namespace Tallik::Chat::Links
