// The operators and security levels window, opened from the main window's Setting menu after the default
// operator logs in.
#include "controls/advTapStrip.h"
#include "controls/ctlControlBox.h"
#include "platform/runtime/Prompts.h"
#include "platform/ui/BoundCombo.h"
#include "platform/ui/BoundControls.h"
#include "platform/ui/EditingFlags.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/TreeView.h"
#include "server/admin/frmSettingPassword.h"
#include "server/foundation/PasswordHash.h"
#include "server/foundation/clsDatabase.h"
#include "tests/server/shell/ShellFixture.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTreeWidget>

namespace {

using marlbeck::frmSettingPassword;
using platform::Variant;

class PasswordWindow : public shell_tests::ShellFixture {
protected:
    frmSettingPassword& open()
    {
        startAndLogIn();
        marlbeck::forms::frmContainer().DisplayForm(marlbeck::forms::Window<frmSettingPassword>, false);
        frmSettingPassword* w = marlbeck::forms::Loaded<frmSettingPassword>();
        EXPECT_NE(w, nullptr);
        return *w;
    }
    void addOperators()
    {
        data.exec("INSERT INTO [(Security Level)] (LevelID, Level, SecurityString) VALUES (5, 'Clerk', ?)",
                  {QString(70, u'0')});
        data.exec("INSERT INTO [SETTING Password] (ID, FullName, UserName, Password, LevelID, AddCity, AddCountry) "
                  "VALUES (2, 'Bea Clerk', 'bea', 'x', 5, 'Leeds', 'UK'), (3, 'Cy Clerk', 'cy', 'y', 5, '', '')");
    }
    static void clickRow(frmSettingPassword& w, int row)
    {
        platform::FlexGrid& grid = *w.grdPassword;
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, grid.cellRect(row, 1).center());
    }
    static QList<int> widths(frmSettingPassword& w, int count)
    {
        QList<int> out;
        for (int c = 0; c < count; ++c)
            out << w.grdPassword->ColWidth(c);
        return out;
    }
    QString storedPassword(const QString& user) const
    {
        return data.scalar("SELECT Password FROM [SETTING Password] WHERE UserName = ?", {user}).toString();
    }
};

TEST_F(PasswordWindow, BothTabsShowTheirColumnsAndNoPasswordAnywhere)
{
    addOperators();
    frmSettingPassword& w = open();
    EXPECT_EQ(widths(w, 6), QList<int>({0, 3800, 2000, 2000, 2000, 0}));
    ASSERT_EQ(w.grdPassword->Rows(), 4);
    EXPECT_EQ(w.grdPassword->TextMatrix(1, 4), QStringLiteral("Administrator"));
    EXPECT_EQ(w.grdPassword->TextMatrix(2, 4), QStringLiteral("Clerk"));
    for (int row = 1; row < 4; ++row)
        EXPECT_TRUE(w.grdPassword->TextMatrix(row, 3).isEmpty()) << row;
    EXPECT_EQ(w.lblData[0]->text(), QStringLiteral("Administrator"));
    EXPECT_EQ(w.lblData[3]->text(), QStringLiteral("Administrator"));
    EXPECT_TRUE(w.lblData[2]->text().isEmpty());

    // Bea: the city and the country alone; the combo shows her level's name.
    clickRow(w, 2);
    EXPECT_EQ(w.lblData[5]->text(), QStringLiteral("Leeds UK\r\n"));
    EXPECT_EQ(w.cboLevel->Text(), QStringLiteral("Clerk"));
    ShellFixture::click(w.cmdEdit);
    EXPECT_TRUE(w.txtPassword[2]->text().isEmpty());
    EXPECT_EQ(w.txtPassword[2]->echoMode(), QLineEdit::Password);
    ShellFixture::click(w.cmdCancel);

    w.tbrPassword_Click(1);
    EXPECT_EQ(widths(w, 4), QList<int>({0, 2000, 8000, 0}));
    EXPECT_EQ(w.lblLevel[0]->text(), QStringLiteral("Administrator"));
}

