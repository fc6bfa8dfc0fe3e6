/*
 * Builds the question and gives its outcome a single way out. A button stores its answer and
 * closes the dialog; the finished signal then delivers what is stored, which is still None when no
 * button was pressed.
 */
#include "CrashConsentDialog.h"

#include <QLabel>
#include <QPushButton>

#include <utility>

CrashConsentDialog::CrashConsentDialog(std::function<void(Answer)> answered)
    : DialogWnd("Tallik", QSize(420, 170)), m_answered(std::move(answered))
{
    setAttribute(Qt::WA_DeleteOnClose);
    // Until it is answered no crash handler runs: it stays above the program's other windows.
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto* label = add(new QLabel("Tallik closed unexpectedly last time. Send the crash report to help fix the "
                                 "problem? It holds the program's state at the crash and the last part of its "
                                 "log, without message texts, numbers or links. Your answer also applies to "
                                 "later reports; it is kept in the configuration (crash_reports)."),
                      Text, QRect(12, 10, 396, 110));
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    auto* send = add(new QPushButton("Send"), Send, QRect(212, 128, 96, 30));
    auto* dontSend = add(new QPushButton("Don't send"), DontSend, QRect(312, 128, 96, 30));
    send->setDefault(true);
    connect(send, &QPushButton::clicked, this, [this] { answer(Answer::Send); });
    connect(dontSend, &QPushButton::clicked, this, [this] { answer(Answer::DontSend); });
    connect(this, &QDialog::finished, this, [this] {
        // The exchange empties m_answered before the call, so a repeated finished signal finds no
        // callback.
        if (auto cb = std::exchange(m_answered, nullptr)) cb(m_answer);
    });
}

void CrashConsentDialog::answer(Answer a)
{
    // Stored before close(), because closing emits finished, whose handler passes m_answer on.
    m_answer = a;
    close();
}
