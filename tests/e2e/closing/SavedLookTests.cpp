// The data windows' buttons after a save by Return: the Marlbeck executable on a virtual display of its own, bare and
// under openbox. Each row opens a window whose Enter saves (its default button, or the box that takes Enter), begins
// a record from the keyboard, types it and saves it by Return, answering by Return whatever box the save shows; the
// pointer rests away from the buttons, or, by hand, on the button it clicked. Once the record is stored, every
// button of the window is drawn pixel for pixel as it was when the window opened: an enabled button never looks greyed,
// a disabled one always does. Pictures of the window before and after go to <build>/screenshots/e2e-saved-look-*.png.
#include "tests/support/e2e/MainToolbar.h"
#include "tests/support/e2e/RoadTable.h"

#include "platform/data/Connection.h"
#include "platform/ini/Profile.h"

#include <QRect>
#include <QTest>

#include <vector>

namespace {

// A button of a window, by its name and its place in the window's pixels.
struct ButtonPlace {
    const char* name;
    QRect place;
};

// The buttons of a row of them placed in twips, each `width` by `height`, moved by the offset of their container in
// the window's pixels.
std::vector<ButtonPlace> buttonRow(std::initializer_list<std::pair<const char*, int>> lefts, int top, int width,
                                   int height, QPoint offset = {})
{
    std::vector<ButtonPlace> row;
    for (const auto& [name, left] : lefts)
        row.push_back({name, QRect(offset.x() + left / 15, offset.y() + top / 15, width / 15, height / 15)});
    return row;
}

class SavedLook : public e2e::RoadsOnDisplays<SavedLook> {
public:
    // Ann (M0001) in the register, a supplier, a department and Cola (C1) in the catalogue, a renewal fee of 8; the
    // operator logged in.
    void start()
    {
        {
            platform::Connection db;
            db.Open(server.databaseConnection());
            for (const char* sql :
                 {"INSERT INTO Membership (MemberID, MemberName, RegisteredDate, ExpiredDate) VALUES ('M0001', 'Ann', "
                  "'2026-01-05 00:00:00', '2027-01-05 00:00:00')",
                  "INSERT INTO [POS Supplier] (Code, Name) VALUES ('S7', 'Acme Foods')",
                  "INSERT INTO [POS Department] (Code, Name) VALUES ('D3', 'Drinks')",
                  "INSERT INTO POS (Code, Description, Supplier, Department, CostPrice, SellingPrice, Stock) VALUES "
                  "('C1', 'Cola', 'S7', 'D3', 8000, 15000, 0)"})
                db.Execute(sql);
        }
        ASSERT_TRUE(server.setOption("LastValue", "MemberID", "M0001"));
        ASSERT_TRUE(server.setOption("Membership Options", "RenewalMemberFee", "8"));
        ASSERT_NO_FATAL_FAILURE(startServer());
        ASSERT_NO_FATAL_FAILURE(logIn());
    }

    // The window from its tool bar button (and sub-menu), holding the keyboard at `focusAt`, the pointer resting on
    // its top left corner, away from every button; the buttons' look then.
    void open(int toolbarButton, int subMenu, const QString& title, QPoint focusAt, std::vector<ButtonPlace> places)
    {
        ASSERT_TRUE((window = e2e::openFromTheMainWindow(x, toolbarButton, title, subMenu)))
            << "no " << title.toStdString() << " from the tool bar";
        ASSERT_TRUE(x.clickToFocus(window->id, focusAt)) << title.toStdString() << " takes no keys";
        buttons = std::move(places);
        x.movePointer(window->id, QPoint(2, 2));
        ASSERT_TRUE(x.captureSettled(before, window->geometry)) << "the window never settles";
        saveScreenshot(before, QStringLiteral("e2e-saved-look-%1-before.png").arg(row()));
    }

