// The Marlbeck executable under a stock window manager (openbox), worked through the X server's test extension as an
// operator's hand works it: in every window that keeps a record pending, "GHOST" is typed into a record begun there,
// the window is then ended by each road an operator has (its own Cancel, Escape, Alt+F4, the close a panel asks the
// window manager for), and another record is saved through the same window. The files read back hold every other
// record and nothing of what was abandoned. A road that the window refuses leaves it standing with what was typed,
// and its own Cancel then drops it. None of these windows has a title bar of its own (the design draws its own
// bands), so the title bar's close is the window manager's close asked for another way: the panel's road stands for
// it. Pictures of each window after each road go to <build>/screenshots/e2e-close-*.png.
#include "tests/support/e2e/MainToolbar.h"
#include "tests/support/e2e/ServerTest.h"
#include "tests/support/e2e/ServerWindows.h"

#include "common/clsINI.h"
#include "platform/data/Connection.h"

#include <QFile>
#include <QTest>

#include <functional>

namespace {

using e2e::middleOf;
using e2e::subMenuButton;
using e2e::toolbarButton;
using e2e::Wait;
using e2e::XSession;

enum class Road { OwnCancel, Escape, AltF4, PanelClose };
constexpr Road kRoads[] = {Road::OwnCancel, Road::Escape, Road::AltF4, Road::PanelClose};

const char* roadName(Road road)
{
    switch (road) {
    case Road::OwnCancel:
        return "cancel";
    case Road::Escape:
        return "escape";
    case Road::AltF4:
        return "alt-f4";
    case Road::PanelClose:
        return "panel-close";
    }
    return "";
}

class CloseRoads;

// One window that keeps a record pending, and what each road does to it.
struct DataWindow {
    const char* name;
    QString title;
    // Opens what it needs and begins a record with "GHOST" typed into it, the keyboard in that box: the window the
    // roads are tried on.
    std::function<std::optional<XSession::Window>(CloseRoads&)> begin;
    // Its own way out without saving.
    QPoint cancel;
    // Whether Escape, and the window manager's close, end the record (as its Cancel does); else the window refuses
    // them and stays as it was.
    bool escapeEnds;
    bool windowManagerEnds;
    // Whether the window goes when the record ends (a dialog), or stays with the record ended (a window of the menus).
    bool goesWithTheRecord;
    // Another record saved through the same window, the `round`th.
    std::function<void(CloseRoads&, int round)> saveAnother;
    // The files as they must be after `round` other saves: every one of them kept, nothing of "GHOST".
    std::function<bool(CloseRoads&, int round)> stored;
    // What the files hold, told when they are not so.
    std::function<QString(CloseRoads&)> shown;
};

class CloseRoads : public e2e::ServerTest, public ::testing::WithParamInterface<int> {
public:
    static const std::vector<DataWindow>& windows();
    static std::string nameOf(const ::testing::TestParamInfo<int>& info) { return windows()[size_t(info.param)].name; }

    void SetUp() override
    {
        e2e::ServerTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        startWindowManager(wm);
        if (HasFatalFailure() || IsSkipped())
            return;
        server.addWorkstation(1, QStringLiteral("WS1"), QStringLiteral("10.0.0.1"));
        platform::Connection db;
        db.Open(server.databaseConnection());
        db.Execute("INSERT INTO POS (Code, Description, CostPrice, SellingPrice, Stock, ServiceType) VALUES "
                   "('A1', 'Cola can', 8000, 15000, 12, 0)");
        db.Close();
        // A walk-in on PC1 (its deposit and its payment), and the member numbering under way.
        ASSERT_TRUE(server.writeRecovery("[Status]\r\n1=|3|12/12/2026 9:05:07 AM|12:00:00 AM||0||\r\n"));
        ASSERT_TRUE(server.setOption(QStringLiteral("LastValue"), QStringLiteral("MemberID"), QStringLiteral("M0000")));
        ASSERT_NO_FATAL_FAILURE(startServer());
        ASSERT_NO_FATAL_FAILURE(logIn(walkInPicture));
        ASSERT_TRUE((main = x.waitForWindow(QStringLiteral("Cordavel Server System"))));
    }

