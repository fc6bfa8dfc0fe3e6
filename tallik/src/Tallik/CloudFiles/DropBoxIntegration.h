#pragma once
// Tallik::CloudFiles::DropBoxIntegration: the message editor's "Dropbox" entry (the cloud files
// picked on the files screen join the editor's attachments) and its "Dropbox Sign" entry: a new
// e-signature request takes the payment choice and signers of the editor's first request (asking
// for the payment when none is fixed), then its document from the computer (uploaded first), from
// the cloud storage or from a template of the e-signature account, then its signers unless known,
// and joins the editor's attachments. install() puts the entry's action in the window's add menu.
// saveAttachmentToDropBox is a received attachment's "Save to Dropbox": once linked, the file from
// the attachments' download cache behind "Downloading attachment", then SaveToDropBox, then the
// files screen searching for the saved name. Thread: UI thread.
#include "TKL/Dropbox/DBFile.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace TKD {
class UiContext;
}

namespace Tallik::Chat {
class AttachmentsList;
}

namespace Tallik::CloudFiles {

struct DropBoxIntegration {
    // The file dialog for one document to sign; none after a cancel. Tests put theirs here.
    using Picker = std::function<void(std::function<void(std::optional<QString> path)> done)>;
    static constexpr int kUploadKind = 12; // user-generated content

    static void install(TKD::UiContext& ctx);
    static void setDocumentPicker(TKD::UiContext& ctx, Picker picker);
    static void addNewDropBoxSignRequest(TKD::UiContext& ctx, Chat::AttachmentsList& list);
    static void addNewDropBoxFile(TKD::UiContext& ctx, Chat::AttachmentsList& list);
    // url: the attachment's download address; announced: the size its message gives (0: unknown).
    static void saveAttachmentToDropBox(TKD::UiContext& ctx, const QString& fileName, const QString& url,
                                        uint64_t announced);
    // The name a file at path is stored under in the cloud storage: its own base name when it
    // consists only of ASCII letters, digits, spaces and "-_=+()*.", else newUuid's text followed by
    // the name's extension (from its last ".", the dot included).
    static QString uploadFileName(const QString& path, const std::function<QString()>& newUuid);
    // "Wrong format": the picked file is neither a document nor a picture.
    static void showWrongSignDocumentFormatDialog(TKD::UiContext& ctx);
    // The files screen's answer: each file offered to the list, in order.
    static void addFiles(TKD::UiContext& ctx, Chat::AttachmentsList& list,
                         const std::vector<TKL::Dropbox::DBFile>& files);
};

} // namespace Tallik::CloudFiles
