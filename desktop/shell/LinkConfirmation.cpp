/*
 * Shows the question without blocking: ask() returns while the box is still open, and the finished
 * signal later carries the choice to the caller's function. The returned pointer is valid only
 * until the window closes.
 */
#include "LinkConfirmation.h"

#include "AppIcons.h"

#include <QAbstractButton>

LinkConfirmation* LinkConfirmation::ask(const std::string& question, Answer answer)
{
    auto* box = new LinkConfirmation(question, std::move(answer));
    box->show();
    box->raise();
    box->activateWindow();
    return box;
}

LinkConfirmation::LinkConfirmation(const std::string& question, Answer answer)
    : QMessageBox(QMessageBox::Question, "Tallik", QString(), QMessageBox::Yes | QMessageBox::No),
      m_answer(std::move(answer))
{
    setObjectName(kObjectName);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(AppIcons::normal());
    // Text of the link's target, never markup.
    setTextFormat(Qt::PlainText);
    setText(QString::fromStdString(question));
    setDefaultButton(QMessageBox::No);
    setEscapeButton(QMessageBox::No);
    QObject::connect(this, &QMessageBox::finished, this, [this](int) {
        // The answer leaves the member before it runs, so a callback that triggers finished again
        // finds nothing to call. The explicit nullptr is needed because a moved-from std::function
        // has an unspecified state.
        Answer answer = std::move(m_answer);
        m_answer = nullptr;
        if (answer) answer(clickedButton() && clickedButton() == button(QMessageBox::Yes));
    });
}
