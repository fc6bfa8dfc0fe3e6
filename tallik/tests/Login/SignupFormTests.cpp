/*
 * Exercises the sign-up form: the check for an empty name, the width of the column, the length
 * limits, the choice of a picture and the data handed over by the button. The image picker is
 * replaced by one that answers at once with the fixture's next field, so a test sets next before
 * it taps the picture. Accepted forms are collected in handed, which stays empty when the form
 * refuses to send.
 */
#include "LoginFixture.h"
#include "Tallik/Login/ProfilePicture.h"
#include "Tallik/Login/SignupWidget.h"
#include "Tallik/Utils/ImagePicker.h"
#include "Tallik/Widgets/Text/KitLineEdit.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <algorithm>

using namespace Tallik::Login;

namespace {

class SignupForm : public Login::LoginFixture {
protected:
    void SetUp() override
    {
        LoginFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
        for (const char* name : {"one.png", "two.png"}) {
            QImage image(200, 200, QImage::Format_RGB32);
            // The two files get different colours, so a capture shows which of them the form
            // displays.
            image.fill(name[0] == 'o' ? QColor(0x3740F2) : QColor(0x38A727));
            ASSERT_TRUE(image.save(dir.filePath(name)));
        }
        // Reads next at the time of the tap, so one picker serves a whole series of choices.
        ctx().single<Tallik::Utils::ImagePicker>().picker = [this](auto done) { done(next); };
        form = new SignupWidget(
            ctx(), [this](const SignupInfo& i) { handed.push_back(i); }, root());
        // The form is a child of root() and is deleted with it, so this fixture needs no TearDown
        // of its own.
        form->setGeometry(root()->rect());
        form->show();
    }
    QLabel* missingLine() const { return form->findChild<QLabel*>("signupNameMissing"); }
    QTemporaryDir dir;
    SignupWidget* form = nullptr;
    std::vector<SignupInfo> handed;
    // Has three meanings for the form: a path is a choice, no value is a cancel, and a value
    // holding a null string is a choice without a path.
    std::optional<QString> next;
};

TEST_F(SignupForm, AnEmptyNameShowsTheLineAndSendsNothingUntilACharacterIsTyped)
{
    grab(*root(), "login_signup_empty");
    clickOn(form->goButton());
    EXPECT_TRUE(handed.empty());
    EXPECT_TRUE(form->nameMissing());
    EXPECT_TRUE(missingLine()->isVisible());
    grab(*root(), "login_signup_error");
    form->nameField()->setFocus();
    QTest::keyClicks(form->nameField(), "A");
    // One typed character is enough to take the line away, without another click on the button.
    EXPECT_FALSE(form->nameMissing());
    EXPECT_FALSE(missingLine()->isVisible());
}

TEST_F(SignupForm, TheColumnIsFourHundredWideOnAWidePageAndItsFieldsAndButtonTakeItsWidth)
{
    // Makes sure that the limit is what sets the width below; on a page as narrow as the limit the
    // column would match without it.
    ASSERT_GT(root()->width(), SignupWidget::kMaxWidth + 100);
    // Applies the pending layout now, since the geometry read below would otherwise still be the
    // old one.
    form->layout()->activate();
    QWidget* column = form->nameField()->parentWidget();
    EXPECT_EQ(column->width(), SignupWidget::kMaxWidth);
    EXPECT_EQ(column->geometry().center().x(), form->rect().center().x());
    EXPECT_EQ(form->nameField()->width(), SignupWidget::kMaxWidth);
    EXPECT_EQ(form->bioField()->width(), SignupWidget::kMaxWidth);
    EXPECT_EQ(form->goButton()->width(), SignupWidget::kMaxWidth);
    grab(*root(), "login_signup_width");
    // A page narrower than the limit: the column takes the page's width.
    form->setGeometry(0, 0, 300, root()->height());
    // Delivers the events queued by the resize before the layout is applied again.
    QCoreApplication::sendPostedEvents();
    form->layout()->activate();
    EXPECT_EQ(column->width(), 300);
}

TEST_F(SignupForm, TheIntroAndThePictureDialogCarryTheirTexts)
{
    const auto labels = form->findChildren<QLabel*>();
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(),
                            [](QLabel* l) { return l->text() == "Let's set up your account"; }));
    // Nothing is set in next, so the picker reports a cancel, yet the title has already been
    // handed to it by then.
    form->onPictureTap();
    EXPECT_EQ(ctx().single<Tallik::Utils::ImagePicker>().title, "Choose your profile image");
}

TEST_F(SignupForm, NamesAreHandedOverAsTypedWithTheSearchableFlag)
{
    // Only an empty name is refused. Three spaces count as a name, and outer spaces are not
    // trimmed.
    const QString cases[] = {"Ann", "   ", " Ann Lee "};
    for (const QString& name : cases) {
        // The same form is sent three times, so the earlier result is removed to keep the count at
        // one.
        handed.clear();
        form->nameField()->setText(name);
        form->bioField()->setPlainText("Hello");
        clickOn(form->goButton());
        ASSERT_EQ(handed.size(), 1u) << name.toStdString();
        EXPECT_EQ(handed[0].name, name);
        EXPECT_EQ(handed[0].bio, "Hello");
        EXPECT_TRUE(handed[0].searchable);
        EXPECT_FALSE(handed[0].picture);
    }
}

TEST_F(SignupForm, NameAndBioAreCutAt1024Characters)
{
    form->nameField()->setFocus();
    // One character too many, so 1025 must become 1024.
    form->nameField()->insert(QString(1025, 'n'));
    EXPECT_EQ(form->nameField()->text().size(), 1024);
    // QPlainTextEdit has no length limit of its own, so the form has to cut the text, also when it
    // is set from code and not typed.
    form->bioField()->setPlainText(QString(1030, 'b'));
    EXPECT_EQ(form->bioField()->toPlainText().size(), 1024);
}

TEST_F(SignupForm, ASecondPictureReplacesTheFirstAndACancelKeepsIt)
{
    next = dir.filePath("one.png");
    form->onPictureTap();
    EXPECT_EQ(form->chosenPicture(), next);
    EXPECT_EQ(form->picture()->shown(), ProfilePicture::Shown::file);
    next = dir.filePath("two.png");
    // A click on the badge must open the picker just as a tap on the picture does.
    clickOn(form->picture()->badge());
    EXPECT_EQ(form->chosenPicture(), dir.filePath("two.png"));
    // Without a value the picker reports a cancel, which must not clear the earlier choice.
    next.reset();
    form->onPictureTap();
    EXPECT_EQ(form->chosenPicture(), dir.filePath("two.png"));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("one.png"))) << "the replaced file is left alone";
    form->nameField()->setText("Ann");
    grab(*root(), "login_signup_filled");
    grab2x(*root(), "login_signup_filled", Qt::white);
    clickOn(form->goButton());
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0].picture, dir.filePath("two.png"));
}

TEST_F(SignupForm, AChoiceWithoutAPathWarnsAndKeepsTheEarlierPicture)
{
    next = dir.filePath("one.png");
    form->onPictureTap();
    // A null string inside the optional, unlike reset(): the user did choose something, but it has
    // no path, so the form warns where a cancel would pass silently.
    next = QString();
    form->onPictureTap();
    EXPECT_EQ(form->chosenPicture(), dir.filePath("one.png"));
    EXPECT_EQ(shownText("warningTitle"), "Cant load this file");
    EXPECT_TRUE(shownText("warningMessage").startsWith("Please, contact customer support"));
}

} // namespace
