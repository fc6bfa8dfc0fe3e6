#pragma once
// TKD::Zaz::ZazMEAPoll: a poll the message editor attaches; serialize writes the app metadata
// the poll reader reads back. Sent, it writes that metadata into the task ("text_provided" when the
// task has a text of its own) and gives a task without text the question. Thread: its UI thread.
#include "TKD/Zaz/ZazMsgEditorAttachment.h"

#include <QString>
#include <QStringList>

namespace TKD::Zaz {

class ZazMEAPoll : public virtual ZazMsgEditorAttachment {
public:
    ZazMEAPoll(QString question_, QStringList options_, bool isMultiple_)
        : question(std::move(question_)), options(std::move(options_)), isMultiple(isMultiple_)
    {}

    // {"type":"poll","question":...,"is_multiple":...,"options":[...],"text_provided":...}
    QString serialize(bool textProvided) const;
    void addToSendMessageTask(ZazSendMsgTask& task, ZazChat& chat, std::function<void(bool)> done) override;

    QString question;
    QStringList options;
    bool isMultiple = false;
};

} // namespace TKD::Zaz
