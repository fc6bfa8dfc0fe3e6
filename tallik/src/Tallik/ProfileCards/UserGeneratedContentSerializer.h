#pragma once
// Tallik::ProfileCards::UserGeneratedContentSerializer: the profile-card document: {"contents":
// [card, ...]} with each card's keys in a fixed order. Reading drops cards with nothing usable left
// (no link, no stored file, no readable contact, an empty memo, no number the owner still has), but
// a value of the wrong type anywhere, or an element of "contents" that is not an object, fails the
// whole read: nothing is read in part, so a save never writes back a list with a card left out.
// Pay-me amounts are all whole numbers, or else all real numbers cut towards zero.
#include "TallikRest/Json.h"
#include "Tallik/ProfileCards/UserGeneratedContent.h"

#include <QByteArray>

#include <functional>
#include <memory>

namespace Tallik::ProfileCards {

class UserGeneratedContentSerializer {
public:
    using Json = TallikRest::Json;
    // The service user's contact for a user id (the selected persona's list); invalid when unknown.
    using Resolve = std::function<std::shared_ptr<TKD::Zaz::ZazContact>(uint64_t userId)>;
    struct Read {
        UgcList cards;
    };

    // Throws TallikRest::JsonTypeError (or a JSON error) for a document that cannot be read.
    static Read deserialize(const std::shared_ptr<TKD::Zaz::ZazContact>& owner, const Json& document,
                            const Resolve& resolve);
    // The serializable cards in list order.
    static Json serialize(const UgcList& cards);
    // One card; throws std::logic_error for the placeholders.
    static Json serializeCard(const UserGeneratedContent& card);
    static QByteArray encode(const Json& document, bool pretty = false);
};

} // namespace Tallik::ProfileCards
