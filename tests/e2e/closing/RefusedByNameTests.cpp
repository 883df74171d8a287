// The Marlbeck executable on a virtual display of its own, bare and under openbox, worked through X events as an
// operator works it: what the counter cannot or may not store is told by its cause, in front of the window it was
// typed in, and nothing of it is stored. New in the member register while another program holds the database, with
// the name typed at once; Return in an operator's full name with no user name; a product's selling price emptied; a
// rate below nothing. Pictures of each refusal go to <build>/screenshots/e2e-refused-*.png.
#include "tests/support/e2e/MainToolbar.h"
#include "tests/support/e2e/ServerTest.h"
#include "tests/support/e2e/ServerWindows.h"

#include "platform/data/Connection.h"
#include "tests/support/DatabaseHold.h"

#include <QFile>
#include <QTest>

#include <functional>

namespace {

using e2e::Wait;
using e2e::XSession;

class RefusedByName : public e2e::ServerTest, public ::testing::WithParamInterface<std::tuple<int, bool>> {
public:
    struct Road {
        const char* name;
        std::function<void(RefusedByName&)> walk;
    };
    static const std::vector<Road>& roads();
    static std::string nameOf(const ::testing::TestParamInfo<std::tuple<int, bool>>& info)
    {
        return std::string(roads()[size_t(std::get<0>(info.param))].name) +
               (std::get<1>(info.param) ? "Openbox" : "Bare");
    }

protected:
    void SetUp() override
    {
        e2e::ServerTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        if (std::get<1>(GetParam()))
            startWindowManager(wm);
        if (HasFatalFailure() || IsSkipped())
            return;
        server.addWorkstation(1, QStringLiteral("WS1"), QStringLiteral("10.0.0.1"));
        platform::Connection db;
        db.Open(server.databaseConnection());
        db.Execute("INSERT INTO POS (Code, Description, CostPrice, SellingPrice, Stock, ServiceType) VALUES "
                   "('A1', 'Cola can', 8000, 15000, 12, 0)");
        db.Close();
        ASSERT_TRUE(server.setOption(QStringLiteral("LastValue"), QStringLiteral("MemberID"), QStringLiteral("M0007")));
        ASSERT_NO_FATAL_FAILURE(startServer());
        ASSERT_NO_FATAL_FAILURE(logIn());
        ASSERT_TRUE((main = x.waitForWindow(QStringLiteral("Cordavel Server System"))));
    }

    std::optional<Window> open(int button, int subMenu, const QString& title)
    {
        return e2e::openFromMenu(x, main->id, button, title, subMenu);
    }
    // The refusal of that title in front, pictured, answered with Return; the window it came over in front again.
    void refused(const QString& title, const QString& over)
    {
        const std::optional<Window> box = x.waitForWindow(title);
        ASSERT_TRUE(box) << "nothing was told; " << x.describe().toStdString();
        EXPECT_TRUE(QTest::qWaitFor([&] { return x.showsText(box->geometry); }, Wait)) << "the box shows no text";
        QImage shown;
        x.captureSettled(shown);
        saveScreenshot(shown, QStringLiteral("e2e-refused-%1.png").arg(roads()[size_t(std::get<0>(GetParam()))].name));
        ASSERT_NO_FATAL_FAILURE(answer(title));
        ASSERT_TRUE(opened(over)) << "the window refused is not in front again";
    }
    QString policyFile() const
    {
        QFile file(server.dataPath() + QStringLiteral("/Default.chr"));
        return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
    }

