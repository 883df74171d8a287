#pragma once

#include "platform/runtime/Currency.h"
#include "platform/runtime/Date.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace platform {

// The money of a span of time, summed as whole ten-thousandths.
struct ReportTotals {
    Currency usage;        // usage charges of the settlements paid in the span
    Currency goodsRevenue; // selling price times units of the goods lines
    Currency goodsCost;    // cost price times units
    Currency joiningFees;
    Currency renewalFees;

    Currency goodsProfit() const { return goodsRevenue - goodsCost; }
    // Usage, goods and fees; the settlements' own goods column repeats the goods lines and is never added.
    Currency grandTotal() const { return usage + goodsRevenue + joiningFees + renewalFees; }
    bool operator==(const ReportTotals&) const = default;
    ReportTotals& operator+=(const ReportTotals& o)
    {
        usage += o.usage;
        goodsRevenue += o.goodsRevenue;
        goodsCost += o.goodsCost;
        joiningFees += o.joiningFees;
        renewalFees += o.renewalFees;
        return *this;
    }
};

// A session paid in the span, with its own goods; or the counter's line: the counter sales paid in the span, which
// have no session and no times of their own.
struct ReportSettlement {
    bool counter = false;
    int pc = 0;
    QString member;
    QString policy;
    Date start;
    Date end;
    Currency usage;
    Currency goods;
};

struct ReportGoodsLine {
    Date sold;
    QString code;
    QString description;
    qint64 units = 0;
    Currency price; // selling price of one unit
    Currency revenue;
    Currency cost;
};

struct ReportFee {
    Date paid;
    QString member;
    int type = 0; // 0 joining, 1 renewal
    Currency amount;
};

// One line of a report cut by time: the stretch's first and last day and its money.
struct ReportPeriod {
    Date first;
    Date last;
    ReportTotals totals;
};

// A report as made: the header, the lines of each part and the totals, ready to be laid out.
struct ReportResult {
    QString title;
    QStringList company; // the café's name and contacts, one entry a line, empty ones left out
    QString logoPath;    // the data folder's copy of the logo, empty when there is none
    Date printed;
    Date from; // the span covered, first day and last day
    Date to;
    int cut = 0; // ReportDefinition::Cut
    QList<ReportSettlement> settlements;
    QList<ReportGoodsLine> goods;
    QList<ReportFee> fees;
    QList<ReportPeriod> periods;
    ReportTotals totals;
};

} // namespace platform
