#pragma once
// WriteFaultNotice: tells the person once that a store could not be written (the settings, the
// messages waiting to be sent, a file saved or downloaded, a copy of a damaged file): what could
// not be saved and why, and for messages that quitting before they are sent loses them. A warning window with "OK" that deletes itself. Thread: the GUI
// thread.
#include "Utils/WriteFaults.h"

#include <QMessageBox>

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

private:
    explicit WriteFaultNotice(const Utils::WriteFaults::Fault& fault);
};
