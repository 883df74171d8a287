#pragma once

#include "platform/runtime/Currency.h"

#include <QString>

#include <optional>

namespace marlbeck {

class clsBilling;
class clsPC;
class clsPolicy;

// The settlement a cashier window shows: the usage charge of the session being settled, the bill lines its grid
// shows, and the usage line it put on the record's bill. The usage line lives in the record and the grid only: it
// never reaches the recovery file, never changes the goods total and is never booked as a sale. The window keeps
// one from its loading to its closing, displays it and calls it.
class clsSettlement {
public:
    // The usage line's code and description.
    static QString UsageCode();
    static QString UsageDescription();
    static bool IsUsageLine(const clsBilling& line);

    // The usage charge of the session being settled (set by the log-out); 0 for sales.
    platform::Currency StaticComputerUsage() const { return m_usage; }
    void setStaticComputerUsage(platform::Currency vData) { m_usage = vData; }
    // The bill lines shown in the bill grid, rows 1 to TotalRowInGrid.
    qint16 TotalRowInGrid() const { return m_shown; }
    void setTotalRowInGrid(qint16 vData) { m_shown = vData; }
    // The bill's rows up to Last changed and the record now holds Lines: the lines shown follow.
    void RowsChanged(int Last, qint32 Lines);
    // The position of the usage line on the record's bill; 0 for none.
    qint16 UsageLineIndex() const { return m_usageLine; }

    // The unit price the usage line shows: the normal rate of the policy for the membership, rounded as shown (with
    // the total discount, the discount's part of it); none while a daily or weekly scheme is in force.
    static std::optional<platform::Currency> UsageUnitPrice(clsPolicy& Policy, qint32 Membership);
    // Appends the usage line to the record's bill and shows it below the lines shown; the row it takes.
    qint16 AddUsageLine(clsPC& Record, platform::Currency CostPrice, platform::Currency UnitPrice, qint32 Unit);
    // The closing of a settlement that booked nothing takes the usage line off again, if it is still the record's.
    void RemoveUsageLine(clsPC& Record);
    // The session was booked: the usage line is the paid bill's, and nothing takes it off any more.
    void KeepUsageLine() { m_usageLine = 0; }

    // What the payment covers, read from the record as it is now: its goods, the usage charge and the credit paid in
    // advance; and what is due, which the cash must cover.
    struct PaymentAmounts {
        platform::Currency billing, usage, prepaid;
        bool operator==(const PaymentAmounts&) const = default;
    };
    PaymentAmounts Amounts(const clsPC& Record) const;
    // Each amount as the payment dialog shows it: the goods and the usage charge less the credit.
    static platform::Currency AmountDue(const PaymentAmounts& Amounts);
    // The bill total shown with the usage line: the goods and the usage charge, rounded as shown.
    platform::Currency SubTotal(const clsPC& Record) const;

private:
    platform::Currency m_usage;
    qint16 m_shown = 0;
    qint16 m_usageLine = 0;
};

} // namespace marlbeck