    // Once the save has been stored, the buttons drawn as when the window opened, once the window has redrawn them;
    // those that stay otherwise are named.
    void expectTheButtonsAsBefore(const QString& step = QStringLiteral("after"))
    {
        QImage after;
        QStringList changed;
        const auto asBefore = [&] {
            (void)x.captureSettled(after, window->geometry);
            changed.clear();
            for (const ButtonPlace& b : buttons)
                if (before.copy(b.place) != after.copy(b.place))
                    changed << QString::fromLatin1(b.name);
            return changed.isEmpty();
        };
        EXPECT_TRUE(QTest::qWaitFor(asBefore, e2e::Wait))
            << "drawn otherwise after the save: " << changed.join(", ").toStdString();
        saveScreenshot(after, QStringLiteral("e2e-saved-look-%1-%2.png").arg(row(), step));
    }

    std::optional<Window> window;
    std::vector<ButtonPlace> buttons;
    QImage before;
};

// The register's buttons, in its record frame (its left at 3, its top at 374 pixels of the window).
const auto registerButtons = [] {
    return buttonRow({{"New", 120}, {"Renew", 1080}, {"Edit", 2040}, {"Enter", 3120}, {"Cancel", 4080}}, 1830, 915, 285,
                     {3, 374});
};
constexpr QPoint RegisterFirstRow{100, 46};
// The operators window's buttons, right of its record frame.
const auto operatorButtons = [] {
    return buttonRow({{"New", 6000}, {"Edit", 6900}, {"Enter", 7800}, {"Cancel", 8700}}, 5160, 840, 285);
};
constexpr QPoint OperatorsFirstRow{200, 40};
// The catalogue's buttons under its grid, and Add Stock below them.
const auto catalogueButtons = [] {
    std::vector<ButtonPlace> b =
        buttonRow({{"New", 390}, {"Edit", 1380}, {"Enter", 2700}, {"Cancel", 3690}}, 7080, 915, 285);
    b.push_back({"Add Stock", QRect(390 / 15, 7470 / 15, 1905 / 15, 285 / 15)});
    return b;
};
constexpr QPoint CatalogueFirstRow{100, 46};
// The policy editor's buttons: Apply, Cancel and Advance Mode of its rates frame (at 120, 810 twips), New and Load.
const auto policyButtons = [] {
    std::vector<ButtonPlace> b = buttonRow({{"Apply", 7140}, {"Cancel", 8160}}, 4590, 960, 375, {8, 54});
    b.push_back({"Advance", QRect((120 + 8400) / 15, (810 + 5280) / 15, 1035 / 15, 675 / 15)});
    for (const ButtonPlace& p : buttonRow({{"New", 120}, {"Load", 1380}}, 7350, 1200, 375))
        b.push_back(p);
    return b;
};

const e2e::Road<SavedLook> SavedLookRoads[] = {
    // New, the name and Return; the profile card answered by Return.
    {"RegisterNew",
     [](SavedLook& t) {
         ASSERT_NO_FATAL_FAILURE(t.start());
         ASSERT_NO_FATAL_FAILURE(t.open(5, -1, QStringLiteral("Member"), RegisterFirstRow, registerButtons()));
         t.typeAhead(QStringLiteral("{alt+n}Eli{Return}"));
         ASSERT_NO_FATAL_FAILURE(t.answerTyped(QStringLiteral("Profile"), QStringLiteral("{Return}")));
         t.expectStored(QStringLiteral("SELECT MemberName FROM Membership WHERE MemberID = 'M0002'"),
                        QStringLiteral("Eli"));
         ASSERT_TRUE(t.x.waitForGone(QStringLiteral("Profile")));
         t.expectTheButtonsAsBefore();
     }},
    // The same by hand: New clicked, the pointer left on it: New is drawn as before, not greyed by the pointer over it.
    {"RegisterNewClicked",
     [](SavedLook& t) {
         ASSERT_NO_FATAL_FAILURE(t.start());
         ASSERT_NO_FATAL_FAILURE(t.open(5, -1, QStringLiteral("Member"), RegisterFirstRow, registerButtons()));
         t.x.hardwareClick(t.window->id, t.buttons[0].place.center());
         t.typeAhead(QStringLiteral("Eli{Return}"));
         ASSERT_NO_FATAL_FAILURE(t.answerTyped(QStringLiteral("Profile"), QStringLiteral("{Return}")));
         t.expectStored(QStringLiteral("SELECT MemberName FROM Membership WHERE MemberID = 'M0002'"),
                        QStringLiteral("Eli"));
         ASSERT_TRUE(t.x.waitForGone(QStringLiteral("Profile")));
         t.expectTheButtonsAsBefore();
     }},
    // Edit, the name and Return.
    {"RegisterEdit",
     [](SavedLook& t) {
         ASSERT_NO_FATAL_FAILURE(t.start());
         ASSERT_NO_FATAL_FAILURE(t.open(5, -1, QStringLiteral("Member"), RegisterFirstRow, registerButtons()));
         t.typeAhead(QStringLiteral("{alt+e}{Tab}{ctrl+a}Ann Lee{Return}"));
         t.expectStored(QStringLiteral("SELECT MemberName FROM Membership WHERE MemberID = 'M0001'"),
                        QStringLiteral("Ann Lee"));
         t.expectTheButtonsAsBefore();
     }},
    // Renew, the new expiry and Return; the confirmation and the renewal's Ok by Return.
    {"RegisterRenew",
     [](SavedLook& t) {
         ASSERT_NO_FATAL_FAILURE(t.start());
         ASSERT_NO_FATAL_FAILURE(t.open(5, -1, QStringLiteral("Member"), RegisterFirstRow, registerButtons()));
         t.typeAhead(QStringLiteral("{alt+r}12/31/2029{Return}"));
         ASSERT_NO_FATAL_FAILURE(t.answerTyped(QStringLiteral("Member"), QStringLiteral("{Return}{Return}")));
         t.expectStored(QStringLiteral("SELECT ExpiredDate FROM Membership WHERE MemberID = 'M0001'"),
                        QStringLiteral("12/31/2029"));
         ASSERT_TRUE(t.x.waitForGone(QStringLiteral("Renew")));
         t.expectTheButtonsAsBefore();
     }},
    // Edit, the full name and Return.
    {"OperatorsEdit",
     [](SavedLook& t) {
         ASSERT_NO_FATAL_FAILURE(t.start());
         ASSERT_NO_FATAL_FAILURE(t.open(7, 2, QStringLiteral("Password"), OperatorsFirstRow, operatorButtons()));
         t.typeAhead(QStringLiteral("{alt+d}{ctrl+a}Head Clerk{Return}"));
         t.expectStored(QStringLiteral("SELECT COUNT(*) FROM [SETTING Password] WHERE FullName = 'Head Clerk'"),
                        QStringLiteral("1"));
         t.expectTheButtonsAsBefore();
     }},
    // New, a user without a user name and Return: refused by a box answered by Return, which gives the keyboard
    // to the user name; the user name and Return.
    {"OperatorsNewAfterARefusal",
     [](SavedLook& t) {
         ASSERT_NO_FATAL_FAILURE(t.start());
         ASSERT_NO_FATAL_FAILURE(t.open(7, 2, QStringLiteral("Password"), OperatorsFirstRow, operatorButtons()));
         t.typeAhead(QStringLiteral("{alt+n}Clerk One{Return}"));
         ASSERT_NO_FATAL_FAILURE(t.answerTyped(QStringLiteral("Blank"), QStringLiteral("{Return}clerk{Return}")));
         t.expectStored(QStringLiteral("SELECT UserName FROM [SETTING Password] WHERE FullName = 'Clerk One'"),
                        QStringLiteral("clerk"));
         t.expectTheButtonsAsBefore();
     }},
    // New, a product typed through the editor and Return in its stock box.
    {"CatalogueNewProduct",
     [](SavedLook& t) {
         ASSERT_NO_FATAL_FAILURE(t.start());
         ASSERT_NO_FATAL_FAILURE(t.open(4, -1, QStringLiteral("Stock"), CatalogueFirstRow, catalogueButtons()));
         t.typeAhead(QStringLiteral("{alt+n}Z9{Tab}Zesty{Tab}{Down}{Tab}{Down}{Tab}1.20{Tab}2.50{Tab}{Tab}0{Return}"));
         t.expectStored(QStringLiteral("SELECT Description FROM POS WHERE Code = 'Z9'"), QStringLiteral("Zesty"));
         ASSERT_TRUE(t.x.waitForGone(QStringLiteral("Product")));
         t.expectTheButtonsAsBefore();
     }},
    // Add Stock, a part of a unit and Return: refused by a box answered by Return, the dialog's Enter drawn again as it
    // was; the units typed again and Return.
    {"CatalogueAddStockAfterARefusal",
     [](SavedLook& t) {
         ASSERT_NO_FATAL_FAILURE(t.start());
         ASSERT_NO_FATAL_FAILURE(t.open(4, -1, QStringLiteral("Stock"), CatalogueFirstRow, catalogueButtons()));
         const std::optional<e2e::XSession::Window> catalogue = t.window;
         const QImage catalogueBefore = t.before;
         t.typeAhead(QStringLiteral("{alt+a}"));
         ASSERT_TRUE((t.window = t.opened(QStringLiteral("Add Stock"))));
         t.buttons = {{"Enter", QRect(960 / 15, 3090 / 15, 915 / 15, 285 / 15)}};
         ASSERT_TRUE(t.x.captureSettled(t.before, t.window->geometry));
         t.typeAhead(QStringLiteral("2.5{Return}"));
         ASSERT_NO_FATAL_FAILURE(t.answerTyped(QStringLiteral("Invalid"), QStringLiteral("{Return}")));
         ASSERT_TRUE(t.x.waitForGone(QStringLiteral("Invalid")));
         t.expectTheButtonsAsBefore(QStringLiteral("dialog"));
         t.typeAhead(QStringLiteral("{ctrl+a}2{Return}"));
         t.expectStored(QStringLiteral("SELECT Stock FROM POS WHERE Code = 'C1'"), QStringLiteral("2"));
         ASSERT_TRUE(t.x.waitForGone(QStringLiteral("Add Stock")));
         t.window = catalogue;
         t.buttons = catalogueButtons();
         t.before = catalogueBefore;
         t.expectTheButtonsAsBefore();
     }},
    // New, the policy's name and Return: the editor closes and opens again on the new policy in force.
    {"PolicyNew",
     [](SavedLook& t) {
         ASSERT_NO_FATAL_FAILURE(t.start());
         ASSERT_NO_FATAL_FAILURE(t.open(7, -1, QStringLiteral("Policy"), QPoint(300, 5), policyButtons()));
         t.x.click(t.window->id, e2e::policy::NewButton);
         t.typeAhead(QStringLiteral("Night Owls{Return}"));
         const unsigned long first = t.window->id;
         t.expectThat(
             [&] {
                 const std::optional<e2e::XSession::Window> shown = t.x.findWindow(QStringLiteral("Policy"));
                 return platform::Profile::getString(t.server.dataPath() + "/Corda.ini", "Policies", "Default", "",
                                                     255) == "Night Owls" &&
                        shown && shown->id != first;
             },
             "the editor never opens again on a new policy");
         ASSERT_TRUE((t.window = t.opened(QStringLiteral("Policy"))));
         t.expectTheButtonsAsBefore();
     }},
};

TEST_P(SavedLook, EveryButtonIsDrawnAsBeforeTheSave)
{
    walk();
    EXPECT_EQ(server.state(), QProcess::Running);
}

INSTANTIATE_ROADS(SavedLook, SavedLookRoads);

} // namespace
