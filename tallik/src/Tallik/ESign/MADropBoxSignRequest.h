#pragma once
// Tallik::ESign::MADropBoxSignRequest: a signature request attached in a chat's message editor: its
// tile (the document's name over "sign template" or "sign document"), its note above the strip and,
// for a file-based request, "add more", which starts another request for the same message. Sent as
// the message's "ex:dropboxsign" metadata for the service to act on; file-based requests of one
// message merge into one request over all their files.
#include "TKL/DropboxSign/DropBoxSignPayment.h"
#include "Tallik/Chat/EditorAttachment.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <map>
#include <optional>

namespace Tallik::ESign {

class MADropBoxSignRequest : public Chat::EditorAttachment {
public:
    static constexpr const char* kNoText = "Signature request";

    bool isSupportManyItems() const override { return fileUrl && !templateId; }
    void addMore(Chat::AttachmentsList& list) override;
    QWidget* buildListItemWidget(TKD::UiContext& ctx, QWidget* parent) override;
    // The strip's note above the attachments, none for a template.
    std::optional<QString> buildNoteWidget() const override;

    void addToSendMessageTask(TKD::Zaz::ZazSendMsgTask& task, TKD::Zaz::ZazChat& chat,
                              std::function<void(bool)> done) override;
    // The metadata and text of a message after this attachment, given today's local date.
    void writeMetadata(QString& text, QString& appMeta, const QDate& today) const;

    QString dropBoxFileName;
    std::optional<QString> fileUrl;
    std::optional<QString> templateId;
    std::optional<std::map<QString, int64_t>> signersSubscriptions;
    TKL::DropboxSign::DropBoxSignPayment payment = TKL::DropboxSign::DropBoxSignPayment::none;
};

} // namespace Tallik::ESign
