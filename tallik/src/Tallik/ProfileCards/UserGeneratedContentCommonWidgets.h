#pragma once
// Tallik::ProfileCards::UserGeneratedContentCommonWidgets: the controls the card screens are built
// from: section headings, the caption field (128 characters, "Enter something", a clear button
// while it holds text), text fields, the add links ("+ Add link"), the switch rows, the red delete
// buttons, a control with a delete button beside it, the three-column grid whose cells carry a
// delete button in their top right corner, and the cards' Show more / Hide link. Also the frames
// of the card screens: the title row (the round back button, the title centred, the actions and a
// space that balances the back button), the edit frame with Delete and Save, and the view frame.
#include "Tallik/Utils/ViewPage.h"

#include <QRgb>
#include <QString>

#include <functional>

class QAction;
class QLineEdit;
class QWidget;

namespace TKD {
class UiContext;
}

namespace Tallik::ProfileCards {

class UserGeneratedContentEditFrame;
class UserGeneratedContentScreen;

class UserGeneratedContentCommonWidgets {
public:
    // A title takes at most three lines of the title row's width between the back button and its
    // balancing space, the last ending in an ellipsis when more follows.
    static constexpr int kTitleLines = 3;
    static constexpr int kTitleWidth = Utils::ViewPage::kContentWidth - 2 * (16 + 36);
    static QString titleOf(const QString& title);

    // The edit frame: the title row, body, then "Delete" (with a delete action) and "Save" (enabled
    // while saveCondition holds and there is a save action), the row only with Delete or while
    // saveCondition holds. Back asks about unsaved changes while saveCondition holds.
    static UserGeneratedContentEditFrame* buildEditScreenScaffold(UserGeneratedContentScreen& screen, QWidget* body,
                                                                  std::function<void()> deleteAction,
                                                                  std::function<void()> saveAction,
                                                                  std::function<bool()> saveCondition,
                                                                  const QString& title);
    // The view frame: the title row (back closes), then body scrolling.
    static QWidget* buildViewScreenScaffold(UserGeneratedContentScreen& screen, QWidget* body, const QString& title);
    // The title row of screen, in the kind of title bar of its area.
    static QWidget* _buildTitle(UserGeneratedContentScreen& screen, const QString& title, QWidget* actions = nullptr,
                                std::function<void()> saveAction = {}, std::function<bool()> saveCondition = {});
    // Back from screen: while saveCondition holds, "You have unsaved changes" with "Save" (runs
    // saveAction, which closes the page when the save ends) and "No" (closes with no value); else
    // closes with no value.
    static void back(UserGeneratedContentScreen& screen, std::function<void()> saveAction,
                     const std::function<bool()>& saveCondition);

    static constexpr int kCaptionLength = 128;
    static constexpr int kGridColumns = 3;
    static constexpr int kDeleteSize = 24;
    static constexpr int kClearIconSize = 16;
    static constexpr int kFieldPadding = 10;
    static constexpr QRgb kFieldFill = 0xFFF4F5F7;
    static constexpr QRgb kErrorOutline = 0xFFFF5F5F;

    static QWidget* buildLabel(const QString& text);
    // onChanged gets every change of the text; the clear button empties it.
    static QLineEdit* buildCaption(TKD::UiContext& ctx, const QString& text,
                                   std::function<void(const QString&)> onChanged);
    // The small close icon of a field's trailing end; onClear runs when it is tapped.
    static QAction* buildTextFieldClearButton(TKD::UiContext& ctx, std::function<void()> onClear);
    // A filled single-line field; with error a red outline whether focused or not, else none.
    static QLineEdit* buildTextField(const QString& text, const QString& hint, int maxLength,
                                     std::function<void(const QString&)> onChanged, bool error = false,
                                     int verticalPadding = kFieldPadding);
    // The filled field's style sheet (light grey ground, corners 8, no outline unless error).
    static QString textFieldSheet(bool error, int verticalPadding = kFieldPadding);
    static QWidget* buildLeadingAddButton(std::function<void()> onTap, const QString& text);
    static QWidget* buildSwitch(const QString& text, std::function<void(bool)> onChanged, bool value);
    // The small red delete button with the white trash icon.
    static QWidget* buildIconButton(TKD::UiContext& ctx, std::function<void()> onTap);
    // control taking the free width, then a square delete button as high as the row, darker red
    // while the button is held.
    static QWidget* buildExpandedChildWithDeleteButton(TKD::UiContext& ctx, QWidget* control,
                                                       std::function<void()> onDelete);
    // The Show more / Hide link of a card: centred accent text on one line; faded and inert
    // without an action.
    static QWidget* buildExpandCollapseButton(std::function<void()> onTap, const QString& text);
    // count cells of item(index), 3 to a row, each with its delete button calling onRemove(index).
    static QWidget* buildSliverGrid(TKD::UiContext& ctx, std::function<QWidget*(int)> item, int count,
                                    std::function<void(int)> onRemove, int cellSize);
};

} // namespace Tallik::ProfileCards