    // The window of that title opened from the main window's tool bar and sub-menu, or the one shown already.
    std::optional<Window> menuWindow(int button, int subMenu, const QString& title)
    {
        if (const std::optional<Window> shown = x.findWindow(title))
            return shown;
        return e2e::openFromMenu(x, main->id, button, title, subMenu);
    }
    // A click that gives the window the keyboard in the box there, and text typed by the hand with all of the box's
    // old text selected first.
    bool typeInto(const Window& w, QPoint box, const QString& text)
    {
        if (!x.clickToFocus(w.id, box))
            return false;
        x.hardwareKeys(QStringLiteral("ctrl+a"));
        x.hardwareType(text);
        return true;
    }
    // A button clicked until `done`.
    bool press(const Window& w, QPoint button, const std::function<bool()>& done)
    {
        return x.clickUntil(w.id, button, done);
    }
    // PC Configuration's Add: the workstation entry, which stands over the configuration under the same title. The
    // first Add asks whether the workstations may be restarted; answered, the entry opens.
    std::optional<Window> openWorkstationEntry()
    {
        const QString title = QStringLiteral("PC Configuration");
        const std::optional<Window> config =
            x.windowsTitled(title).size() == 1 ? x.findWindow(title) : menuWindow(7, 1, title);
        if (!config)
            return std::nullopt;
        const auto entryShown = [&] { return x.windowsTitled(title).size() == 2; };
        if (!x.clickUntil(config->id, e2e::configuration::AddButton,
                          [&] { return x.findWindow(QStringLiteral("Configuration")) || entryShown(); }))
            return std::nullopt;
        if (x.findWindow(QStringLiteral("Configuration")) && !x.answer(QStringLiteral("Configuration")))
            return std::nullopt;
        if (!QTest::qWaitFor(entryShown, Wait))
            return std::nullopt;
        // The one before the operator.
        return opened(title);
    }
    qint64 count(const QString& sql) { return query(sql).toLongLong(); }
    QString policyFile() const
    {
        QFile file(server.dataPath() + QStringLiteral("/Default.chr"));
        return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
    }

    void takeRoad(const DataWindow& row, const Window& w, Road road)
    {
        switch (road) {
        case Road::OwnCancel:
            x.click(w.id, row.cancel);
            break;
        case Road::Escape:
            x.hardwareKeys(QStringLiteral("Escape"));
            break;
        case Road::AltF4:
            // A key while the counter still holds the keyboard for a window to take it would be the counter's.
            ASSERT_TRUE(x.waitForKeyboardFree()) << "the counter keeps the keyboard; " << x.describe().toStdString();
            x.hardwareKeys(QStringLiteral("alt+F4"));
            break;
        case Road::PanelClose:
            x.askWindowManager(x.clientOf(w.id, row.title), "_NET_CLOSE_WINDOW", 0, 2);
            break;
        }
    }

    bool windowStands(const QString& title, const Window& w)
    {
        for (const Window& shown : x.windowsTitled(title))
            if (shown.id == w.id)
                return true;
        return false;
    }

