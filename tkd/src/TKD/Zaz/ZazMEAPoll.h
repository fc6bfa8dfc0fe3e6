#pragma once
// TKD::Zaz::ZazMEAPoll: a poll the message editor attaches; serialize writes the app metadata
// the poll reader reads back. Thread: its UI thread.
#include <QString>
#include <QStringList>

namespace TKD::Zaz {

class ZazMEAPoll {
public:
    ZazMEAPoll(QString question_, QStringList options_, bool isMultiple_)
        : question(std::move(question_)), options(std::move(options_)), isMultiple(isMultiple_)
    {}

    // {"type":"poll","question":...,"is_multiple":...,"options":[...],"text_provided":...}
    QString serialize(bool textProvided) const;

    QString question;
    QStringList options;
    bool isMultiple = false;
};

} // namespace TKD::Zaz