    std::unique_ptr<e2e::WindowManager> wm;
    std::optional<Window> main;
};

const std::vector<RefusedByName::Road>& RefusedByName::roads()
{
    static const std::vector<Road> table = {
        // New while another program holds the database, and the name typed at once: told, nothing begun and none of
        // the keys in an ID box; New once the hold has ended proposes M0008, and the name typed then is the name.
        {"HeldNew",
         [](RefusedByName& t) {
             using namespace e2e::members;
             const std::optional<XSession::Window> reg = t.open(5, -1, QStringLiteral("Member"));
             ASSERT_TRUE(reg);
             std::optional<testing_support::DatabaseHold> hold;
             ASSERT_TRUE(hold.emplace(t.server.dataPath() + QStringLiteral("/Corda.mdb")).holding());
             ASSERT_TRUE(t.x.clickToFocus(reg->id, NewButton));
             t.x.typeAhead(QStringLiteral("Dan"));
             ASSERT_NO_FATAL_FAILURE(t.refused(QStringLiteral("Database"), QStringLiteral("Member")));
             EXPECT_NE(t.x.colourAt(*reg, IDBox), QColor(Qt::white)) << "New began a record";
             hold.reset();
             EXPECT_EQ(t.query(QStringLiteral("SELECT COUNT(*) FROM Membership")), QStringLiteral("0"));
             ASSERT_TRUE(
                 t.x.clickUntil(reg->id, NewButton, [&] { return t.x.colourAt(*reg, NameBox) == QColor(Qt::white); }));
             t.x.typeAhead(QStringLiteral("Dan{Return}"));
             const std::optional<XSession::Window> card = t.x.waitForWindow(QStringLiteral("Profile"));
             ASSERT_TRUE(card) << "the member was not saved";
             t.x.click(card->id, CardOk);
             EXPECT_TRUE(t.waitForQuery(QStringLiteral("SELECT MemberID, MemberName FROM Membership"),
                                        QStringLiteral("M0008|Dan")))
                 << t.query(QStringLiteral("SELECT * FROM Membership")).toStdString();
         }},
        // Return in the full name of a new operator with no user name: refused by name, nothing stored; with one,
        // the same Return saves.
        {"BlankUserName",
         [](RefusedByName& t) {
             using namespace e2e::operators;
             const std::optional<XSession::Window> w = t.open(7, 2, QStringLiteral("Password"));
             ASSERT_TRUE(w);
             t.x.click(w->id, NewButton);
             ASSERT_TRUE(t.x.clickToFocus(w->id, FullNameBox));
             t.x.typeAhead(QStringLiteral("Bea Clerk{Return}"));
             ASSERT_NO_FATAL_FAILURE(t.refused(QStringLiteral("Blank"), QStringLiteral("Password")));
             EXPECT_EQ(t.query(QStringLiteral("SELECT COUNT(*) FROM [SETTING Password]")), QStringLiteral("1"));
             ASSERT_TRUE(t.x.clickToFocus(w->id, UserBox));
             t.x.typeAhead(QStringLiteral("bea{Return}"));
             EXPECT_TRUE(
                 t.waitForQuery(QStringLiteral("SELECT FullName FROM [SETTING Password] WHERE UserName = 'bea'"),
                                QStringLiteral("Bea Clerk")));
         }},
        // A product's selling price emptied and Enter: refused by name, the price kept.
        {"EmptiedPrice",
         [](RefusedByName& t) {
             using namespace e2e::catalogue;
             const std::optional<XSession::Window> catalogue = t.open(4, -1, QStringLiteral("Stock"));
             ASSERT_TRUE(catalogue);
             ASSERT_TRUE(t.x.clickUntil(catalogue->id, EditButton,
                                        [&] { return t.x.findWindow(QStringLiteral("Product")).has_value(); }));
             const std::optional<XSession::Window> editor = t.opened(QStringLiteral("Product"));
             ASSERT_TRUE(editor);
             ASSERT_TRUE(t.x.clickToFocus(editor->id, SellBox));
             t.x.typeAhead(QStringLiteral("{ctrl+a}{BackSpace}"));
             t.x.click(editor->id, EditorEnter);
             ASSERT_NO_FATAL_FAILURE(t.refused(QStringLiteral("Invalid"), QStringLiteral("Product")));
             EXPECT_EQ(t.query(QStringLiteral("SELECT SellingPrice FROM POS WHERE Code = 'A1'")),
                       QStringLiteral("1.5"));
         }},
        // A rate below nothing applied: refused by name, the policy file as it was.
        {"NegativeRate",
         [](RefusedByName& t) {
             using namespace e2e::policy;
             const std::optional<XSession::Window> w = t.open(7, -1, QStringLiteral("Policy"));
             ASSERT_TRUE(w);
             const QString before = t.policyFile();
             ASSERT_TRUE(t.x.clickToFocus(w->id, NonMemberBox));
             t.x.typeAhead(QStringLiteral("{ctrl+a}-5"));
             t.x.click(w->id, ApplyButton);
             ASSERT_NO_FATAL_FAILURE(t.refused(QStringLiteral("Invalid"), QStringLiteral("Policy")));
             EXPECT_EQ(t.policyFile(), before);
         }},
    };
    return table;
}

TEST_P(RefusedByName, ToldByItsCauseAndNothingStored)
{
    ASSERT_NO_FATAL_FAILURE(roads()[size_t(std::get<0>(GetParam()))].walk(*this));
    EXPECT_EQ(server.state(), QProcess::Running);
}

INSTANTIATE_TEST_SUITE_P(Roads, RefusedByName,
                         ::testing::Combine(::testing::Range(0, int(RefusedByName::roads().size())), ::testing::Bool()),
                         RefusedByName::nameOf);

} // namespace
