#include "server/membership/frmMembership.h"

#include "common/Trap.h"
#include "common/clsMultiMedia.h"
#include "controls/advCommandButton.h"
#include "controls/ctlControlBox.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Prompts.h"
#include "platform/runtime/Regional.h"
#include "platform/ui/BoundControls.h"
#include "platform/ui/EditingFlags.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MonthView.h"
#include "platform/ui/Twips.h"
#include "server/datawindows/DataWindowGrid.h"
#include "server/foundation/DatabaseHeld.h"
#include "server/foundation/clsDatabase.h"
#include "server/foundation/clsOptions.h"
#include "server/membership/MemberRules.h"
#include "server/membership/frmMembershipProfile.h"
#include "server/membership/frmMembershipRenew.h"
#include "server/shell/ProgramForms.h"
#include "server/shell/frmContainer.h"

#include <QLabel>

// Entering and editing a member in the register's panel: New, Edit, Enter, Cancel, Delete, the renewal and the
// profile card, the date pickers and the address panel.
namespace marlbeck {

using namespace platform;

namespace {
bool isEmptyCount(const Variant& count)
{
    return count.isEmpty() || count.isNull() || count.toLong() == 0;
}
} // namespace

void frmMembership::rtnFollowHighlighted()
{
    RecordEditing().discardPending([this] {
        if (CoreCLS)
            CoreCLS->Cancel();
        rtnEditMode(false);
    });
    m_grid->FollowRow();
    rtnShowOnLabel();
}

void frmMembership::cmdNew_Click()
{
    common::trap(QStringLiteral("frmMembership.cmdNew_Click"), [&] {
        if (!CoreCLS)
            return;
        // The proposal is checked against the members stored. A database another program holds answers nothing: New
        // says so and begins nothing, as any refused read, so that the name typed next never lands in an empty ID
        // box. A last ID whose digits do not form a number proposes nothing; the record goes on being entered.
        QString proposal;
        try {
            proposal = ProposedMemberID(*CoreCLS);
        } catch (const Error& e) {
            if (DatabaseHeld(e)) {
                TellDatabaseHeld(QStringLiteral("No member ID can be proposed; please try again."));
                return;
            }
            common::ErrorHandler().Trace(e, QStringLiteral("frmMembership.cmdNew_Click"));
        } catch (const std::exception& e) {
            common::ErrorHandler().Trace(Error(51, QString(), QString::fromLocal8Bit(e.what())),
                                         QStringLiteral("frmMembership.cmdNew_Click"));
        }
        CoreCLS->AddNew();
        txtMemberID->setText(proposal);
        RecordEditing().beginAdding();
        rtnEditMode(true);
        // With an ID proposed the keys typed next are the member's name (Shift+Tab goes back to the ID, selected
        // whole); with none they are the ID. Left where it was (the grid, or New itself, now disabled), the focus
        // would drop the record, or lose the keys, with the next key.
        (proposal.isEmpty() ? txtMemberID : txtName)->setFocus();
    });
}

void frmMembership::cmdEdit_Click()
{
    common::trap(QStringLiteral("frmMembership.cmdEdit_Click"), [&] {
        if (!CoreCLS || isEmptyCount(CoreCLS->RecordCount())) {
            cmdEdit->setEnabled(false);
            return;
        }
        RecordEditing().beginEditing();
        rtnEditMode(true);
        txtMemberID->setFocus();
    });
}

bool frmMembership::rtnCheckDates()
{
    for (BoundTextBox* b : {txtRegDate, txtExpiredDate})
        if (!b->text().trimmed().isEmpty() && !TypedDate(b->text())) {
            MsgBox(QStringLiteral("Invalid date format."), Msg::Exclamation, QStringLiteral("Invalid"));
            b->setFocus();
            return false;
        }
    return true;
}

qint16 frmMembership::rowOfMember(const QString& id) const
{
    for (int row = grdMember->FixedRows(); row < grdMember->Rows(); ++row)
        if (grdMember->TextMatrix(row, 0).compare(id, Qt::CaseInsensitive) == 0)
            return qint16(std::min(row, 32767));
    return 1;
}

void frmMembership::cmdEnter_Click()
{
    common::trap(QStringLiteral("frmMembership.cmdEnter_Click"), [&] {
        if (!CoreCLS)
            return;
        qint16 row = qint16(grdMember->Row());
        const int topRow = grdMember->TopRow();
        if (txtMemberID->text().isEmpty()) {
            MsgBox(QStringLiteral("Member ID cannot be blank !"), Msg::Information, QStringLiteral("Blank"));
            return;
        }
        if (!rtnCheckDates())
            return;
        const Regional& locale = Regional::current();
        for (BoundTextBox* b : {txtRegDate, txtExpiredDate})
            if (const std::optional<Date> d = TypedDate(b->text()); d && b->text() != locale.shortDate(*d))
                b->setText(locale.shortDate(*d));
        const bool adding = RecordEditing().AddingRecord();
        if (adding) {
            const QString today = locale.shortDate(Clock::current().today());
            if (txtRegDate->text().isEmpty())
                txtRegDate->setText(today);
            if (txtExpiredDate->text().isEmpty())
                txtExpiredDate->setText(today);
        }
        const QString id = txtMemberID->text();
        const QString registered = txtRegDate->text();
        // The card shows the member stored here, which the view rebound below may not hold (the Expired view, a
        // search for another member).
        QStringList registeredMember;

        // A new member is stored with its joining fee and its ID as the last one, all in one change.
        qint32 failure = 0;
        if (adding) {
            failure = RegisterNewMember(*CoreCLS, id, TypedDate(registered).value_or(Clock::current().today()),
                                        [&] { rtnRestoreGridLook(row, topRow); });
        } else {
            CoreCLS->Update();
            failure = CoreCLS->LastDllError();
        }
        if (failure != 0) {
            // Every refused save keeps the record being entered; the general failure was already told.
            if (failure != ErrNo::GeneralFailure)
                MsgBox(QStringLiteral("Can not update database ! "), Msg::Information, QStringLiteral("Update"));
            return;
        }
        if (adding)
            registeredMember = rtnMemberTexts();
        rtnEditMode(false);
        rtnBindingGrid();
        if (adding)
            row = rowOfMember(id);
        m_grid->SelectRow(row);
        rtnShowOnLabel();
        common::SoundPlayer().PlaySound(common::SoundEnum::Enter);
        RecordEditing().clear();
        if (adding)
            rtnShowMemberProfile(registeredMember);
    });
}

void frmMembership::cmdCancel_Click()
{
    common::trap(QStringLiteral("frmMembership.cmdCancel_Click"), [&] {
        qint16 row = qint16(grdMember->Row());
        if (CoreCLS)
            CoreCLS->Cancel();
        rtnEditMode(false);
        RecordEditing().clear();
        common::SoundPlayer().PlaySound(common::SoundEnum::Cancel);
        // The data source and the panel go back to the highlighted member together.
        m_grid->SelectRow(row);
        rtnShowOnLabel();
    });
}

void frmMembership::mnuDelete_Click()
{
    common::trap(QStringLiteral("frmMembership.mnuDelete_Click"), [&] {
        if (!CoreCLS || isEmptyCount(CoreCLS->RecordCount()))
            return;
        qint16 row = qint16(grdMember->Row());
        rtnFollowHighlighted();
        if (MsgBox(QStringLiteral("Are you sure to delete %1 ?").arg(lblData[0]->text()), Msg::YesNo | Msg::Question,
                   QStringLiteral("Delete")) != Msg::Yes)
            return;
        CoreCLS->Delete();
        CoreCLS->Update();
        if (CoreCLS->LastDllError() != 0)
            CoreCLS->Cancel();
        rtnBindingGrid();
        m_grid->SelectRow(row);
        rtnShowOnLabel();
    });
}

void frmMembership::cmdRenew_Click()
{
    common::trap(QStringLiteral("frmMembership.cmdRenew_Click"), [&] {
        if (!CoreCLS || isEmptyCount(CoreCLS->RecordCount()))
            return;
        rtnFollowHighlighted();
        if (txtMemberID->text().isEmpty())
            return;
        qint16 row = qint16(grdMember->Row());
        forms::Fresh<frmMembershipRenew>().Show(ShowStyle::Modal, this);
        // The grid and the panel show the expiry as it is stored now, on the same row.
        if (!CoreCLS)
            return;
        rtnBindingGrid();
        m_grid->SelectRow(row);
        rtnShowOnLabel();
    });
}

void frmMembership::mnuProfile_Click()
{
    common::trap(QStringLiteral("frmMembership.mnuProfile_Click"), [&] {
        rtnFollowHighlighted();
        rtnShowOnProfile();
        frmMembershipProfile& card = forms::frmMembershipProfile();
        card.Show(ShowStyle::Modeless, &forms::frmContainer());
        card.lblPrice->hide();
    });
}

void frmMembership::rtnShowOnProfile()
{
    common::trap(QStringLiteral("frmMembership.rtnShowOnProfile"), [&] {
        frmMembershipProfile& card = forms::Fresh<frmMembershipProfile>();
        card.lblAction->setText(txtName->text());
        card.fill(*this);
    });
}

void frmMembership::rtnShowMemberProfile()
{
    rtnShowMemberProfile(rtnMemberTexts());
}

void frmMembership::rtnShowMemberProfile(const QStringList& member)
{
    common::trap(QStringLiteral("frmMembership.rtnShowMemberProfile"), [&] {
        frmMembershipProfile& card = forms::Fresh<frmMembershipProfile>();
        card.lblPrice->setText(Regional::current().currencyText(AppOptions().MBSNewMemberFee()));
        card.lblPrice->show();
        card.fill(member);
        // The panel's address block is the card's only while the panel shows that member.
        if (lblData[0]->text() == card.lblData[0]->text())
            lblData[5]->setText(card.lblData[5]->text());
        card.Show(ShowStyle::Modal, this);
    });
}

QStringList frmMembership::rtnMemberTexts() const
{
    QStringList texts;
    for (const BoundTextBox* b : {txtMemberID, txtName, txtNRIC, txtRegDate, txtExpiredDate, txtStreet, txtArea,
                                  txtPoscode, txtCity, txtState, txtCountry})
        texts << b->text();
    return texts;
}

void frmMembership::cmdShowCalendar_Click(int Index)
{
    common::trap(QStringLiteral("frmMembership.cmdShowCalendar_Click(Index)"),
                 [&] {
                     common::SoundPlayer().PlaySound(common::SoundEnum::Combo);
                     MonthView* c = Calendar[Index];
                     MonthView* other = Calendar[1 - Index];
                     other->hide();
                     if (c->isVisible()) {
                         c->hide();
                         return;
                     }
                     c->ShowBy(Index == 0 ? txtRegDate : txtExpiredDate, MonthViewPlace::Above);
                 },
                 {Index});
}

void frmMembership::Calendar_KeyPress(int Index, int& KeyAscii)
{
    common::trap(QStringLiteral("frmMembership.Calendar_KeyPress(Index,KeyAscii)"),
                 [&] {
                     if (KeyAscii == 13) {
                         rtnCloseCalendar();
                         BoundTextBox* target = Index == 0 ? txtRegDate : txtExpiredDate;
                         target->setText(Regional::current().shortDate(Calendar[Index]->Value()));
                         target->setFocus();
                     } else if (KeyAscii == 27) {
                         rtnCloseCalendar();
                     }
                 },
                 {Index, KeyAscii});
}

void frmMembership::rtnCloseCalendar()
{
    for (MonthView* c : Calendar)
        c->hide();
}

void frmMembership::rtnRewriteDate(BoundTextBox* b)
{
    common::trap(QStringLiteral("frmMembership.%1_LostFocus").arg(b->objectName()), [&] {
        // Text that is no date stays as typed; Enter says so before anything is stored.
        if (const std::optional<Date> d = TypedDate(b->text())) {
            const QString text = Regional::current().shortDate(*d);
            if (text != b->text())
                b->setText(text);
        }
    });
}

void frmMembership::cmdShowAddress_Click()
{
    common::trap(QStringLiteral("frmMembership.cmdShowAddress_Click"), [&] {
        common::SoundPlayer().PlaySound(common::SoundEnum::Combo);
        if (ctlAddress->isVisible()) {
            ctlAddress->hide();
            return;
        }
        // Above the button: its bottom 5 twips below the button's top, its right edge 50 twips left of the button's.
        const QPoint at = cmdShowAddress->mapTo(this, QPoint(0, 0));
        ctlAddress->move(at.x() + cmdShowAddress->width() - ctlAddress->width() - twipsToPixels(50),
                         at.y() - ctlAddress->height() + twipsToPixels(5));
        ctlAddress->show();
        ctlAddress->raise();
        txtStreet->setFocus();
    });
}

} // namespace marlbeck
