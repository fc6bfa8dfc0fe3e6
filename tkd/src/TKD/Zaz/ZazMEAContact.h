#pragma once
// TKD::Zaz::ZazMEAContact: a contact card picked in the message editor; sent, it adds the contact
// to the task's shared contacts. Thread: the chat's UI thread.
#include "TKD/Zaz/ZazMsgEditorAttachment.h"

#include <memory>

namespace TKD::Zaz {

class ZazContact;

class ZazMEAContact : public virtual ZazMsgEditorAttachment {
public:
    explicit ZazMEAContact(std::shared_ptr<ZazContact> contact_) : contact(std::move(contact_)) {}

    void addToSendMessageTask(ZazSendMsgTask& task, ZazChat& chat, std::function<void(bool)> done) override;

    const std::shared_ptr<ZazContact> contact;
};

} // namespace TKD::Zaz
