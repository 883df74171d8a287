// The Marlbeck executable on a virtual display of its own, bare and under openbox, worked through X events as a new
// operator works it: the product catalogue opened from its tool bar button, a product created in the editor with a
// supplier and a department, its price edited, 5 added to its stock; then the product sold at the counter: the sales
// row names it with the edited price, and the catalogue shows the stock as the cashier left it. Pictures of the
// catalogue, the editor and the add-stock dialog go to <build>/screenshots/.
#include "tests/support/e2e/MainToolbar.h"
#include "tests/support/e2e/ServerTest.h"
#include "tests/support/e2e/ServerWindows.h"

#include "platform/data/Connection.h"
#include "platform/data/Recordset.h"
#include "platform/ui/Twips.h"
#include "tests/support/Screenshots.h"

#include <QTest>

namespace {

using e2e::Wait;

using namespace e2e::catalogue;
constexpr QPoint CashierCodeBox = e2e::cashier::CodeBox, CashierSaleButton = e2e::cashier::SaleButton;

using e2e::toolbarButton;

// The middle of a control at (left, top, width, height) in twips of its window; the main window's inner area starts
// 3 pixels in.
QPoint middleOfControl(int left, int top, int width, int height, int inset = 0)
{
    using platform::twipsToPixels;
    return QPoint(inset + twipsToPixels(left + width / 2), inset + twipsToPixels(top + height / 2));
}
// An entry of the main window's P.O.S menu: the catalogue, the suppliers, the departments.
QPoint posSubMenu(int i)
{
    return middleOfControl(240, 1380 + 435 * i, 1635, 435, 3);
}

class CatalogueEndToEnd : public e2e::ServerTestOnDisplays {
protected:
    // The supplier and department windows: the buttons and boxes inside their tab frame at 60, 4830.
    const QPoint newButton = middleOfControl(60 + 330, 4830 + 510, 915, 285);
    const QPoint enterButton = middleOfControl(60 + 2610, 4830 + 510, 915, 285);
    const QPoint codeBox = middleOfControl(60 + 1320, 4830 + 960, 2235, 330);
    const QPoint nameBox = middleOfControl(60 + 1320, 4830 + 1440, 2235, 330);
    const QPoint departmentNameBox = middleOfControl(60 + 1320, 4830 + 1350, 2235, 330);
    // The catalogue's Search.
    const QPoint searchButton = middleOfControl(4950, 7080, 1335, 285);

    std::optional<Window> openCatalogue()
    {
        const std::optional<Window> main = x.waitForWindow(QStringLiteral("Cordavel Server System"));
        EXPECT_TRUE(main);
        if (!main)
            return std::nullopt;
        std::optional<Window> catalogue;
        EXPECT_TRUE(x.clickUntil(main->id, toolbarButton(4), [&] {
            return (catalogue = x.waitForDrawn(QStringLiteral("Stock"), QPoint(5, 5), QColor(0x67, 0x55, 0x43), 2000))
                .has_value();
        })) << "no catalogue from the tool bar";
        return catalogue ? opened(QStringLiteral("Stock")) : std::nullopt;
    }

    void insertRows(std::initializer_list<const char*> statements)
    {
        platform::Connection db;
        db.Open(server.databaseConnection());
        for (const char* sql : statements)
            db.Execute(sql);
    }

    void typeCodeAndDescription(const Window& editor, const char* code, const char* description)
    {
        x.click(editor.id, CodeBox);
        x.type(editor.id, QString::fromLatin1(code));
        x.click(editor.id, DescriptionBox);
        x.type(editor.id, QString::fromLatin1(description));
    }

    // The lists take the first name by the Down key; Tab goes on through the fields, each selected whole. A cost of
    // 1.20, a price of 2.50 and none in stock.
    void chooseListsAndPrices(const Window& editor)
    {
        x.key(editor.id, QStringLiteral("Tab"));
        x.key(editor.id, QStringLiteral("Down"));
        x.key(editor.id, QStringLiteral("Tab"));
        x.key(editor.id, QStringLiteral("Down"));
        x.key(editor.id, QStringLiteral("Tab"));
        x.type(editor.id, QStringLiteral("1.20"));
        x.key(editor.id, QStringLiteral("Tab"));
        x.type(editor.id, QStringLiteral("2.50"));
        x.click(editor.id, StockBox);
        x.type(editor.id, QStringLiteral("0"));
    }

