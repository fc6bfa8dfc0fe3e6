/*
 * Answers a link question through each button and through closing the box, running Qt's event loop
 * until the box has deleted itself.
 */
#include "TestSupport/QtPump.h"
#include "LinkConfirmation.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QPointer>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

using TestSupport::pumpQtUntil;

// A link's question is shown as plain text with "No" as the default; the answer comes once, yes
// only for "Yes", and the window goes away.
TEST(LinkConfirmation, OnlyYesAnswersYesAndTheAnswerComesOnce)
{
    const struct {
        const char* how;
        std::function<void(LinkConfirmation&)> act;
        bool yes;
    } cases[] = {
        {"Yes", [](LinkConfirmation& b) { b.button(QMessageBox::Yes)->click(); }, true},
        {"No", [](LinkConfirmation& b) { b.button(QMessageBox::No)->click(); }, false},
        {"closed", [](LinkConfirmation& b) { b.close(); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        int answers = 0;
        std::optional<bool> answer;
        // The box is not owned here; the QPointer turns null when it is deleted. The callback
        // writes to locals of this round, so the box must be gone before the round ends.
        QPointer<LinkConfirmation> box = LinkConfirmation::ask("Call <b>+15550100</b>?", [&](bool yes) {
            ++answers;
            answer = yes;
        });
        ASSERT_TRUE(box);
        EXPECT_TRUE(box->isVisible());
        EXPECT_EQ(box->text(), "Call <b>+15550100</b>?");
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        EXPECT_EQ(static_cast<QAbstractButton*>(box->defaultButton()), box->button(QMessageBox::No));
        // ask() returns with the box open and does not wait for the answer.
        EXPECT_FALSE(answer.has_value());
        c.act(*box);
        // Counting after the deletion also catches a second answer sent while the box closes.
        ASSERT_TRUE(pumpQtUntil([&] { return !box; }));
        EXPECT_EQ(answers, 1);
        EXPECT_EQ(answer, c.yes);
    }
}
