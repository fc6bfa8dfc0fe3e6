#pragma once
// Tallik::CallFlow::FlowMeetingOwner: who owns a meeting link, for the cards that show a dial or
// voicemail number by its meeting link: the account's own subscription with that link, else the
// service's answer. Also the current persona's contacts list the cards read contacts from.
#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

namespace TKD {
class UiContext;
}
namespace TKD::Zaz {
class ZazContact;
class ZazContactsList;
} // namespace TKD::Zaz

namespace Tallik::CallFlow {

class FlowMeetingOwner {
public:
    static std::shared_ptr<TKD::Zaz::ZazContactsList> contacts(TKD::UiContext& ctx);
    // The contact of userId with its short info loaded; null without a contacts list.
    static std::shared_ptr<TKD::Zaz::ZazContact> contactFor(TKD::UiContext& ctx, uint64_t userId);
    // The contact of the account's subscription whose meeting link is url (of id 0 when none).
    // When that id is below 1 the service is asked; found gets the owner's id, unless guard is
    // gone by then or the request fails.
    static std::shared_ptr<TKD::Zaz::ZazContact> lookUp(TKD::UiContext& ctx, const QString& url,
                                                        QPointer<QObject> guard,
                                                        std::function<void(uint64_t ownerId)> found);
};

} // namespace Tallik::CallFlow