    std::unique_ptr<e2e::WindowManager> wm;
    std::optional<Window> main;
};

const QString Ghost = QStringLiteral("GHOST");

const std::vector<DataWindow>& CloseRoads::windows()
{
    using namespace e2e;
    // The supplier and department windows: the buttons and the code box inside their tab frame at 60, 4830.
    static constexpr QPoint CodeTableNew = middleOf(60 + 330, 4830 + 510, 915, 285),
                            CodeTableEnter = middleOf(60 + 2610, 4830 + 510, 915, 285),
                            CodeTableCancel = middleOf(60 + 3600, 4830 + 510, 915, 285),
                            CodeTableCode = middleOf(60 + 1320, 4830 + 960, 2235, 330);
    const auto codeTable = [](const char* name, const char* title, int subMenu, const char* table, const char* saved) {
        const QString t = QString::fromLatin1(table), prefix = QString::fromLatin1(saved);
        return DataWindow{
            name,
            QString::fromLatin1(title),
            [title, subMenu](CloseRoads& f) -> std::optional<XSession::Window> {
                const std::optional<XSession::Window> w = f.menuWindow(4, subMenu, QString::fromLatin1(title));
                if (!w)
                    return w;
                f.x.click(w->id, CodeTableNew);
                return f.typeInto(*w, CodeTableCode, Ghost) ? w : std::nullopt;
            },
            CodeTableCancel,
            false,
            false,
            false,
            [title, prefix, t](CloseRoads& f, int round) {
                const std::optional<XSession::Window> w = f.x.findWindow(QString::fromLatin1(title));
                ASSERT_TRUE(w);
                f.x.click(w->id, CodeTableNew);
                ASSERT_TRUE(f.typeInto(*w, CodeTableCode, prefix + QString::number(round)));
                f.x.click(w->id, CodeTableEnter);
                ASSERT_TRUE(f.waitForQuery("SELECT COUNT(*) FROM " + t + " WHERE Code LIKE '" + prefix + "%'",
                                           QString::number(round + 1)));
            },
            [t, prefix](CloseRoads& f, int round) {
                return f.count("SELECT COUNT(*) FROM " + t + " WHERE Code LIKE '%GHOST%'") == 0 &&
                       f.count("SELECT COUNT(*) FROM " + t + " WHERE Code LIKE '" + prefix + "%'") == round + 1;
            },
            [t](CloseRoads& f) { return f.query("SELECT Code, Name FROM " + t); },
        };
    };

    static const std::vector<DataWindow> table = {
        // The product editor over the catalogue: Edit on the first product, GHOST as its description.
        {"ProductEditor", QStringLiteral("Product"),
         [](CloseRoads& f) -> std::optional<XSession::Window> {
             const std::optional<XSession::Window> catalogue = f.menuWindow(4, -1, QStringLiteral("Stock"));
             if (!catalogue || !f.press(*catalogue, catalogue::EditButton,
                                        [&] { return f.x.findWindow(QStringLiteral("Product")).has_value(); }))
                 return std::nullopt;
             const std::optional<XSession::Window> editor = f.opened(QStringLiteral("Product"));
             return editor && f.typeInto(*editor, catalogue::DescriptionBox, Ghost) ? editor : std::nullopt;
         },
         middleOf(8070, 1350, 915, 285), false, true, true,
         [](CloseRoads& f, int round) {
             const std::optional<XSession::Window> catalogue = f.x.findWindow(QStringLiteral("Stock"));
             ASSERT_TRUE(catalogue);
             ASSERT_TRUE(f.press(*catalogue, catalogue::NewButton,
                                 [&] { return f.x.findWindow(QStringLiteral("Product")).has_value(); }));
             const std::optional<XSession::Window> editor = f.opened(QStringLiteral("Product"));
             ASSERT_TRUE(editor);
             ASSERT_TRUE(f.typeInto(*editor, catalogue::CodeBox, QStringLiteral("N%1").arg(round)));
             ASSERT_TRUE(f.typeInto(*editor, catalogue::DescriptionBox, QStringLiteral("Saved")));
             ASSERT_TRUE(f.typeInto(*editor, catalogue::CostBox, QStringLiteral("1")));
             ASSERT_TRUE(f.typeInto(*editor, catalogue::SellBox, QStringLiteral("2")));
             ASSERT_TRUE(f.typeInto(*editor, catalogue::StockBox, QStringLiteral("3")));
             f.x.click(editor->id, catalogue::EditorEnter);
             ASSERT_TRUE(f.x.waitForGone(QStringLiteral("Product"))) << "the new product was not saved";
         },
         [](CloseRoads& f, int round) {
             return f.count("SELECT COUNT(*) FROM POS WHERE Description LIKE '%GHOST%'") == 0 &&
                    f.count("SELECT COUNT(*) FROM POS WHERE Description = 'Saved'") == round + 1 &&
                    f.query("SELECT Description FROM POS WHERE Code = 'A1'") == "Cola can";
         },
         [](CloseRoads& f) { return f.query("SELECT Code, Description, UpdatedDate FROM POS"); }},

        // The member register: New, GHOST as the name.
        {"MemberRegister", QStringLiteral("Member"),
         [](CloseRoads& f) -> std::optional<XSession::Window> {
             const std::optional<XSession::Window> w = f.menuWindow(5, -1, QStringLiteral("Member"));
             if (!w)
                 return w;
             f.x.click(w->id, members::NewButton);
             return f.typeInto(*w, members::NameBox, Ghost) ? w : std::nullopt;
         },
         QPoint(305, 505), false, false, false,
         [](CloseRoads& f, int round) {
             const std::optional<XSession::Window> w = f.x.findWindow(QStringLiteral("Member"));
             ASSERT_TRUE(w);
             f.x.click(w->id, members::NewButton);
             ASSERT_TRUE(f.typeInto(*w, members::NameBox, QStringLiteral("Saved")));
             ASSERT_TRUE(f.press(*w, members::EnterButton,
                                 [&] { return f.x.findWindow(QStringLiteral("Profile")).has_value(); }));
             const std::optional<XSession::Window> card = f.opened(QStringLiteral("Profile"));
             ASSERT_TRUE(card);
             f.x.click(card->id, members::CardOk);
             ASSERT_TRUE(f.x.waitForGone(QStringLiteral("Profile")));
             ASSERT_TRUE(f.waitForQuery("SELECT COUNT(*) FROM Membership WHERE MemberName = 'Saved'",
                                        QString::number(round + 1)));
         },
         [](CloseRoads& f, int round) {
             return f.count("SELECT COUNT(*) FROM Membership WHERE MemberName LIKE '%GHOST%'") == 0 &&
                    f.count("SELECT COUNT(*) FROM Membership WHERE MemberName = 'Saved'") == round + 1;
         },
         [](CloseRoads& f) { return f.query("SELECT MemberID, MemberName FROM Membership"); }},

        codeTable("Suppliers", "Supplier", 1, "[POS Supplier]", "SV"),
        codeTable("Departments", "Department", 2, "[POS Department]", "DV"),

        // The operators: New, GHOST as the full name.
        {"Operators", QStringLiteral("Password"),
         [](CloseRoads& f) -> std::optional<XSession::Window> {
             const std::optional<XSession::Window> w = f.menuWindow(7, 2, QStringLiteral("Password"));
             if (!w)
                 return w;
             f.x.click(w->id, operators::NewButton);
             return f.typeInto(*w, operators::FullNameBox, Ghost) ? w : std::nullopt;
         },
         middleOf(8700, 5160, 840, 285), false, false, false,
         [](CloseRoads& f, int round) {
             const std::optional<XSession::Window> w = f.x.findWindow(QStringLiteral("Password"));
             ASSERT_TRUE(w);
             f.x.click(w->id, operators::NewButton);
             ASSERT_TRUE(f.typeInto(*w, operators::FullNameBox, QStringLiteral("Saved")));
             ASSERT_TRUE(f.typeInto(*w, operators::UserBox, QStringLiteral("clerk%1").arg(round)));
             f.x.click(w->id, operators::EnterButton);
             ASSERT_TRUE(f.waitForQuery("SELECT COUNT(*) FROM [SETTING Password] WHERE FullName = 'Saved'",
                                        QString::number(round + 1)));
         },
         [](CloseRoads& f, int round) {
             return f.count("SELECT COUNT(*) FROM [SETTING Password] WHERE FullName LIKE '%GHOST%'") == 0 &&
                    f.count("SELECT COUNT(*) FROM [SETTING Password] WHERE FullName = 'Saved'") == round + 1;
         },
         [](CloseRoads& f) { return f.query("SELECT FullName, UserName FROM [SETTING Password]"); }},

        // The policy editor's normal rates: 77 typed as the members' rate.
        {"PolicyEditor", QStringLiteral("Policy"),
         [](CloseRoads& f) -> std::optional<XSession::Window> {
             const std::optional<XSession::Window> w = f.menuWindow(7, -1, QStringLiteral("Policy"));
             return w && f.typeInto(*w, policy::MemberBox, QStringLiteral("77")) ? w : std::nullopt;
         },
         QPoint(584, 372), false, false, false,
         [](CloseRoads& f, int round) {
             const std::optional<XSession::Window> w = f.x.findWindow(QStringLiteral("Policy"));
             ASSERT_TRUE(w);
             ASSERT_TRUE(f.typeInto(*w, policy::NonMemberBox, QString::number(round + 3)));
             f.x.click(w->id, policy::ApplyButton);
             ASSERT_TRUE(QTest::qWaitFor(
                 [&] { return f.policyFile().contains(QStringLiteral("|$%1.00|").arg(round + 3)); }, Wait));
         },
         [](CloseRoads& f, int round) {
             const QString file = f.policyFile();
             return !file.contains(QStringLiteral("77")) && file.contains(QStringLiteral("|$%1.00|").arg(round + 3));
         },
         [](CloseRoads& f) { return f.policyFile(); }},

        // The company details: GHOST as the company's name.
        {"CompanyDetails", QStringLiteral("Company Info"),
         [](CloseRoads& f) -> std::optional<XSession::Window> {
             const std::optional<XSession::Window> w = f.menuWindow(7, 3, QStringLiteral("Company Info"));
             return w && f.typeInto(*w, company::NameBox, Ghost) ? w : std::nullopt;
         },
         QPoint(596, 501), false, false, false,
         [](CloseRoads& f, int round) {
             const std::optional<XSession::Window> w = f.x.findWindow(QStringLiteral("Company Info"));
             ASSERT_TRUE(w);
             ASSERT_TRUE(f.typeInto(*w, company::PhoneBox2, QStringLiteral("555-%1").arg(round)));
             f.x.click(w->id, company::ApplyButton);
             ASSERT_TRUE(f.waitForQuery("SELECT Phone2 FROM [SETTING Info]", QStringLiteral("555-%1").arg(round)));
         },
         [](CloseRoads& f, int round) {
             return !f.query("SELECT Company1 FROM [SETTING Info]").contains(Ghost) &&
                    f.query("SELECT Phone2 FROM [SETTING Info]") == QStringLiteral("555-%1").arg(round);
         },
         [](CloseRoads& f) { return f.query("SELECT Company1, Phone2 FROM [SETTING Info]"); }},

        // The workstation entry of PC Configuration: Add, GHOST as the nickname.
        {"WorkstationEntry", QStringLiteral("PC Configuration"),
         [](CloseRoads& f) -> std::optional<XSession::Window> {
             const std::optional<XSession::Window> entry = f.openWorkstationEntry();
             return entry && f.typeInto(*entry, configuration::NickNameBox, Ghost) ? entry : std::nullopt;
         },
         configuration::CancelButton, false, true, true,
         [](CloseRoads& f, int round) {
             const std::optional<XSession::Window> entry = f.openWorkstationEntry();
             ASSERT_TRUE(entry) << "no workstation entry";
             ASSERT_TRUE(f.typeInto(*entry, configuration::NickNameBox, QStringLiteral("PC%1").arg(round + 2)));
             ASSERT_TRUE(f.typeInto(*entry, configuration::ClientNameBox, QStringLiteral("WS%1").arg(round + 2)));
             f.x.click(entry->id, configuration::SaveButton);
             ASSERT_TRUE(f.waitForQuery("SELECT COUNT(*) FROM [SETTING Workstation]", QString::number(round + 2)));
         },
         [](CloseRoads& f, int round) {
             return f.count("SELECT COUNT(*) FROM [SETTING Workstation] WHERE Caption LIKE '%GHOST%'") == 0 &&
                    f.count("SELECT COUNT(*) FROM [SETTING Workstation]") == round + 2;
         },
         [](CloseRoads& f) { return f.query("SELECT ID, Caption FROM [SETTING Workstation]"); }},

        // PC1's deposit: 99 typed, not added.
        {"Deposit", QStringLiteral("Add Deposit"),
         [](CloseRoads& f) -> std::optional<XSession::Window> {
             f.runAction(QStringLiteral("2"),
                         [&] { return f.x.findWindow(QStringLiteral("Add Deposit")).has_value(); });
             const std::optional<XSession::Window> w = f.opened(QStringLiteral("Add Deposit"));
             if (w)
                 f.x.hardwareType(QStringLiteral("99"));
             return w;
         },
         QPoint(287, 11), false, true, true,
         [](CloseRoads& f, int round) {
             ASSERT_NO_FATAL_FAILURE(f.runAction(
                 QStringLiteral("2"), [&] { return f.x.findWindow(QStringLiteral("Add Deposit")).has_value(); }));
             ASSERT_TRUE(f.opened(QStringLiteral("Add Deposit")));
             f.x.hardwareType(QStringLiteral("5\n"));
             ASSERT_TRUE(f.x.waitForGone(QStringLiteral("Add Deposit"))) << "the deposit was not added";
             ASSERT_TRUE(QTest::qWaitFor(
                 [&] {
                     return f.server.recovery("Status", "1", "")
                         .contains(QStringLiteral("||%1||").arg(5 * (round + 1)));
                 },
                 Wait));
         },
         [](CloseRoads& f, int round) {
             return f.server.recovery("Status", "1", "").contains(QStringLiteral("||%1||").arg(5 * (round + 1)));
         },
         [](CloseRoads& f) { return f.server.recovery("Status", "1", "(none)"); }},

        // PC1's payment: its session logged out, 1 typed as the cash; then paid in full, and a walk-in opened again.
        {"Payment", QStringLiteral("TOTAL :"),
         [](CloseRoads& f) -> std::optional<XSession::Window> {
             f.runAction(QStringLiteral("0"), [&] { return f.x.findWindow(QStringLiteral("LOG OUT")).has_value(); });
             if (!f.x.answer(QStringLiteral("LOG OUT")))
                 return std::nullopt;
             const std::optional<XSession::Window> cashier = f.opened(QStringLiteral("Cashier"));
             if (!cashier || !f.press(*cashier, cashier::SettlementButton,
                                      [&] { return f.x.findWindow(QStringLiteral("TOTAL :")).has_value(); }))
                 return std::nullopt;
             const std::optional<XSession::Window> w = f.opened(QStringLiteral("TOTAL :"));
             if (w)
                 f.x.hardwareType(QStringLiteral("1"));
             return w;
         },
         QPoint(247, 336), true, true, true,
         [](CloseRoads& f, int round) {
             const std::optional<XSession::Window> cashier = f.opened(QStringLiteral("Cashier"));
             ASSERT_TRUE(cashier) << "the settlement was dropped";
             ASSERT_TRUE(f.press(*cashier, cashier::SettlementButton,
                                 [&] { return f.x.findWindow(QStringLiteral("TOTAL :")).has_value(); }));
             ASSERT_TRUE(f.opened(QStringLiteral("TOTAL :")));
             f.x.hardwareKeys(QStringLiteral("Return")); // the amount due, as it stands in the box
             ASSERT_TRUE(f.waitForQuery("SELECT COUNT(*) FROM [Profit Services]", QString::number(round + 1)));
             // The change stands in the cashier until its Close.
             ASSERT_TRUE(f.x.waitForGone(QStringLiteral("TOTAL :")));
             f.x.click(cashier->id, cashier::SettlementButton);
             ASSERT_TRUE(f.x.waitForGone(QStringLiteral("Cashier")));
             // PC1 has no client here: the session opens, and the operator is told to unlock it by hand.
             ASSERT_NO_FATAL_FAILURE(f.openWalkIn());
             ASSERT_NO_FATAL_FAILURE(f.answer(QStringLiteral("Network")));
             ASSERT_TRUE(QTest::qWaitFor([&] { return !f.server.walkInStart(1).isEmpty(); }, Wait));
         },
         [](CloseRoads& f, int round) { return f.count("SELECT COUNT(*) FROM [Profit Services]") == round + 1; },
         [](CloseRoads& f) { return f.query("SELECT [PC ID], Service FROM [Profit Services]"); }},
    };
    return table;
}

TEST_P(CloseRoads, NothingAbandonedIsStoredByTheNextSave)
{
    const DataWindow& row = windows()[size_t(GetParam())];
    int round = 0;
    for (Road road : kRoads) {
        SCOPED_TRACE(roadName(road));
        const std::optional<Window> w = row.begin(*this);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(w) << "no record begun in " << row.title.toStdString() << "; " << x.describe().toStdString();
        ASSERT_NO_FATAL_FAILURE(takeRoad(row, *w, road));
        const bool ends = road == Road::OwnCancel || (road == Road::Escape && row.escapeEnds) ||
                          ((road == Road::AltF4 || road == Road::PanelClose) && row.windowManagerEnds);
        if (ends && row.goesWithTheRecord) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return !windowStands(row.title, *w); }, Wait)) << "it stays";
        } else {
            // Refused, or a record ended with the window standing: the window is where it was.
            QImage settled;
            x.captureSettled(settled);
            EXPECT_TRUE(windowStands(row.title, *w)) << "it closed";
        }
        QImage shown;
        x.captureSettled(shown);
        saveScreenshot(shown, QStringLiteral("e2e-close-%1-%2.png").arg(row.name, roadName(road)));
        // What a refusal left standing is dropped by the window's own Cancel.
        if (windowStands(row.title, *w))
            x.click(w->id, row.cancel);
        if (row.goesWithTheRecord) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return !windowStands(row.title, *w); }, Wait))
                << "Cancel did not close it";
        }
        ASSERT_NO_FATAL_FAILURE(row.saveAnother(*this, round));
        EXPECT_TRUE(QTest::qWaitFor([&] { return row.stored(*this, round); }, Wait)) << row.shown(*this).toStdString();
        ++round;
    }
    EXPECT_EQ(server.state(), QProcess::Running);
}

INSTANTIATE_TEST_SUITE_P(UnderOpenbox, CloseRoads, ::testing::Range(0, int(CloseRoads::windows().size())),
                         CloseRoads::nameOf);

} // namespace
