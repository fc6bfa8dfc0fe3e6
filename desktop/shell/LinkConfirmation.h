#pragma once
// LinkConfirmation: the question asked before a link starts a call or a meeting call (and before a
// quit that loses unsaved messages): a window
// with the question as plain text, "Yes" and "No" (the default). The answer runs once: yes for
// "Yes", no for "No" or closing; the window deletes itself. Thread: the GUI thread.
#include <QMessageBox>

#include <functional>
#include <string>

class LinkConfirmation : public QMessageBox {
public:
    using Answer = std::function<void(bool yes)>;

    static constexpr const char* kObjectName = "tkLinkConfirmation";

    // Shows the question and returns its window.
    static LinkConfirmation* ask(const std::string& question, Answer answer);

private:
    LinkConfirmation(const std::string& question, Answer answer);

    Answer m_answer;
};
