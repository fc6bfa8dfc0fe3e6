#include "WriteFaultNotice.h"

#include "AppIcons.h"

#include <cstring>

WriteFaultNotice* WriteFaultNotice::show(const Utils::WriteFaults::Fault& fault)
{
    auto* box = new WriteFaultNotice(fault);
    box->QMessageBox::show();
    box->raise();
    return box;
}

QString WriteFaultNotice::textOf(const Utils::WriteFaults::Fault& fault)
{
    return QString("Tallik could not save %1: %2.")
        .arg(QString::fromStdString(fault.store), QString::fromLocal8Bit(std::strerror(fault.error)));
}

QString WriteFaultNotice::detailOf(const Utils::WriteFaults::Fault& fault)
{
    using Kind = Utils::WriteFaults::Kind;
    if (fault.kind == Kind::File) return "Nothing was saved there. Try again once there is room.";
    if (fault.kind == Kind::Aside) return "The damaged file is overwritten with the next change of the settings.";
    if (fault.unsaved == 0) return "Changes are kept while Tallik runs and saved with the next change once there is room.";
    return "Messages waiting to be sent are kept while Tallik runs and say \"Not saved\"; quitting before they are "
           "sent loses them.";
}

QString WriteFaultNotice::quitQuestion(size_t unsaved)
{
    const QString what = unsaved == 1 ? QString("1 message waiting to be sent is")
                                      : QString("%1 messages waiting to be sent are").arg(unsaved);
    return what + " not saved and will be lost. Quit anyway?";
}

WriteFaultNotice::WriteFaultNotice(const Utils::WriteFaults::Fault& fault)
    : QMessageBox(QMessageBox::Warning, "Tallik", QString(), QMessageBox::Ok)
{
    setObjectName(kObjectName);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(AppIcons::normal());
    // Paths and system texts, never markup.
    setTextFormat(Qt::PlainText);
    setText(textOf(fault));
    setInformativeText(detailOf(fault));
}
