/*
 * Writes a poll as JSON text and puts it into a send task.
 */
#include "TKD/Zaz/ZazMEAPoll.h"

#include "TKD/Zaz/ZazMetaJson.h"
#include "TKD/Zaz/ZazSendMsgTask.h"

namespace TKD::Zaz {

QString ZazMEAPoll::serialize(bool textProvided) const
{
    Json o = Json::object();
    o["type"] = "poll";
    o["question"] = question.toStdString();
    o["is_multiple"] = isMultiple;
    Json opts = Json::array();
    for (const QString& s : options) opts.push_back(s.toStdString());
    o["options"] = std::move(opts);
    o["text_provided"] = textProvided;
    // Invalid UTF-8 is replaced; the default handler would throw.
    return QString::fromStdString(o.dump(-1, ' ', false, Json::error_handler_t::replace));
}

void ZazMEAPoll::addToSendMessageTask(ZazSendMsgTask& task, ZazChat&, std::function<void(bool)>)
{
    // Must be read before the question fills the empty text, or each poll would claim a text of
    // its own.
    const bool textProvided = !task.text.isEmpty();
    task.appMeta = serialize(textProvided);
    if (!textProvided) task.text = question;
}

} // namespace TKD::Zaz
