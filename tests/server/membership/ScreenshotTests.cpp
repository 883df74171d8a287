// Pictures of the register (display and edit mode with the address panel), the profile card, the renewal and the
// options for a person to look at (<build>/screenshots); the test checks that the captions fit their labels.
#include "tests/server/membership/RegisterFixture.h"
#include "tests/support/Screenshots.h"

#include "controls/ctlControlBox.h"

using namespace marlbeck;
using namespace member_tests;

namespace {

// Takes the windows through their states one after another, saving a PNG of each and measuring the
// labels in all but edit mode. The steps share one register and its database, so order matters:
// the address and the fee are stored before it opens, and editing is cancelled before the card and
// the renewal.
class MemberPictures : public RegisterFixture {
protected:
    static void save(QWidget& window, const QString& name)
    {
        EXPECT_TRUE(window.grab().save(testing_support::screenshotFolder() + "/" + name));
    }
    static void expectLabelsFit(const QWidget& window)
    {
        for (const QLabel* l : window.findChildren<QLabel*>()) {
            // Text on several lines has no single width to compare. Hidden labels are skipped too,
            // so a window measured before it is shown would pass unchecked.
            if (l->wordWrap() || l->text().contains('\n') || !l->isVisible())
                continue;
            // Both sides are in pixels: a caption 120 wide in a label 100 wide fails, and the loop
            // still checks the rest.
            EXPECT_LE(QFontMetrics(l->font()).horizontalAdvance(l->text()), l->width())
                << l->objectName().toStdString();
        }
    }
};

TEST_F(MemberPictures, TheRegisterTheCardTheRenewalAndTheOptions)
{
    data.exec("UPDATE Membership SET MemberAddStreet = '1 Main Road', MemberAddPoscode = '12345', MemberAddCity = "
              "'Northtown', MemberAddState = 'East', MemberAddCountry = 'Westland' WHERE MemberID = 'M0001'");
    setOption("RenewalMemberFee", "15");
    frmMembership& w = openRegister();
    expectLabelsFit(w);
    save(w, "member-register.png");

    click(w.cmdEdit);
    click(w.cmdShowAddress);
    save(w, "member-register-edit.png");
    click(w.cmdCancel);

    w.rtnShowOnProfile();
    frmMembershipProfile& card = forms::frmMembershipProfile();
    card.Show();
    expectLabelsFit(card);
    save(card, "member-profile.png");
    card.Unload();

    // Must be set before the click that opens the renewal.
    onRenew = [&](frmMembershipRenew& d) {
        expectLabelsFit(d);
        save(d, "member-renew.png");
    };
    click(w.cmdRenew);

    clickToolbar(forms::frmContainer(), 5);
    click(&forms::frmContainer().cmdSubMenu(1));
    frmMembershipOptions* o = forms::Loaded<frmMembershipOptions>();
    ASSERT_NE(o, nullptr);
    expectLabelsFit(*o);
    save(*o, "member-options.png");
}

} // namespace