TEST_F(PasswordWindow, EnterStopsOnABlankNameAndStoresTheHashOfTheTypedPassword)
{
    frmSettingPassword& w = open();
    ShellFixture::click(w.cmdNew);
    QTest::keyClicks(w.txtPassword[1], QStringLiteral("o'neil \"x\""));
    QTest::keyClicks(w.txtPassword[2], QStringLiteral("s3cret"));
    w.cboLevel->setText(QStringLiteral("Administrator"));
    ShellFixture::click(w.cmdEnter);
    ASSERT_FALSE(prompts.messages().isEmpty());
    EXPECT_EQ(prompts.messages().last().prompt, QStringLiteral("FullName cannot be blank !"));
    EXPECT_EQ(prompts.messages().last().title, QStringLiteral("Blank"));
    EXPECT_TRUE(w.cmdEnter->isEnabled());

    QTest::keyClicks(w.txtPassword[0], QStringLiteral("Olive Neil"));
    ShellFixture::click(w.cmdEnter);
    EXPECT_FALSE(w.cmdEnter->isEnabled());
    const QString stored = storedPassword(QStringLiteral("o'neil \"x\""));
    EXPECT_TRUE(marlbeck::IsPasswordHash(stored)) << stored.toStdString();
    EXPECT_TRUE(marlbeck::PasswordMatches(stored, false, QStringLiteral("s3cret")));

    // An Edit that leaves the password box empty keeps the stored password.
    ShellFixture::click(w.cmdEdit);
    w.txtPassword[3]->setText(QStringLiteral("555"));
    ShellFixture::click(w.cmdEnter);
    EXPECT_EQ(storedPassword(QStringLiteral("o'neil \"x\"")), stored);

    w.tbrPassword_Click(1);
    prompts.clear();
    ShellFixture::click(w.cmdNew);
    ShellFixture::click(w.cmdEnter);
    ASSERT_FALSE(prompts.messages().isEmpty());
    EXPECT_EQ(prompts.messages().last().prompt, QStringLiteral("You must enter a Name for the Security Level !"));
}

// Return in any box presses Enter, the default button: a blank user name is refused by name, on a new operator and on
// one edited, and nothing is stored until it is typed.
TEST_F(PasswordWindow, ABlankUserNameIsRefusedByNameAndEnterStaysTheDefaultButton)
{
    frmSettingPassword& w = open();
    ShellFixture::click(w.cmdNew);
    QTest::keyClicks(w.txtPassword[2], QStringLiteral("pw"));
    w.cboLevel->setText(QStringLiteral("Administrator"));
    w.txtPassword[0]->setFocus();
    QTest::keyClicks(w.txtPassword[0], QStringLiteral("Bea Clerk"));
    QTest::keyClick(w.txtPassword[0], Qt::Key_Return);
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages().last().prompt, QStringLiteral("UserName cannot be blank !"));
    EXPECT_EQ(prompts.messages().last().title, QStringLiteral("Blank"));
    EXPECT_TRUE(w.cmdEnter->isEnabled());
    EXPECT_TRUE(platform::RecordEditing().AddingRecord());
    EXPECT_EQ(data.scalar("SELECT COUNT(*) FROM [SETTING Password]").toLong(), 1);

    QTest::keyClicks(w.txtPassword[1], QStringLiteral("   "));
    QTest::keyClick(w.txtPassword[1], Qt::Key_Return);
    EXPECT_EQ(prompts.messages().size(), 2);
    EXPECT_EQ(data.scalar("SELECT COUNT(*) FROM [SETTING Password]").toLong(), 1);
    w.txtPassword[1]->setText(QStringLiteral("bea"));
    QTest::keyClick(w.txtPassword[0], Qt::Key_Return);
    EXPECT_FALSE(w.cmdEnter->isEnabled());
    EXPECT_EQ(data.scalar("SELECT FullName FROM [SETTING Password] WHERE UserName = 'bea'").toString(), "Bea Clerk");

    // The administrator's user name emptied in Edit.
    clickRow(w, 1);
    ShellFixture::click(w.cmdEdit);
    w.txtPassword[1]->setText(QString());
    QTest::keyClick(w.txtPassword[0], Qt::Key_Return);
    EXPECT_EQ(prompts.messages().size(), 3);
    EXPECT_EQ(prompts.messages().last().prompt, QStringLiteral("UserName cannot be blank !"));
    EXPECT_EQ(data.scalar("SELECT UserName FROM [SETTING Password] WHERE ID = 1").toString(), "admin");
}

