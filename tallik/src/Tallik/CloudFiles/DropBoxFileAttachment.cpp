#include "Tallik/CloudFiles/DropBoxFileAttachment.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazSendAttachmentInfo.h"
#include "TKD/Zaz/ZazSendMsgTask.h"
#include "Tallik/CloudFiles/DropBoxIntegration.h"
#include "Tallik/Widgets/FileWidget.h"

namespace Tallik::CloudFiles {

namespace {

// A file stored elsewhere, sent by its link; nothing to prepare.
class LinkedFile final : public TKD::Zaz::ZazSendAttachmentInfo, public std::enable_shared_from_this<LinkedFile> {
public:
    LinkedFile(QString url, QString name, int64_t size, bool image)
        : m_url(std::move(url)), m_name(std::move(name)), m_size(size), m_image(image)
    {}
    bool isReady2Send() const override { return true; }
    bool isExternal() const override { return true; }
    void prepare(Prepared done) override { done(shared_from_this(), QString()); }
    void addToSMR(TKD::UiContext& ctx, tkd_zaz_smr* request) override
    {
        addExternalFile(ctx, request, m_url, m_name, uint64_t(std::max<int64_t>(m_size, 0)), m_image);
    }
    QString describe() const override { return "cloud file " + m_name; }

private:
    QString m_url, m_name;
    int64_t m_size;
    bool m_image;
};

} // namespace

QWidget* DropBoxFileAttachment::buildListItemWidget(TKD::UiContext& ctx, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* tile = new Widgets::FileWidget(ctx, file.name, QString("Dropbox"), box);
    tile->setGeometry(5, 0, 140, 115);
    return box;
}

void DropBoxFileAttachment::addMore(Chat::EditorAttachmentsList& list)
{
    DropBoxIntegration::addNewDropBoxFile(m_ctx, list);
}

void DropBoxFileAttachment::addToSendMessageTask(TKD::Zaz::ZazSendMsgTask& task, TKD::Zaz::ZazChat&,
                                                 std::function<void(bool)>)
{
    if (!file.downloadUrl()) {
        m_ctx.log.error("Dropbox file " + file.name + " has no link and is not sent");
        return;
    }
    task.attachments.push_back(std::make_shared<LinkedFile>(*file.downloadUrl(), file.name, file.size, file.isImage()));
}

} // namespace Tallik::CloudFiles