    // The catalogue opened afresh from the P.O.S menu as a new window (the one opened first may still be on its way
    // out), New, and a code and a description typed into the product editor.
    void newProductInAFreshCatalogue(const Window& main, QPoint catalogueButton, std::optional<Window>& catalogue,
                                     std::optional<Window>& editor, const char* code, const char* description)
    {
        const auto first = catalogue->id;
        ASSERT_TRUE(x.clickUntil(main.id, catalogueButton, [&] {
            catalogue = x.findWindow(QStringLiteral("Stock"));
            return catalogue && catalogue->id != first;
        })) << "no catalogue from the P.O.S menu";
        ASSERT_TRUE(x.waitForDrawn(QStringLiteral("Stock"), QPoint(5, 5), QColor(0x67, 0x55, 0x43), Wait));
        ASSERT_TRUE((catalogue = opened(QStringLiteral("Stock"))));
        ASSERT_TRUE(x.clickUntil(catalogue->id, NewButton,
                                 [&] { return x.findWindow(QStringLiteral("Product")).has_value(); }));
        ASSERT_TRUE((editor = opened(QStringLiteral("Product"))));
        typeCodeAndDescription(*editor, code, description);
    }

    // New: the fields of the product, its supplier and department chosen by name, Enter.
    void createProductInTheEditor(const Window& catalogue)
    {
        std::optional<Window> editor;
        ASSERT_TRUE(
            x.clickUntil(catalogue.id, NewButton, [&] { return x.findWindow(QStringLiteral("Product")).has_value(); }));
        ASSERT_TRUE((editor = opened(QStringLiteral("Product"))));
        // At its design place (2190, 2025 twips), clear of the catalogue's Enter and Cancel below it.
        EXPECT_EQ(editor->geometry.topLeft(), QPoint(146, 135));
        typeCodeAndDescription(*editor, "Z9", "Zesty lemonade");
        chooseListsAndPrices(*editor);
        picture(*editor, "e2e-pos-editor.png");
        x.key(editor->id, QStringLiteral("Return")); // Enter in the stock box saves
        ASSERT_TRUE(waitForQuery("SELECT Code, Description, SellingPrice, Stock, Supplier, Department FROM POS",
                                 "Z9|Zesty lemonade|2.5|0|S7|D3"))
            << query("SELECT * FROM POS").toStdString();
        ASSERT_TRUE(x.waitForGone(QStringLiteral("Product")));
    }

    // Edit: a new selling price.
    void editSellingPrice(const Window& catalogue, const QString& price)
    {
        std::optional<Window> editor;
        ASSERT_TRUE(x.clickUntil(catalogue.id, EditButton,
                                 [&] { return x.findWindow(QStringLiteral("Product")).has_value(); }));
        ASSERT_TRUE((editor = opened(QStringLiteral("Product"))));
        x.click(editor->id, CostBox);
        x.key(editor->id, QStringLiteral("Tab"));
        x.type(editor->id, price);
        x.click(editor->id, EditorEnter);
        ASSERT_TRUE(waitForQuery("SELECT SellingPrice FROM POS WHERE Code = 'Z9'", price));
        ASSERT_TRUE(x.waitForGone(QStringLiteral("Product")));
    }

    // Add Stock on the catalogue's only product, with a picture of the dialog when it is named.
    void addStock(const Window& catalogue, const QString& units, const char* pictureName = nullptr)
    {
        std::optional<Window> dialog;
        ASSERT_TRUE(x.clickUntil(catalogue.id, AddStockButton,
                                 [&] { return x.findWindow(QStringLiteral("Add Stock")).has_value(); }));
        ASSERT_TRUE((dialog = opened(QStringLiteral("Add Stock"))));
        x.type(dialog->id, units);
        if (pictureName)
            picture(*dialog, QString::fromLatin1(pictureName));
        ASSERT_TRUE(
            x.press(dialog->id, QStringLiteral("Return"), [&] { return query("SELECT Stock FROM POS") == units; }));
        ASSERT_TRUE(x.waitForGone(QStringLiteral("Add Stock")));
    }

