#pragma once
// CrashConsentDialog: asks at a start whether the crash report left by an earlier run may be
// sent. "Send" and "Don't send" answer for this report and the later ones; closing the dialog
// answers nothing (the next start asks again). The answer reaches answered once, when the dialog
// closes; the dialog deletes itself then. Thread: the GUI thread.
#include "DialogWnd.h"

#include <functional>

class CrashConsentDialog : public DialogWnd {
public:
    enum Id { Text = 1010, Send = 1011, DontSend = 1012 };
    enum class Answer { None, Send, DontSend };

    explicit CrashConsentDialog(std::function<void(Answer)> answered);

private:
    void answer(Answer a);

    std::function<void(Answer)> m_answered;
    Answer m_answer = Answer::None;
};
