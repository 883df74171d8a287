// Pictures of the catalogue, the product editor and the add-stock dialog for a person to look at
// (<build>/screenshots); the test checks that the captions fit their labels.
#include "server/pos/frmPOSOptions.h"
#include "server/pos/frmPOSSupplier.h"
#include "server/pos/frmSearch.h"
#include "tests/server/pos/CatalogueFixture.h"
#include "tests/support/Screenshots.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

using namespace marlbeck;
using namespace pos_tests;

namespace {

// Opens the catalogue, editor, add-stock, supplier, search and options windows and writes pictures
// of them for a person to look at. Most pictures follow a pass of expectLabelsFit, which compares
// text width with label width; save then grabs the widget into the screenshot folder. A window has
// to be shown before it is measured, because hidden labels are skipped. The add-stock dialog also
// has the colours of its title band checked.
class CataloguePictures : public CatalogueFixture {
protected:
    static void save(QWidget& window, const QString& name)
    {
        EXPECT_TRUE(window.grab().save(testing_support::screenshotFolder() + "/" + name));
    }
    // Every one-line label of the window shows its whole text within its width.
    static void expectLabelsFit(const QWidget& window)
    {
        // Wrapped and multi-line labels are left out because the width of their whole text says
        // nothing about whether they fit.
        for (const QLabel* l : window.findChildren<QLabel*>()) {
            if (l->wordWrap() || l->text().contains('\n') || !l->isVisible())
                continue;
            EXPECT_LE(QFontMetrics(l->font()).horizontalAdvance(l->text()), l->width())
                << l->objectName().toStdString();
        }
    }
};

TEST_F(CataloguePictures, TheCatalogueTheEditorAndTheAddStockDialog)
{
    addProduct("T9", "Tablet stand with a long description for the grid", "900.00", "1234.50", 30, false);
    frmPOS& w = openCatalogue();
    expectLabelsFit(w);
    save(w, "pos-catalogue.png");

    click(w.cmdEdit);
    ASSERT_NE(editor(), nullptr);
    expectLabelsFit(*editor());
    save(*editor(), "pos-editor.png");
    click(editor()->cmdCancel);

    // The hook has to be set before cmdAdd is clicked: it is what reaches the dialog while that is
    // shown.
    platform::Form::setModalHook([&](platform::Form& f) {
        auto& d = static_cast<frmPOSTotal&>(f);
        d.txtAdded->setText("5");
        expectLabelsFit(d);
        save(d, "pos-add-stock.png");
        // The title band is dark, its title white: beside the title, and the title's own pixels.
        const QImage shown = d.grab().toImage();
        // qGray runs from 0 (black) to 255 (white). Pixel x = 150 lies to the right of the columns
        // scanned for the title below.
        EXPECT_LT(qGray(shown.pixel(150, 12)), 110) << "the title band is not dark";
        int white = 0;
        // Scans 120 by 17 pixels, 2040 in all, and adds one for each that is brighter than 230.
        // Requiring more than 40 keeps a few stray light pixels from passing as a title.
        for (int x = 8; x < 128; ++x)
            for (int y = 3; y < 20; ++y)
                white += qGray(shown.pixel(x, y)) > 230;
        EXPECT_GT(white, 40) << "no white title on the band";
    });
    click(w.cmdAdd);
}

TEST_F(CataloguePictures, TheSupplierWindowTheSearchDialogAndTheOptions)
{
    data.exec("UPDATE [POS Supplier] SET SupplierAddStreet = '12 Harbour Street', SupplierAddPoscode = '0150', "
              "SupplierAddCity = 'Oslo', SupplierAddCountry = 'Norway' WHERE Code = 'S1'");
    frmPOS& catalogue = openCatalogue();
    click(catalogue.cmdSearch);
    frmSearch& search = forms::frmSearch();
    ASSERT_TRUE(search.isLoaded());
    search.cboSearchBy->setCurrentText("Created Date");
    expectLabelsFit(search);
    save(search, "pos-search-date.png");
    search.cmdExit_Click();

    frmPOSSupplier& w = forms::frmPOSSupplier();
    w.Show();
    expectLabelsFit(w);
    save(w, "pos-supplier.png");
    click(w.cmdEdit);
    click(w.cmdShowAddress);
    save(w, "pos-supplier-address.png");
    click(w.cmdCancel);

    frmPOSOptions& options = forms::frmPOSOptions();
    options.Show();
    expectLabelsFit(options);
    const QCheckBox& box = *options.chkReminderAlert;
    // The box's width also has to hold its indicator, so 24 pixels are kept free beside the
    // caption.
    EXPECT_LE(QFontMetrics(box.font()).horizontalAdvance(box.text()) + 24, box.width());
    save(options, "pos-options.png");
}

} // namespace