    // A counter sale of Z9: the monitor from its tool bar button, Space, the code and the units, paid at once.
    void sellAtTheCounter(const Window& main, const QString& units, const QString& total,
                          std::optional<Window>& cashier)
    {
        x.click(main.id, toolbarButton(3));
        x.click(monitor->id, QPoint(400, 400));
        ASSERT_TRUE(x.press(monitor->id, QStringLiteral("space"),
                            [&] { return x.findWindow(QStringLiteral("Cashier")).has_value(); }));
        ASSERT_TRUE((cashier = opened(QStringLiteral("Cashier"))));
        x.click(cashier->id, CashierCodeBox);
        x.type(cashier->id, QStringLiteral("Z9"));
        x.key(cashier->id, QStringLiteral("Return"));
        x.type(cashier->id, units);
        x.key(cashier->id, QStringLiteral("Return"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return server.recovery("0", "Total", "") == total; }, Wait)) << "not billed";
        x.click(cashier->id, CashierSaleButton);
        ASSERT_TRUE(opened(QStringLiteral("TOTAL :"))) << "no payment dialog";
        ASSERT_NO_FATAL_FAILURE(answer(QStringLiteral("TOTAL :")));
    }

    // The window of that entry of the P.O.S menu, opened before the operator, and its New clicked.
    std::optional<Window> newInPosWindow(const Window& main, int menu, const QString& title)
    {
        EXPECT_TRUE(x.clickUntil(main.id, posSubMenu(menu), [&] { return x.findWindow(title).has_value(); }))
            << "no window " << title.toStdString();
        const std::optional<Window> w = opened(title);
        if (w)
            x.click(w->id, newButton);
        return w;
    }

    // A supplier or department added from its entry of the P.O.S menu: New, the code and the name, Enter.
    void addCode(const Window& main, int menu, const QString& title, const QPoint& name, const QString& code,
                 const QString& text, const QString& table, const QString& pictureName)
    {
        const std::optional<Window> w = newInPosWindow(main, menu, title);
        ASSERT_TRUE(w);
        x.click(w->id, codeBox);
        x.type(w->id, code);
        x.click(w->id, name);
        x.type(w->id, text);
        picture(*w, pictureName + "-entry.png");
        x.click(w->id, enterButton);
        ASSERT_TRUE(waitForQuery("SELECT Code, Name FROM " + table, code + "|" + text))
            << query("SELECT * FROM " + table).toStdString();
        picture(*w, pictureName + ".png");
    }

    // Found by the search: "ALL" and a part of its description.
    void findBySearch(const Window& catalogue, const QString& text)
    {
        std::optional<Window> search;
        ASSERT_TRUE(x.clickUntil(catalogue.id, searchButton,
                                 [&] { return x.findWindow(QStringLiteral("Search")).has_value(); }));
        ASSERT_TRUE((search = opened(QStringLiteral("Search"))));
        x.type(search->id, text);
        picture(*search, "e2e-pos-search.png");
        x.key(search->id, QStringLiteral("Return"));
        ASSERT_TRUE(x.waitForGone(QStringLiteral("Search")));
        picture(catalogue, "e2e-pos-search-found.png");
    }
};

TEST_P(CatalogueEndToEnd, AProductCreatedEditedStockedAndSoldAtTheCounter)
{
    server.addWorkstation(1, QStringLiteral("WS1"), QStringLiteral("10.0.0.1"));
    insertRows({"INSERT INTO [POS Supplier] (Code, Name) VALUES ('S7', 'Acme Foods')",
                "INSERT INTO [POS Department] (Code, Name) VALUES ('D3', 'Drinks')"});
    ASSERT_NO_FATAL_FAILURE(startServer());
    ASSERT_NO_FATAL_FAILURE(logIn());

    std::optional<Window> catalogue = openCatalogue();
    ASSERT_TRUE(catalogue);
    picture(*catalogue, "e2e-pos-catalogue-empty.png");
    ASSERT_NO_FATAL_FAILURE(createProductInTheEditor(*catalogue));
    ASSERT_NO_FATAL_FAILURE(editSellingPrice(*catalogue, QStringLiteral("3.25")));
    ASSERT_NO_FATAL_FAILURE(addStock(*catalogue, QStringLiteral("5"), "e2e-pos-add-stock.png"));
    picture(*catalogue, "e2e-pos-catalogue.png");

    const std::optional<Window> main = x.waitForWindow(QStringLiteral("Cordavel Server System"));
    ASSERT_TRUE(main);
    std::optional<Window> cashier;
    ASSERT_NO_FATAL_FAILURE(sellAtTheCounter(*main, QStringLiteral("2"), QStringLiteral("6.5"), cashier));
    ASSERT_TRUE(waitForQuery("SELECT [Product Code], [Product Description], [Selling Price], Unit FROM [Profit Sales]",
                             "Z9|Zesty lemonade|3.25|2"));

    // The catalogue opened again shows the stock as the cashier left it.
    x.click(cashier->id, CashierSaleButton);
    x.waitForGone(QStringLiteral("Cashier"));
    catalogue = openCatalogue();
    ASSERT_TRUE(catalogue);
    EXPECT_EQ(query("SELECT Stock FROM POS WHERE Code = 'Z9'"), "5");
    picture(*catalogue, "e2e-pos-catalogue-after-sale.png");
    EXPECT_EQ(server.state(), QProcess::Running);
}

