#pragma once
// ReportProblemResultDialog: shows the problem report's result text; "Copy" puts the text on the
// clipboard and closes, "OK" (the default button) closes. The dialog deletes itself once closed.
// Thread: the GUI thread.
#include "DialogWnd.h"
#include "PushButton.h"

#include <string>

class ReportProblemResultDialog : public DialogWnd {
public:
    enum Id { Copy = 1006, Text = 1007, Ok = 1008 };

    explicit ReportProblemResultDialog(const std::string& text);

    void doCopy();

private:
    std::string m_text;
    PushButton m_copy;
    PushButton m_ok;
};