TEST_F(PasswordWindow, AnOlderClearPasswordIsAHashOnceTheServerStartedAndAnEditWithAnEmptyBoxKeepsIt)
{
    addOperators(); // Bea's password stored as typed, "x"
    frmSettingPassword& w = open();
    const QString hashed = storedPassword(QStringLiteral("bea"));
    EXPECT_TRUE(marlbeck::IsPasswordHash(hashed)) << hashed.toStdString();
    EXPECT_TRUE(marlbeck::PasswordMatches(hashed, false, QStringLiteral("x")));

    clickRow(w, 2);
    ShellFixture::click(w.cmdEdit);
    EXPECT_TRUE(w.txtPassword[2]->text().isEmpty());
    w.txtPassword[3]->setText(QStringLiteral("0113 496 0000"));
    ShellFixture::click(w.cmdEnter);
    EXPECT_FALSE(w.cmdEnter->isEnabled());
    EXPECT_EQ(data.scalar("SELECT Telephone FROM [SETTING Password] WHERE UserName = 'bea'").toString(),
              QStringLiteral("0113 496 0000"));
    EXPECT_EQ(storedPassword(QStringLiteral("bea")), hashed);
}

TEST_F(PasswordWindow, AFailedSaveOrARefusalKeepsEditModeWithTheTypedValues)
{
    addOperators();
    frmSettingPassword& w = open();
    // A user name taken in another letter case.
    ShellFixture::click(w.cmdNew);
    QTest::keyClicks(w.txtPassword[0], QStringLiteral("Second Admin"));
    QTest::keyClicks(w.txtPassword[1], QStringLiteral("ADMIN"));
    w.cboLevel->setText(QStringLiteral("Administrator"));
    ShellFixture::click(w.cmdEnter);
    ASSERT_FALSE(prompts.messages().isEmpty());
    EXPECT_EQ(prompts.messages().last().prompt,
              QStringLiteral("UserName \"ADMIN\" is already used by another operator !"));
    EXPECT_EQ(prompts.messages().last().title, QStringLiteral("Duplicate"));
    EXPECT_TRUE(w.cmdEnter->isEnabled());
    EXPECT_EQ(w.txtPassword[0]->text(), QStringLiteral("Second Admin"));
    EXPECT_TRUE(platform::RecordEditing().AddingRecord());
    ShellFixture::click(w.cmdCancel);

    // The only administrator moved to a weaker level: the refusal is titled by the save it refuses.
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    clickRow(w, 1);
    ShellFixture::click(w.cmdEdit);
    w.cboLevel->setText(QStringLiteral("Clerk"));
    prompts.clear();
    ShellFixture::click(w.cmdEnter);
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages().last().prompt,
              QStringLiteral("At least one operator must keep the right to the Password menu !"));
    EXPECT_EQ(prompts.messages().last().title, QStringLiteral("Update"));
    EXPECT_TRUE(w.cmdEnter->isEnabled());
    EXPECT_EQ(data.scalar("SELECT LevelID FROM [SETTING Password] WHERE ID = 1").toLong(), 1);
}