// A new operator's road through the supplier and department windows and the search: a supplier and a department
// added from the main window's P.O.S menu, a product created with them and stocked, found by the search dialog,
// then sold at the counter. Pictures of the two windows, the search dialog and the found product go to
// <build>/screenshots/.
TEST_P(CatalogueEndToEnd, SupplierAndDepartmentAddedAProductFoundBySearchAndSold)
{
    server.addWorkstation(1, QStringLiteral("WS1"), QStringLiteral("10.0.0.1"));
    ASSERT_NO_FATAL_FAILURE(startServer());
    ASSERT_NO_FATAL_FAILURE(logIn());
    std::optional<Window> catalogue = openCatalogue(); // the P.O.S menu with its sub-menus
    ASSERT_TRUE(catalogue);
    const std::optional<Window> main = x.waitForWindow(QStringLiteral("Cordavel Server System"));
    ASSERT_TRUE(main);

    ASSERT_NO_FATAL_FAILURE(addCode(*main, 1, QStringLiteral("Supplier"), nameBox, QStringLiteral("S7"),
                                    QStringLiteral("Acme Foods"), QStringLiteral("[POS Supplier]"),
                                    QStringLiteral("e2e-pos-supplier")));
    ASSERT_NO_FATAL_FAILURE(addCode(*main, 2, QStringLiteral("Department"), departmentNameBox, QStringLiteral("D3"),
                                    QStringLiteral("Drinks"), QStringLiteral("[POS Department]"),
                                    QStringLiteral("e2e-pos-department")));

    // The product, with the supplier and department just added, and 5 in stock.
    std::optional<Window> editor;
    ASSERT_NO_FATAL_FAILURE(
        newProductInAFreshCatalogue(*main, posSubMenu(0), catalogue, editor, "Z9", "Zesty lemonade"));
    chooseListsAndPrices(*editor);
    x.key(editor->id, QStringLiteral("Return"));
    ASSERT_TRUE(waitForQuery("SELECT Code, Supplier, Department FROM POS", "Z9|S7|D3"))
        << query("SELECT * FROM POS").toStdString();
    ASSERT_TRUE(x.waitForGone(QStringLiteral("Product")));
    ASSERT_NO_FATAL_FAILURE(addStock(*catalogue, QStringLiteral("5")));

    ASSERT_NO_FATAL_FAILURE(findBySearch(*catalogue, QStringLiteral("lemon")));
    std::optional<Window> cashier;
    ASSERT_NO_FATAL_FAILURE(sellAtTheCounter(*main, QStringLiteral("1"), QStringLiteral("2.5"), cashier));
    ASSERT_TRUE(waitForQuery("SELECT [Product Code], [Product Description], [Selling Price], Unit FROM [Profit Sales]",
                             "Z9|Zesty lemonade|2.5|1"));
    EXPECT_EQ(server.state(), QProcess::Running);
}

