#pragma once
// TKL::DropboxSign::MADropBoxSignRequest: a signature request attached in a chat's message editor,
// sent as the message's "ex:dropboxsign" metadata for the service to act on. File-based requests of
// one message merge into one request over all their files.
#include "TKD/Zaz/ZazMsgEditorAttachment.h"
#include "TKL/DropboxSign/DropBoxSignPayment.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <map>
#include <optional>

namespace TKL::DropboxSign {

class MADropBoxSignRequest : public TKD::Zaz::ZazMsgEditorAttachment {
public:
    static constexpr const char* kNoText = "Signature request";

    bool isSupportManyItems() const { return fileUrl && !templateId; }
    // The strip's note above the attachments, none for a template.
    std::optional<QString> noteText() const;

    void addToSendMessageTask(TKD::Zaz::ZazSendMsgTask& task, TKD::Zaz::ZazChat& chat,
                              std::function<void(bool)> done) override;
    // The metadata and text of a message after this attachment, given today's local date.
    void writeMetadata(QString& text, QString& appMeta, const QDate& today) const;

    QString dropBoxFileName;
    std::optional<QString> fileUrl;
    std::optional<QString> templateId;
    std::optional<std::map<QString, int64_t>> signersSubscriptions;
    DropBoxSignPayment payment = DropBoxSignPayment::none;
};

} // namespace TKL::DropboxSign
