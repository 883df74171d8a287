/*
 * Sets up the shared ground for the catalogue tests: a known set of rows, a fixed clock, and
 * helpers that drive the windows and read back the results. The constructor replaces the product,
 * supplier and department rows before a test body runs; openCatalogue() then starts the server,
 * logs in and opens the window. Tests act through clicks and keys, then compare the grid, the data
 * source's current record and the stored row, which can differ while an edit is pending.
 */
#pragma once

#include "platform/runtime/Currency.h"
#include "platform/runtime/Regional.h"
#include "platform/ui/BoundCombo.h"
#include "platform/ui/BoundControls.h"
#include "platform/ui/EditingFlags.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/PopupMenu.h"
#include "server/foundation/clsDatabase.h"
#include "server/pos/frmPOS.h"
#include "server/pos/frmPOSStock.h"
#include "server/pos/frmPOSTotal.h"
#include "server/shell/clsCore.h"
#include "tests/server/shell/ShellFixture.h"
#include "tests/support/FakeClock.h"

#include <QFileInfo>
#include <QMenu>

namespace pos_tests {

using platform::Currency;
using platform::Variant;

inline Currency money(const char* text)
{
    // The result is dereferenced unchecked, so the text must be a valid decimal such as "1.50".
    return *Currency::fromDecimal(QString::fromLatin1(text));
}

// The server started and logged in with a few products, suppliers and departments; the catalogue opened from the
// main window's menu as the operator opens it.
class CatalogueFixture : public shell_tests::ShellFixture {
protected:
    CatalogueFixture()
    {
        // Expected texts such as "$4.15" depend on this regional setting.
        platform::Regional::setCurrent(platform::Regional::enUS());
        data.exec("DELETE FROM POS");
        data.exec("DELETE FROM [POS Supplier]");
        data.exec("DELETE FROM [POS Department]");
        data.exec("INSERT INTO [POS Supplier] (Code, Name) VALUES ('S1', 'Acme Foods'), ('S2', 'Brightway')");
        data.exec("INSERT INTO [POS Department] (Code, Name) VALUES ('D1', 'Drinks'), ('D2', 'Services')");
        addProduct("A1", "Cola can", "0.80", "1.50", 12, false);
        addProduct("B2", "Printing", "0.00", "0.20", 0, true);
        addProduct("C3", "Coffee cup", "1.00", "4.15", 7, false);
    }
    // The hook is shared by all forms, so one set by a test must not outlive it.
    ~CatalogueFixture() override { platform::Form::setModalHook({}); }

    void addProduct(const QString& code, const QString& description, const char* cost, const char* selling, int stock,
                    bool service)
    {
        // The January dates differ from the clock's December day, so a test can tell which
        // products a save has stamped.
        data.exec("INSERT INTO POS (Code, Description, CostPrice, SellingPrice, Stock, Supplier, Department, "
                  "Reminder, CreatedDate, UpdatedDate, ServiceType) VALUES (?,?,?,?,?,'S1','D1',2,"
                  "'2026-01-05 00:00:00','2026-01-05 00:00:00',?)",
                  {code, description, money(cost), money(selling), stock, service});
    }

    marlbeck::frmPOS& openCatalogue()
    {
        startAndLogIn();
        clickToolbar(marlbeck::forms::frmContainer(), 4); // "Point of Sales"
        marlbeck::frmPOS* w = marlbeck::forms::Loaded<marlbeck::frmPOS>();
        // EXPECT, because gtest's ASSERT macros return void and cannot stand in a function
        // returning a reference.
        EXPECT_NE(w, nullptr);
        return *w;
    }
    // Null once the editor is closed, which tests use to check that a save or cancel ended it.
    static marlbeck::frmPOSStock* editor() { return marlbeck::forms::Loaded<marlbeck::frmPOSStock>(); }

    // A left click on data row `row` of the grid.
    static void clickRow(marlbeck::frmPOS& w, int row)
    {
        platform::FlexGrid& grid = *w.grdStock;
        // Row 0 holds the headings, so row 3 is C3 in the initial list.
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, grid.cellRect(row, 1).center());
    }
    static void key(marlbeck::frmPOS& w, Qt::Key k) { QTest::keyClick(w.grdStock, k); }

    // The code of the data source's current record.
    static QString currentCode(marlbeck::frmPOS& w)
    {
        return w.CoreCLS->Fields(Variant(QStringLiteral("Code"))).Value().toString();
    }
    Variant stored(const QString& code, const char* column) const
    {
        // A placeholder cannot stand for a column name, so it is spliced in; the code is bound.
        return data.scalar(QStringLiteral("SELECT %1 FROM POS WHERE Code = ?").arg(QLatin1String(column)), {code});
    }
    QStringList messages() const
    {
        QStringList texts;
        for (const auto& m : prompts.shown())
            texts << m.title + ": " + m.prompt;
        return texts;
    }
    QStringList sounds() const
    {
        QStringList names;
        for (const auto& r : player.requests())
            if (!r.path.isEmpty())
                names << QFileInfo(r.path).completeBaseName();
        return names;
    }
    QString errorLog() const { return QString::fromLatin1(data.read("Data/Error.log")); }

    testing_support::FakeClock clock{platform::Date::fromDate(2026, 12, 12, 10, 0, 0)};
};

} // namespace pos_tests