TEST_F(PasswordWindow, TabChangesAndGridClicksDropPendingRecordsButTheTicksStay)
{
    addOperators();
    frmSettingPassword& w = open();
    ShellFixture::click(w.cmdNew);
    QTest::keyClicks(w.txtPassword[0], QStringLiteral("Dropped"));
    clickRow(w, 1);
    EXPECT_FALSE(platform::RecordEditing().pending());
    EXPECT_TRUE(prompts.messages().isEmpty());

    w.tbrPassword_Click(1);
    ShellFixture::click(w.cmdNew);
    EXPECT_TRUE(w.ctlLevel->isVisible());
    QTest::keyClicks(w.txtLevelName, QStringLiteral("Pending"));
    platform::Node* report = w.tvAccess->Nodes()(Variant(5));
    report->setChecked(true);
    w.tvAccess_NodeCheck(report);
    EXPECT_TRUE(w.ticks().ticked(18) && w.ticks().ticked(19));
    w.tbrPassword_Click(0);
    w.tbrPassword_Click(1);
    EXPECT_EQ(data.scalar("SELECT COUNT(*) FROM [(Security Level)] WHERE Level = 'Pending'").toLong(), 0);
    EXPECT_TRUE(w.ticks().ticked(5) && w.ticks().ticked(18));
    EXPECT_FALSE(w.ctlLevel->isVisible());
}

// A level's description takes several lines, typed with Enter, in a box with a vertical scroll bar.
TEST_F(PasswordWindow, ALevelsDescriptionTakesSeveralLines)
{
    frmSettingPassword& w = open();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.tbrPassword_Click(1);
    ShellFixture::click(w.cmdEdit);
    auto* box = w.findChild<QPlainTextEdit*>(QStringLiteral("txtLevel_1"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("Runs the counter"));
    QTest::keyClick(box, Qt::Key_Return);
    QTest::keyClicks(box, QStringLiteral("Evenings only"));
    EXPECT_TRUE(platform::RecordEditing().EditingRecord());
    ShellFixture::click(w.cmdEnter);
    EXPECT_EQ(data.scalar("SELECT Description FROM [(Security Level)] WHERE LevelID = 1").toString(),
              "Runs the counter\r\nEvenings only");
}

TEST_F(PasswordWindow, DeleteNamesTheHighlightedRowAndRefusesTheLastAdministrator)
{
    addOperators();
    frmSettingPassword& w = open();
    clickRow(w, 3);
    prompts.answerMsgBox(platform::Msg::Yes);
    QTest::keyClick(w.grdPassword, Qt::Key_Delete);
    ASSERT_FALSE(prompts.messages().isEmpty());
    EXPECT_EQ(prompts.messages().last().prompt, QStringLiteral("Are you sure to delete Cy Clerk ?"));
    EXPECT_EQ(w.grdPassword->Rows(), 3);
    EXPECT_EQ(w.grdPassword->Row(), 2);
    EXPECT_EQ(w.lblData[0]->text(), QStringLiteral("Bea Clerk"));

    // New then Cancel leave the source on the highlighted operator: the question names her.
    ShellFixture::click(w.cmdNew);
    ShellFixture::click(w.cmdCancel);
    prompts.clear();
    prompts.answerMsgBox(platform::Msg::No);
    w.mnuDelete_Click();
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages().last().prompt, QStringLiteral("Are you sure to delete Bea Clerk ?"));

    clickRow(w, 1);
    prompts.clear();
    prompts.answerMsgBox(platform::Msg::Yes);
    w.mnuDelete_Click();
    ASSERT_EQ(prompts.messages().size(), 2);
    EXPECT_EQ(prompts.messages().last().title, QStringLiteral("Delete"));
    EXPECT_EQ(data.scalar("SELECT COUNT(*) FROM [SETTING Password] WHERE ID = 1").toLong(), 1);

    // The levels tab names the level; a level in use is refused.
    w.tbrPassword_Click(1);
    clickRow(w, 2);
    prompts.clear();
    prompts.answerMsgBox(platform::Msg::Yes);
    w.mnuDelete_Click();
    ASSERT_EQ(prompts.messages().size(), 2);
    EXPECT_EQ(prompts.messages().first().prompt, QStringLiteral("Are you sure to delete Clerk ?"));
    EXPECT_EQ(data.scalar("SELECT COUNT(*) FROM [(Security Level)] WHERE LevelID = 5").toLong(), 1);
}

