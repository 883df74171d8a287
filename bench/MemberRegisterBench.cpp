// Times the member register over a big cafe's members, in rounds: the register opened on all members (bound,
// styled, the panel bound, the first row selected, the window drawn), its Active, Expired and All Member tabs, and an
// "ALL" search for a text through the search dialog (the data source filtered, the grid and the panel shown anew).
// Beside each step, in the same round, the plain work it must do: the same rows read by a plain sqlite3_step loop
// (the view's rows; for the search, the rows of an OR of LIKE over the nine text columns).
//
//   bench_member_register [members] [rounds]        (default: 100000 members, 3 rounds)
#include "bench/BenchSupport.h"
#include "platform/ui/FlexGrid.h"
#include "server/foundation/ProgramPaths.h"
#include "server/foundation/clsDatabase.h"
#include "server/membership/frmMembership.h"
#include "server/pos/frmSearch.h"
#include "server/shell/ProgramForms.h"
#include "server/shell/clsCore.h"

#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>

#include <cstdio>

using namespace platform;

namespace {

const QString kColumns = QStringLiteral(
    "SELECT MemberID, MemberName, MemberIC, RegisteredDate, ExpiredDate, MemberAddStreet, MemberAddArea, "
    "MemberAddPoscode, MemberAddCity, MemberAddState, MemberAddCountry FROM Membership ");
const QString kSearched = QStringLiteral("number 4242");

// The plain rows of the search: the text anywhere in one of the nine text columns.
QString searchStatement()
{
    QStringList likes;
    for (const char* column : {"MemberID", "MemberName", "MemberIC", "MemberAddStreet", "MemberAddArea",
                               "MemberAddPoscode", "MemberAddCity", "MemberAddState", "MemberAddCountry"})
        likes << QString::fromLatin1(column) + " LIKE '%" + kSearched + "%'";
    return kColumns + "WHERE " + likes.join(QStringLiteral(" OR ")) + " ORDER BY MemberID";
}

} // namespace

int main(int argc, char** argv)
{
    bench::ServerProgram program(argc, argv);
    const int members = program.number(1, 100000, 10);
    const int rounds = program.number(2, bench::DefaultRounds, 1);
    auto cn = std::make_shared<Connection>();
    cn->Open(marlbeck::DatabaseConnectionString());
    bench::addMembers(cn, members);
    const QString file = marlbeck::DatabasePath();
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    const QString plainRows = QStringLiteral("the same rows read by a plain sqlite3_step loop");

    bench::RoundTable table;
    QString found;
    for (int r = 0; r < rounds; ++r) {
        marlbeck::MenuState().setSubMenuSelected(41);
        marlbeck::frmMembership* reg = nullptr;
        table.time(
            QStringLiteral("open the register (all members), drawn"),
            [&] {
                reg = &marlbeck::forms::frmMembership();
                reg->Show();
                reg->grab();
            },
            [&] { bench::plainRead(file, kColumns + "ORDER BY MemberID"); }, plainRows);
        const struct {
            int tab;
            const char* name;
            QString where;
        } tabs[] = {{1, "tab Active, drawn", "WHERE ExpiredDate >= '" + today + "' "},
                    {2, "tab Expired, drawn", "WHERE ExpiredDate < '" + today + "' "},
                    {0, "tab All Member, drawn", QString()}};
        for (const auto& t : tabs)
            table.time(
                QString::fromLatin1(t.name),
                [&] {
                    reg->tbrMember_Click(t.tab);
                    reg->grab();
                },
                [&] { bench::plainRead(file, kColumns + t.where + "ORDER BY MemberID"); }, plainRows);
        table.time(
            QStringLiteral("search ALL for \"%1\", drawn").arg(kSearched),
            [&] {
                reg->cmdSearch_Click();
                marlbeck::frmSearch& dialog = marlbeck::forms::frmSearch();
                dialog.cboSearchBy->setCurrentIndex(0);
                dialog.txtSearch->setText(kSearched);
                dialog.cmdSearch_Click();
                reg->grab();
            },
            [&] { bench::plainRead(file, searchStatement()); },
            QStringLiteral("an OR of LIKE over the nine text columns read by a plain sqlite3_step loop"));
        found = reg->txtRecordFound->text() + " found, " + reg->lblData[0]->text() + " shown";
        reg->Unload();
    }
    std::printf("%d members; the search: %s\n", members, qPrintable(found));
    table.print();
    return 0;
}
