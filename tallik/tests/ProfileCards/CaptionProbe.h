#pragma once
// What the card editors' tests do around a caption being typed into: the shown caption focused
// with its cursor placed, and the red delete buttons the area shows.
#include <QApplication>
#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace ProfileCardsSupport {

// The caption field of area, its window active, focused with the cursor at position.
inline QLineEdit* focusCaption(QWidget& area, int position)
{
    QApplication::setActiveWindow(area.window());
    auto* caption = area.findChild<QLineEdit*>("ugcCaptionField");
    if (!caption) return nullptr;
    caption->setFocus();
    caption->setCursorPosition(position);
    return caption;
}

// The red delete buttons area shows, in child order.
inline QList<QWidget*> shownDeleteButtons(QWidget& area)
{
    QList<QWidget*> out;
    for (QWidget* w : area.findChildren<QWidget*>("ugcDeleteItem"))
        if (w->isVisibleTo(&area)) out << w;
    return out;
}

// With the caption typed into (cursor at 2), a press on the first shown delete button; settle runs
// the posted work. The caption must stay, with the keys and the cursor where they were.
inline void deleteWhileTypingInTheCaption(QWidget& area, const std::function<void()>& settle)
{
    QPointer<QLineEdit> caption = focusCaption(area, 2);
    ASSERT_TRUE(caption && caption->hasFocus());
    QWidget* del = shownDeleteButtons(area).value(0);
    ASSERT_TRUE(del);
    QTest::mouseClick(del, Qt::LeftButton, {}, del->rect().center());
    settle();
    ASSERT_TRUE(caption) << "the caption stays";
    EXPECT_TRUE(caption->hasFocus());
    EXPECT_EQ(caption->cursorPosition(), 2);
}

} // namespace ProfileCardsSupport
