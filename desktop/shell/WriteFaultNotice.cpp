#include "WriteFaultNotice.h"

#include "AppIcons.h"

#include <QApplication>
#include <QEvent>

#include <cerrno>
#include <cstring>
#include <filesystem>

WriteFaultNotice* WriteFaultNotice::show(const Utils::WriteFaults::Fault& fault)
{
    auto* box = new WriteFaultNotice(fault);
    box->m_typing = QApplication::activeWindow();
    box->QMessageBox::show();
    box->raise();
    return box;
}

QString WriteFaultNotice::textOf(const Utils::WriteFaults::Fault& fault)
{
    if (fault.kind == Utils::WriteFaults::Kind::Damaged)
        return "Tallik's settings were damaged: what could be read is kept, and you may need to sign in again.";
    return QString("Tallik could not save %1: %2.")
        .arg(QString::fromStdString(fault.store), QString::fromLocal8Bit(std::strerror(fault.error)));
}

namespace {

// When a write that failed with error can succeed again, as the end of a sentence.
QString onceWritable(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT: return "once there is room";
    case EISDIR: return "once the folder in its place is moved away";
    case EACCES:
    case EPERM:
    case EROFS: return "once Tallik may write there";
    default: return "once the cause is mended";
    }
}

} // namespace

QString WriteFaultNotice::detailOf(const Utils::WriteFaults::Fault& fault)
{
    using Kind = Utils::WriteFaults::Kind;
    if (fault.kind == Kind::Damaged) {
        const std::filesystem::path copy(fault.store);
        return QString("The damaged file is kept as %1 in %2.")
            .arg(QString::fromStdString(copy.filename().string()), QString::fromStdString(copy.parent_path().string()));
    }
    if (fault.kind == Kind::File) return "Nothing was saved there. Try again " + onceWritable(fault.error) + ".";
    if (fault.kind == Kind::Aside) return "The damaged file is overwritten with the next change of the settings.";
    if (fault.unsaved == 0)
        return "Changes are kept while Tallik runs and saved with the next change " + onceWritable(fault.error) + ".";
    return "Messages waiting to be sent are kept while Tallik runs and say \"Not saved\"; quitting before they are "
           "sent loses them.";
}

void WriteFaultNotice::changeEvent(QEvent* event)
{
    QMessageBox::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || !isActiveWindow()) return;
    // A window system that activates every new window anyway: the window typed in gets it back,
    // once (a later activation is the person's own).
    if (QWidget* typing = m_typing) typing->activateWindow();
    m_typing = nullptr;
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
    // It comes up while the person may be typing: the keys stay where they go (a Return here would
    // close it and lose the text). Only a click reaches it.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    // Paths and system texts, never markup.
    setTextFormat(Qt::PlainText);
    setText(textOf(fault));
    setInformativeText(detailOf(fault));
}