TEST_F(PasswordWindow, TheAddressPanelTakesTheKeysAndClosesWithEditModeAndOnlyCustomOpensTheRightsPanel)
{
    data.exec("INSERT INTO [(Security Level)] (LevelID, Level, SecurityString) VALUES (8, ?, ?), (9, 'Custom...', ?)",
              {QStringLiteral("Custom") + QChar(0x2026), QString(70, u'0'), QString(70, u'0')});
    frmSettingPassword& w = open();
    ShellFixture::click(w.cmdEdit);
    EXPECT_TRUE(w.cmdEnter->isDefault());
    ShellFixture::click(w.cmdShowAddress);
    EXPECT_TRUE(w.ctlAddress->isVisible());
    // The panel covers the full name: the keyboard is in its street box.
    EXPECT_EQ(w.focusWidget(), w.txtPassword[4]);
    // Tab goes through the fields in the order they stand: the password, the level list, the telephone,
    // Address... and the six address boxes.
    const auto nextStop = [](QWidget* from) {
        do
            from = from->nextInFocusChain();
        while (!(from->focusPolicy() & Qt::TabFocus) || !from->isVisible() || from->focusProxy());
        return from;
    };
    QWidget* stop = w.txtPassword[0];
    for (QWidget* expected : {static_cast<QWidget*>(w.txtPassword[1]), static_cast<QWidget*>(w.txtPassword[2]),
                              static_cast<QWidget*>(w.cboLevel), static_cast<QWidget*>(w.txtPassword[3]),
                              static_cast<QWidget*>(w.cmdShowAddress), static_cast<QWidget*>(w.txtPassword[4]),
                              static_cast<QWidget*>(w.txtPassword[5]), static_cast<QWidget*>(w.txtPassword[6]),
                              static_cast<QWidget*>(w.txtPassword[7]), static_cast<QWidget*>(w.txtPassword[8]),
                              static_cast<QWidget*>(w.txtPassword[9]), static_cast<QWidget*>(w.cmdOK)}) {
        stop = nextStop(stop);
        EXPECT_EQ(stop, expected) << stop->objectName().toStdString();
    }
    ShellFixture::click(w.cmdCancel);
    EXPECT_FALSE(w.ctlAddress->isVisible());
    EXPECT_TRUE(w.cmdEdit->isDefault());

    ShellFixture::click(w.cmdEdit);
    w.cboLevel->setText(QStringLiteral("Custom..."));
    EXPECT_FALSE(w.ctlLevel->isVisible());
    w.cboLevel->setText(QStringLiteral("Custom") + QChar(0x2026));
    EXPECT_TRUE(w.ctlLevel->isVisible());
    EXPECT_EQ(w.ctlLevel->geometry(), QRect(platform::twipsToPixels(3000), platform::twipsToPixels(720),
                                            platform::twipsToPixels(3615), platform::twipsToPixels(3945)));
    ShellFixture::click(w.cmdShowAddress);
    w.tbrPassword_Click(1);
    EXPECT_FALSE(w.ctlAddress->isVisible());
}

} // namespace

#include "tests/support/Screenshots.h"

