/*
 * Shows a sign request as an attachment of a chat message and writes it into the message's
 * metadata as JSON. On sending, addToSendMessageTask hands the task's text and metadata to
 * writeMetadata, which starts a new request object or adds its file to the one already there.
 * Attachments written one after another into the same task thus end up as a single request.
 */
#include "Tallik/ESign/MADropBoxSignRequest.h"

#include "TKD/Zaz/ZazSendMsgTask.h"
#include "Tallik/Chat/AttachmentsList.h"
#include "Tallik/ESign/CloudFilesScreens.h"
#include "Tallik/Widgets/Media/FileWidget.h"
#include "TallikRest/Json.h"

#include <QLocale>

namespace Tallik::ESign {

using TallikRest::Json;
using TKL::DropboxSign::DropBoxSignPayment;

void MADropBoxSignRequest::addMore(Chat::AttachmentsList& list)
{
    CloudFilesScreens::addSignRequest(list.ctx(), list);
}

QWidget* MADropBoxSignRequest::buildListItemWidget(TKD::UiContext& ctx, QWidget* parent)
{
    auto* box = new QWidget(parent);
    const QString kind = templateId ? QStringLiteral("sign template") : QStringLiteral("sign document");
    auto* tile = new Widgets::FileWidget(ctx, dropBoxFileName, kind, box);
    tile->setGeometry(5, 0, Chat::AttachmentsList::kTileWidth - 10, Chat::AttachmentsList::kTileHeight);
    return box;
}

std::optional<QString> MADropBoxSignRequest::buildNoteWidget() const
{
    if (isSupportManyItems()) return QString("Combined into single Sign request.");
    return std::nullopt;
}

void MADropBoxSignRequest::addToSendMessageTask(TKD::Zaz::ZazSendMsgTask& task, TKD::Zaz::ZazChat&,
                                                std::function<void(bool)>)
{
    writeMetadata(task.text, task.appMeta, QDate::currentDate());
}

void MADropBoxSignRequest::writeMetadata(QString& text, QString& appMeta, const QDate& today) const
{
    // kNoText counts as no text, so a later attachment still records false after an earlier one
    // has put that placeholder into the message.
    const bool textProvided = !text.isEmpty() && text != kNoText;
    const char* source = payment == DropBoxSignPayment::account ? "subscription" : "tallik";
    Json signers = Json::object();
    if (signersSubscriptions)
        for (const auto& [role, uid] : *signersSubscriptions) signers[role.toStdString()] = uid;

    // With exceptions turned off, empty or malformed metadata gives a discarded value; it is
    // replaced by an empty object, which leads to the fresh request below.
    Json meta = Json::parse(appMeta.toStdString(), nullptr, false);
    if (meta.is_discarded() || !meta.is_object()) meta = Json::object();
    const Json* type = TallikRest::JsonRead::member(meta, "type");
    // The metadata already holds a sign request, so this file joins it: urls ["a"] and a fileUrl
    // "b" give ["a", "b"]. Keys not assigned here, such as template_id, keep their values.
    if (type && type->is_string() && type->get<std::string>() == "ex:dropboxsign") {
        Json urls = Json::array();
        if (const Json* old = TallikRest::JsonRead::member(meta, "file_urls"); old && old->is_array())
            for (const Json& u : *old)
                urls.push_back(u.is_string() ? u : Json(TallikRest::JsonRead::plain(u).toStdString()));
        if (fileUrl) urls.push_back(fileUrl->toStdString());
        meta["file_urls"] = urls;
        // A combined request no longer matches one file, so its name is built from the date; the
        // fixed locale keeps the month's name independent of the user's language.
        meta["drop_box_file_name"] =
            ("DropboxSign-" + QLocale(QLocale::English, QLocale::UnitedStates).toString(today, "d-MMM-yyyy") + ".pdf")
                .toStdString();
        if (signersSubscriptions) meta["signers_subscriptions"] = signers;
        meta["signature_request_source"] = source;
        meta["text_provided"] = textProvided;
        appMeta = QString::fromStdString(meta.dump());
        return;
    }
    // Metadata of another type is replaced as a whole, not merged.
    Json fresh = Json::object();
    fresh["type"] = "ex:dropboxsign";
    fresh["drop_box_file_name"] = dropBoxFileName.toStdString();
    if (fileUrl) fresh["file_urls"] = Json::array({fileUrl->toStdString()});
    if (templateId) fresh["template_id"] = templateId->toStdString();
    if (signersSubscriptions) fresh["signers_subscriptions"] = signers;
    fresh["signature_request_source"] = source;
    fresh["text_provided"] = textProvided;
    appMeta = QString::fromStdString(fresh.dump());
    // Done after textProvided is computed and stored, so the placeholder is not mistaken for the
    // user's own text.
    if (!textProvided) text = kNoText;
}

} // namespace Tallik::ESign
