#pragma once

#include "platform/runtime/Currency.h"

#include <QString>

namespace marlbeck {

// One bill line of a workstation: a product (or, during a settlement, the usage line "0000") and its units.
// The line keeps no total of its own; callers multiply the selling price by the units.
class clsBilling {
public:
    QString Key() const { return m_key; }
    void setKey(const QString& vData) { m_key = vData; }
    QString Code() const { return m_code; }
    void setCode(const QString& vData) { m_code = vData; }
    QString Description() const { return m_description; }
    void setDescription(const QString& vData) { m_description = vData; }
    platform::Currency CostPrice() const { return m_costPrice; }
    void setCostPrice(platform::Currency vData) { m_costPrice = vData; }
    platform::Currency SellingPrice() const { return m_sellingPrice; }
    void setSellingPrice(platform::Currency vData) { m_sellingPrice = vData; }
    qint32 Unit() const { return m_unit; }
    void setUnit(qint32 vData) { m_unit = vData; }

private:
    QString m_key;
    QString m_code;
    QString m_description;
    platform::Currency m_costPrice;
    platform::Currency m_sellingPrice;
    qint32 m_unit = 0;
};

} // namespace marlbeck