namespace {

// A level whose description has three lines: its row in the grid is as high as its lines, and saving the level
// again, with its description edited or not, keeps the stored line breaks.
TEST_F(PasswordWindow, ALevelOfThreeLinesShowsWholeInTheGridAndKeepsItsLineBreaksWhenSavedAgain)
{
    const QString three = "Runs the counter\r\nEvenings only\r\nNo refunds";
    data.exec("UPDATE [(Security Level)] SET Description = ? WHERE LevelID = 1", {three});
    data.exec("INSERT INTO [(Security Level)] (LevelID, Level, Description, SecurityString) VALUES (5, 'Clerk', "
              "'Sells goods', ?)",
              {QString(70, u'0')});
    frmSettingPassword& w = open();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.tbrPassword_Click(1);
    platform::FlexGrid& grid = *w.grdPassword;
    ASSERT_EQ(grid.Rows(), 3);
    ASSERT_EQ(grid.TextMatrix(1, 1), "Administrator");
    const int line = QFontMetrics(grid.font()).lineSpacing();
    EXPECT_GE(grid.cellRect(1, 2).height(), 3 * line);
    EXPECT_LT(grid.cellRect(2, 2).height(), 2 * line);
    EXPECT_TRUE(w.grab().save(testing_support::screenshotFolder() + "/password-levels-three-lines.png"));

    const auto storedDescription = [&] {
        return data.scalar("SELECT Description FROM [(Security Level)] WHERE LevelID = 1").toString();
    };
    // Saved again as it stands, then with its last line edited.
    ShellFixture::click(w.cmdEdit);
    ShellFixture::click(w.cmdEnter);
    EXPECT_FALSE(platform::RecordEditing().pending());
    EXPECT_EQ(storedDescription(), three);
    clickRow(w, 1);
    ShellFixture::click(w.cmdEdit);
    auto* box = w.findChild<QPlainTextEdit*>(QStringLiteral("txtLevel_1"));
    ASSERT_NE(box, nullptr);
    box->setFocus();
    box->moveCursor(QTextCursor::End);
    QTest::keyClicks(box, QStringLiteral(" at all"));
    ShellFixture::click(w.cmdEnter);
    EXPECT_EQ(storedDescription(), three + " at all");
    EXPECT_GE(grid.cellRect(1, 2).height(), 3 * line);
}

// Pictures of both tabs and of the rights panel for a person to look at (<build>/screenshots).
TEST_F(PasswordWindow, PicturesOfBothTabsAndTheRightsPanel)
{
    addOperators();
    frmSettingPassword& w = open();
    const QString folder = testing_support::screenshotFolder() + "/";
    for (const QLabel* l : w.findChildren<QLabel*>()) {
        if (!l->isVisible() || l->text().contains('\n'))
            continue;
        EXPECT_LE(QFontMetrics(l->font()).horizontalAdvance(l->text()), l->width()) << l->objectName().toStdString();
    }
    EXPECT_TRUE(w.grab().save(folder + "password-users.png"));
    ShellFixture::click(w.cmdEdit);
    ShellFixture::click(w.cmdShowAddress);
    EXPECT_TRUE(w.grab().save(folder + "password-users-edit.png"));
    ShellFixture::click(w.cmdCancel);
    w.tbrPassword_Click(1);
    EXPECT_TRUE(w.grab().save(folder + "password-levels.png"));
    ShellFixture::click(w.cmdEdit);
    EXPECT_TRUE(w.grab().save(folder + "password-levels-edit.png"));
    // Every node of the rights tree shows its whole text in the narrow panel of the levels tab.
    const QTreeWidget* tree = w.tvAccess->findChild<QTreeWidget*>(QStringLiteral("tree"));
    ASSERT_NE(tree, nullptr);
    const std::function<void(const QModelIndex&)> fits = [&](const QModelIndex& parent) {
        for (int r = 0; r < tree->model()->rowCount(parent); ++r) {
            const QModelIndex node = tree->model()->index(r, 0, parent);
            EXPECT_LE(tree->visualRect(node).left() + tree->sizeHintForIndex(node).width(), tree->viewport()->width())
                << node.data().toString().toStdString();
            fits(node);
        }
    };
    fits(QModelIndex());
    ShellFixture::click(w.cmdCancel);
}

} // namespace

