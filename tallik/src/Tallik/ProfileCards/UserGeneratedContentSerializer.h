#pragma once
// Tallik::ProfileCards::UserGeneratedContentSerializer: the profile-card document: {"contents":
// [card, ...]} with each card's keys in a fixed order. Reading keeps what is usable and drops the
// rest: a card with a value of the wrong type, or an element that is not an object, is skipped and
// named in the result's skipped list; only a document that is not an object, or whose "contents"
// is not a list, fails as a whole. Pay-me amounts read any JSON number, cut towards zero.
#include "TallikRest/Json.h"
#include "Tallik/ProfileCards/UserGeneratedContent.h"

#include <QByteArray>
#include <QStringList>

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
        QStringList skipped; // why each skipped card was skipped, in document order
    };

    // Throws TallikRest::JsonTypeError for a document that cannot be read at all.
    static Read deserialize(const std::shared_ptr<TKD::Zaz::ZazContact>& owner, const Json& document,
                            const Resolve& resolve);
    // The serializable cards in list order.
    static Json serialize(const UgcList& cards);
    // One card; throws std::logic_error for the placeholders.
    static Json serializeCard(const UserGeneratedContent& card);
    static QByteArray encode(const Json& document, bool pretty = false);
};

} // namespace Tallik::ProfileCards
