#pragma once
// Tallik::Chat::Links::LinkEntries: how the runs of a message text become the spans of its rich
// text: plain text, a mention, an ordinary link, a service user link drawn from its contact card
// (with the card's readable text), or a link left out because its card shows it. Plain functions
// over the message's values; any thread.
#include "TKD/Zaz/ZazContactsInfo.h"
#include "TKD/Zaz/ZazTextEntry.h"

#include <QString>

#include <optional>

namespace Tallik::Chat::Links {

class LinkEntries {
public:
    static constexpr uint32_t kLink = TKD::Zaz::ZazTextEntry::Link;
    static constexpr uint32_t kMention = TKD::Zaz::ZazTextEntry::Mention;

    enum class Span { plain, mention, defaultUrl, tallikUrl, omitted };
    struct Classified {
        Span span = Span::plain;
        // The matching card of a service user link.
        std::optional<TKD::Zaz::ZazContactCard> card;
    };

    static Classified classify(const TKD::Zaz::ZazTextEntry& entry,
                               const std::optional<TKD::Zaz::ZazContactsInfo>& cards);
    // The action of a card: its own, else the address's last path part.
    static QString cardAction(const TKD::Zaz::ZazContactCard& card);
    // "Call to <name>", "Text to <name>", "Meeting with <name>" or the name; the address without a name.
    static QString tallikUrlText(const QString& action, const QString& name, const QString& address);
};

} // namespace Tallik::Chat::Links
