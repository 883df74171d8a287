// Keys typed ahead in the product catalogue: the Marlbeck executable on a virtual display of its own, bare and under
// openbox, worked as a fast operator works it. Each row is the key that opens a window (New, Add Stock, the search)
// and the text for it, sent at once from outside with no wait and no key pressed twice; what the catalogue stores is
// what was typed.
#include "tests/support/e2e/MainToolbar.h"
#include "tests/support/e2e/RoadTable.h"

#include "platform/data/Connection.h"

#include <QTest>

namespace {

using e2e::Wait;

class CatalogueTypeAhead : public e2e::RoadsOnDisplays<CatalogueTypeAhead> {
public:
    // A supplier, a department and two products, Cola (C1) and Pretzel (P7), none in stock; the catalogue from its
    // tool bar button, holding the keyboard in its grid on Cola's row.
    void start()
    {
        {
            platform::Connection db;
            db.Open(server.databaseConnection());
            for (const char* sql :
                 {"INSERT INTO [POS Supplier] (Code, Name) VALUES ('S7', 'Acme Foods')",
                  "INSERT INTO [POS Department] (Code, Name) VALUES ('D3', 'Drinks')",
                  "INSERT INTO POS (Code, Description, Supplier, Department, CostPrice, SellingPrice, Stock) VALUES "
                  "('C1', 'Cola', 'S7', 'D3', 8000, 15000, 0)",
                  "INSERT INTO POS (Code, Description, Supplier, Department, CostPrice, SellingPrice, Stock) VALUES "
                  "('P7', 'Pretzel', 'S7', 'D3', 8000, 15000, 0)"})
                db.Execute(sql);
        }
        ASSERT_NO_FATAL_FAILURE(startServer());
        ASSERT_NO_FATAL_FAILURE(logIn());
        ASSERT_TRUE((catalogue = e2e::openFromTheMainWindow(x, 4, QStringLiteral("Stock"))))
            << "no catalogue from the tool bar";
        ASSERT_TRUE(x.clickToFocus(catalogue->id, FirstRow)) << "the catalogue takes no keys";
    }

    void expectStock(const QString& expected)
    {
        expectStored(QStringLiteral("SELECT Code, Stock FROM POS ORDER BY Code"), expected);
    }
    static constexpr QPoint FirstRow{100, 46};
    std::optional<Window> catalogue;
};

const e2e::Road<CatalogueTypeAhead> CatalogueRoads[] = {
    // Alt+A on Cola, the units and Enter.
    {"AddStock",
     [](CatalogueTypeAhead& t) {
         ASSERT_NO_FATAL_FAILURE(t.start());
         t.typeAhead(QStringLiteral("{alt+a}5{Return}"));
         t.expectStock(QStringLiteral("C1|5\nP7|0"));
     }},
    // Alt+A on Cola, a part of a unit and Enter: the refusal is told over the dialog, which keeps what was typed;
    // the units typed again once the box is answered are stored.
    {"AddStockRefusesAPartOfAUnit",
     [](CatalogueTypeAhead& t) {
         ASSERT_NO_FATAL_FAILURE(t.start());
         t.typeAhead(QStringLiteral("{alt+a}2.5{Return}"));
         ASSERT_NO_FATAL_FAILURE(t.answerTyped(QStringLiteral("Invalid"), QStringLiteral("{Return}{ctrl+a}2{Return}")));
         t.expectStock(QStringLiteral("C1|2\nP7|0"));
     }},
    // Alt+N, a product's fields through Tab (the lists by Down) to the stock, Enter there; then Alt+A on it, the
    // units and Enter, all at once.
    {"NewProductThenAddStock",
     [](CatalogueTypeAhead& t) {
         ASSERT_NO_FATAL_FAILURE(t.start());
         t.typeAhead(
             QStringLiteral("{alt+n}Z9{Tab}Zesty lemonade{Tab}{Down}{Tab}{Down}{Tab}1.20{Tab}2.50{Tab}{Tab}0{Return}"
                            "{alt+a}4{Return}"));
         t.expectStored(QStringLiteral("SELECT Code, Description, SellingPrice, Supplier, Department FROM POS WHERE "
                                       "Code = 'Z9'"),
                        QStringLiteral("Z9|Zesty lemonade|2.5|S7|D3"));
         t.expectStock(QStringLiteral("C1|0\nP7|0\nZ9|4"));
     }},
    // Alt+S, a word of Pretzel's description and Enter find it; Alt+A then stocks it.
    {"SearchThenAddStock",
     [](CatalogueTypeAhead& t) {
         ASSERT_NO_FATAL_FAILURE(t.start());
         t.typeAhead(QStringLiteral("{alt+s}Pretz{Return}{alt+a}3{Return}"));
         t.expectStock(QStringLiteral("C1|0\nP7|3"));
     }},
};

TEST_P(CatalogueTypeAhead, EveryKeyLandsInTheBoxTheOperatorSees)
{
    walk();
    EXPECT_EQ(server.state(), QProcess::Running);
}

INSTANTIATE_ROADS(CatalogueTypeAhead, CatalogueRoads);

} // namespace
