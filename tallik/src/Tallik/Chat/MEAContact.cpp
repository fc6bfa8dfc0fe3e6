/*
 * Draws a contact as a card in the editor's strip and, at send time, gives the task the contact
 * along with a resolver that the task can call to get a vCard file for it.
 */
#include "Tallik/Chat/MEAContact.h"

#include "TKD/Zaz/ZazContact.h"
#include "TKD/Zaz/ZazSendMsgTask.h"
#include "Tallik/Chat/AttachmentsList.h"
#include "Tallik/Chat/Elements/ElementWidget.h"
#include "Tallik/Chat/Messages/SharedContactWidget.h"
#include "Tallik/Utils/ContactTransfer.h"

namespace Tallik::Chat {

QWidget* MEAContact::buildListItemWidget(TKD::UiContext& ctx, QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName("AttachmentContact");
    auto* card = new Elements::ElementWidget(box);
    // The card starts at 5 and is 10 px narrower than the tile, which leaves a 5 px gap on both
    // sides.
    card->setGeometry(5, 0, AttachmentsList::kTileWidth - 10, AttachmentsList::kTileHeight);
    Messages::SharedContactWidget::Fields fields;
    fields.contact = contact;
    fields.size = QSizeF(AttachmentsList::kTileWidth - 10, AttachmentsList::kTileHeight);
    fields.onTap = [] {};
    card->setRoot(std::make_unique<Messages::SharedContactWidget>(ctx, std::move(fields)));
    return box;
}

void MEAContact::addMore(AttachmentsList& list)
{
    list.addNewContact();
}

void MEAContact::addToSendMessageTask(TKD::Zaz::ZazSendMsgTask& task, TKD::Zaz::ZazChat& chat,
                                                   std::function<void(bool)> done)
{
    if (!contact) return;
    ZazMEAContact::addToSendMessageTask(task, chat, std::move(done));
    // The resolver holds the context and not this attachment, so it does not depend on the
    // attachment still existing when the task calls it; the context must outlive the task.
    TKD::UiContext* ctx = &m_ctx;
    task.contactResolver = [ctx](const std::shared_ptr<TKD::Zaz::ZazContact>& c,
                                 std::function<void(std::optional<QString>)> done) {
        if (!c) return done(std::nullopt);
        Utils::ContactTransfer::createVCardFileFromContact(*ctx, *c)->then([done](const std::optional<QString>* path,
                                                                                  std::exception_ptr) {
            // A missing result is passed on as nullopt, so the task gets an answer in that case
            // too.
            done(path ? *path : std::nullopt);
        });
    };
}

} // namespace Tallik::Chat
