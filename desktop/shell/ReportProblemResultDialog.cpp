/*
 * Shows the result text with two buttons that both end in onOK(); Copy first puts the stored text
 * on the clipboard.
 */
#include "ReportProblemResultDialog.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>

// Layout numbers are scaled by 3/2 across and 13/8 down, with fractions cut off: 215 × 120 becomes
// 322 × 195 pixels.
ReportProblemResultDialog::ReportProblemResultDialog(const std::string& text)
    : DialogWnd("Tallik Report a problem", QSize(215 * 3 / 2, 120 * 13 / 8)), m_text(text)
{
    setAttribute(Qt::WA_DeleteOnClose);
    auto* label = add(new QLabel(QString::fromStdString(text)), Text, QRect(10, 11, 201 * 3 / 2, 91 * 13 / 8));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    auto* copy = add(new QPushButton("Copy"), Copy, QRect(28 * 3 / 2, 99 * 13 / 8, 75 * 3 / 2, 14 * 13 / 8));
    auto* ok = add(new QPushButton("OK"), Ok, QRect(112 * 3 / 2, 99 * 13 / 8, 75 * 3 / 2, 14 * 13 / 8));
    // Keeps Copy from becoming the default button when it has the focus, so Enter still means OK.
    copy->setAutoDefault(false);
    ok->setDefault(true);
    ok->setProperty("primary", true);
    m_copy.onClick = [this] { doCopy(); };
    m_ok.onClick = [this] { onOK(); };
    bind(m_copy, Copy);
    bind(m_ok, Ok);
}

void ReportProblemResultDialog::doCopy()
{
    QGuiApplication::clipboard()->setText(QString::fromStdString(m_text));
    onOK();
}