namespace {

// Clicked with the mouse in the active window, New and Edit keep the record they begin: the focus that the clicked
// button loses goes to Enter, not on round the window to the grid, whose getting the focus drops the record.
TEST_F(PasswordWindow, NewAndEditClickedInTheActiveWindowKeepTheirRecord)
{
    addOperators();
    frmSettingPassword& w = open();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    for (int tab : {0, 1}) {
        w.tbrPassword_Click(tab);
        for (bool adding : {true, false}) {
            ShellFixture::click(adding ? w.cmdNew : w.cmdEdit);
            const platform::BoundTextBox* name = tab == 0 ? w.txtPassword[0] : w.txtLevelName;
            EXPECT_TRUE(w.cmdEnter->isEnabled()) << tab << adding;
            EXPECT_FALSE(w.cmdNew->isEnabled()) << tab << adding;
            EXPECT_EQ(platform::RecordEditing().AddingRecord(), adding) << tab;
            EXPECT_EQ(platform::RecordEditing().EditingRecord(), !adding) << tab;
            EXPECT_EQ(name->text().isEmpty(), adding) << tab << name->text().toStdString();
            EXPECT_TRUE(name->hasFocus()) << tab << adding;
            ShellFixture::click(w.cmdCancel);
            EXPECT_TRUE(w.cmdNew->isEnabled()) << tab << adding;
            EXPECT_FALSE(platform::RecordEditing().pending()) << tab << adding;
        }
    }
}

} // namespace

namespace {

// A save or a delete fills the grid again from the database; the level box keeps listing the levels, and the label
// and the box show the current operator's level, before and after the next Edit.
TEST_F(PasswordWindow, TheLevelBoxKeepsItsListWhenTheGridIsFilledAgain)
{
    addOperators();
    frmSettingPassword& w = open();
    const struct {
        const char* step;
        std::function<void()> act;
        const char* level;
    } steps[] = {
        {"an Edit saved",
         [&] {
             clickRow(w, 2);
             ShellFixture::click(w.cmdEdit);
             w.txtPassword[3]->setText(QStringLiteral("555"));
             ShellFixture::click(w.cmdEnter);
         },
         "Clerk"},
        {"a delete",
         [&] {
             clickRow(w, 3);
             prompts.answerMsgBox(platform::Msg::Yes);
             w.mnuDelete_Click();
         },
         "Clerk"},
    };
    for (const auto& s : steps) {
        s.act();
        EXPECT_EQ(w.lblData[3]->text(), QString::fromLatin1(s.level)) << s.step;
        EXPECT_EQ(w.cboLevel->ListCount(), 2) << s.step;
        ShellFixture::click(w.cmdEdit);
        EXPECT_EQ(w.cboLevel->Text(), QString::fromLatin1(s.level)) << s.step;
        ShellFixture::click(w.cmdCancel);
    }
}

} // namespace

TEST_F(PasswordWindow, AnotherSettingOpenedOverTheWindowLeavesItOnItsTab)
{
    marlbeck::frmContainer& main = startAndLogIn();
    clickToolbar(main, 7);      // "Setting"
    click(&main.cmdSubMenu(2)); // operators and levels
    frmSettingPassword* w = marlbeck::forms::Loaded<frmSettingPassword>();
    ASSERT_NE(w, nullptr);
    click(&main.cmdSubMenu(3)); // company details, over it
    ASSERT_EQ(marlbeck::forms::Loaded<frmSettingPassword>(), w);

    // The operator comes back to it and enters a new operator.
    click(w->cmdNew);
    QTest::keyClicks(w->txtPassword[0], QStringLiteral("Olive Neil"));
    QTest::keyClicks(w->txtPassword[1], QStringLiteral("olive"));
    QTest::keyClicks(w->txtPassword[2], QStringLiteral("s3cret"));
    w->cboLevel->setText(QStringLiteral("Administrator"));
    click(w->cmdEnter);
    EXPECT_FALSE(storedPassword(QStringLiteral("olive")).isEmpty());
    EXPECT_EQ(w->grdPassword->Rows(), 3);
}
