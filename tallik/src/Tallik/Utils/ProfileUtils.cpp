/*
 * Chains the asynchronous steps of a subscription delete, from confirmation through progress
 * dialog to request, and builds profile links from the client's persona data. Nothing is sent
 * unless the user confirms. Both entry points work through the window's context, which the delete
 * callbacks hold by reference, so it must outlive them.
 */
#include "Tallik/Utils/ProfileUtils.h"

#include "TKD/Rest/TkdRESTSubscriptionRemoveRequest.h"
#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazContact.h"
#include "TKD/Zaz/ZazPersona.h"
#include "Tallik/Widgets/Dialogs/ProgressHold.h"
#include "Tallik/Widgets/Dialogs/TallikConfirmDialog.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"

namespace Tallik::Utils {

using TallikRest::Account::SubscriptionType;

namespace {

struct DeleteTexts {
    QString title;
    QString question;
    QString failure;
};

// A kind without a case of its own falls past the switch to the neutral subscription texts.
DeleteTexts deleteTexts(SubscriptionType kind)
{
    switch (kind) {
    case SubscriptionType::persona:
        return {"Delete Persona", "Are you sure you want to delete this persona?", "Persona delete failed"};
    case SubscriptionType::flow:
        return {"Delete Flow", "Are you sure you want to delete this flow?", "Flow delete failed"};
    }
    return {"Delete subscription", "Are you sure you want to delete this subscription?", "Subscription delete failed"};
}

} // namespace

void ProfileUtils::deleteSubscription(TKD::UiContext& ctx, uint64_t subscriptionId, SubscriptionType kind)
{
    const DeleteTexts texts = deleteTexts(kind);
    // failure is copied into the callback, as texts is a local of this call and the answer may
    // come after it has returned.
    Widgets::TallikConfirmDialog::push(
        ctx, {texts.title, texts.question, "No", "Yes", [&ctx, subscriptionId, failure = texts.failure] {
                  auto progress = Widgets::ProgressHold::show(ctx);
                  auto request = TKD::Rest::TkdRESTSubscriptionRemoveRequest::create(ctx, subscriptionId);
                  // The request keeps itself in the window's registry until it ends.
                  request->start([&ctx, progress, failure](const std::optional<TKD::Rest::TkdRESTError>& error) {
                      // The progress dialog is hidden for success and failure alike, and before a
                      // warning is shown. Success shows nothing further here.
                      progress->hide();
                      if (error) Widgets::TallikWarningDialog::showError(ctx, failure, *error);
                  });
              }});
}

QString ProfileUtils::getSubscriptionUrl(TKD::UiContext& ctx, uint64_t subscriptionId)
{
    // Client, persona and call number are needed in turn; the first one missing ends the search
    // with an empty string, so callers must treat "" as no link.
    TKD::Zaz::ZazClient* client = TKD::Zaz::ZazClient::single(ctx);
    if (!client) return {};
    auto persona = client->findPersona(subscriptionId);
    if (!persona) return {};
    auto contact = persona->contact();
    const QString number = contact ? contact->callNumber() : QString();
    if (number.isEmpty()) return {};
    return ctx.tkd.webURL() + "/u/" + TKD::Zaz::ZazPhoneNumberInfo::makeE164(number);
}

} // namespace Tallik::Utils