// What the operator enters is kept: a supplier's address closed by the panel's OK before Enter, and a new product in
// the editor while the catalogue's Search is pressed (refused until the product is saved or cancelled).
TEST_P(CatalogueEndToEnd, TheAddressPanelAndASearchKeepTheRecordBeingEntered)
{
    using platform::twipsToPixels;
    const QPoint addressButton = middleOfControl(60 + 1320, 4830 + 1920, 2235, 330);
    // The address panel stands on the button: its left edge the button's, its bottom the button's top.
    const QPoint panel(twipsToPixels(60) + twipsToPixels(1320),
                       twipsToPixels(4830) + twipsToPixels(1920) - twipsToPixels(2835));
    const QPoint okButton = panel + middleOfControl(3330, 2340, 915, 285);

    server.addWorkstation(1, QStringLiteral("WS1"), QStringLiteral("10.0.0.1"));
    insertRows({"INSERT INTO POS (Code, Description, CostPrice, SellingPrice) VALUES ('A1', 'Cola can', 8000, 15000)"});
    ASSERT_NO_FATAL_FAILURE(startServer());
    ASSERT_NO_FATAL_FAILURE(logIn());
    std::optional<Window> catalogue = openCatalogue();
    ASSERT_TRUE(catalogue);
    const std::optional<Window> main = x.waitForWindow(QStringLiteral("Cordavel Server System"));
    ASSERT_TRUE(main);

    // New, S9, Cato, Address..., a street, OK, Enter.
    const std::optional<Window> supplier = newInPosWindow(*main, 1, QStringLiteral("Supplier"));
    ASSERT_TRUE(supplier);
    x.click(supplier->id, codeBox);
    x.type(supplier->id, QStringLiteral("S9"));
    x.click(supplier->id, nameBox);
    x.type(supplier->id, QStringLiteral("Cato"));
    x.click(supplier->id, addressButton);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return x.colourAt(*supplier, panel + QPoint(4, 4)) == QColor(0xC6, 0xBE, 0xB5); }, Wait))
        << "no address panel";
    x.type(supplier->id, QStringLiteral("1 Quay Road"));
    picture(*supplier, "e2e-pos-supplier-address.png");
    x.click(supplier->id, okButton);
    picture(*supplier, "e2e-pos-supplier-address-closed.png");
    x.click(supplier->id, enterButton);
    ASSERT_TRUE(waitForQuery("SELECT Code, Name, SupplierAddStreet FROM [POS Supplier] WHERE Code = 'S9'",
                             "S9|Cato|1 Quay Road"))
        << query("SELECT Code, Name, SupplierAddStreet FROM [POS Supplier]").toStdString();

    // The catalogue again: New, N9 in the editor, then the catalogue's Search while the editor holds it.
    std::optional<Window> editor;
    ASSERT_NO_FATAL_FAILURE(newProductInAFreshCatalogue(*main, posSubMenu(0), catalogue, editor, "N9", "Nougat"));
    std::optional<Window> asked;
    ASSERT_TRUE(
        x.clickUntil(catalogue->id, searchButton, [&] { return x.findWindow(QStringLiteral("Search")).has_value(); }));
    ASSERT_TRUE((asked = opened(QStringLiteral("Search"))));
    picture(*asked, "e2e-pos-search-refused.png");
    // A search typed there would rebind the catalogue under the editor; the refusal, once read, takes the Enter and
    // closes.
    x.readingPause();
    x.type(asked->id, QStringLiteral("cola"));
    x.key(asked->id, QStringLiteral("Return"));
    ASSERT_TRUE(x.waitForGone(QStringLiteral("Search")));
    // Its prices and stock, which no product is saved without.
    for (const auto& [box, text] : {std::pair{CostBox, "0.60"}, std::pair{SellBox, "1.10"}, std::pair{StockBox, "8"}}) {
        x.click(editor->id, box);
        x.type(editor->id, QString::fromLatin1(text));
    }
    x.click(editor->id, EditorEnter);
    ASSERT_TRUE(waitForQuery("SELECT Code, Description FROM POS ORDER BY Code", "A1|Cola can\nN9|Nougat"))
        << query("SELECT Code, Description FROM POS ORDER BY Code").toStdString();
    EXPECT_EQ(server.state(), QProcess::Running);
}

// A department typed with Tab between its boxes, as fast as a person types, and Tab once more out of its description:
// the focus goes round the entry, never to the grid, whose getting it would drop the department; Enter stores it.
TEST_P(CatalogueEndToEnd, ADepartmentTypedWithTabsIsKept)
{
    ASSERT_NO_FATAL_FAILURE(startServer());
    ASSERT_NO_FATAL_FAILURE(logIn());
    ASSERT_TRUE(openCatalogue());
    const std::optional<Window> main = x.waitForWindow(QStringLiteral("Cordavel Server System"));
    ASSERT_TRUE(main);
    const std::optional<Window> w = newInPosWindow(*main, 2, QStringLiteral("Department"));
    ASSERT_TRUE(w);
    x.type(w->id, QStringLiteral("D7"));
    for (const char* text : {"Snacks", "crisps", "", ""}) {
        x.key(w->id, QStringLiteral("Tab"));
        x.type(w->id, QString::fromLatin1(text));
    }
    picture(*w, "e2e-pos-department-tabbed.png");
    x.click(w->id, enterButton);
    EXPECT_TRUE(
        waitForQuery("SELECT Code, Name, Description FROM [POS Department] WHERE Code = 'D7'", "D7|Snacks|crisps"))
        << query("SELECT * FROM [POS Department]").toStdString();
    EXPECT_EQ(server.state(), QProcess::Running);
}

INSTANTIATE_TEST_SUITE_P(Display, CatalogueEndToEnd, ::testing::Values(false, true), CatalogueEndToEnd::displayName);

} // namespace
