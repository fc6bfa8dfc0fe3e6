#pragma once
// WriteFaultNotice: tells the person once that a store could not be written (the settings, the
// messages waiting to be sent, a file saved or downloaded, a copy of a damaged file): what could
// not be saved and why, and for messages that quitting before they are sent loses them; or that the
// settings were found damaged and where their copy is. A warning window with "OK" that deletes
// itself and never takes the keyboard from the window typed in. Thread: the GUI thread.
#include "Utils/WriteFaults.h"

#include <QMessageBox>
#include <QPointer>

class WriteFaultNotice : public QMessageBox {
public:
    static constexpr const char* kObjectName = "tkWriteFaultNotice";

    // Shows the notice of fault and returns its window.
    static WriteFaultNotice* show(const Utils::WriteFaults::Fault& fault);
    // The notice's text and its second line (empty when nothing but the store is at stake).
    static QString textOf(const Utils::WriteFaults::Fault& fault);
    static QString detailOf(const Utils::WriteFaults::Fault& fault);
    // The question before a quit that loses unsaved messages (their number).
    static QString quitQuestion(size_t unsaved);

protected:
    void changeEvent(QEvent* event) override;

private:
    explicit WriteFaultNotice(const Utils::WriteFaults::Fault& fault);

    // The window the person typed in when the notice came up; it keeps the keyboard.
    QPointer<QWidget> m_typing;
};
