#pragma once

#include "platform/data/Criteria.h"
#include "platform/data/RowTable.h"

#include <QByteArray>

#include <memory>

namespace platform {

// Tells whether rows meet a parsed criteria. A row as read is judged on its stored values: a text field's ASCII
// text is compared with an ASCII value, or matched with an ASCII pattern, in place, and any other value is read
// as its field's kind only for the comparison that needs it; the answer is always the one the criteria give for
// the row's field values.
class RowMatcher {
public:
    RowMatcher(const criteria::Node& criteria, const RowTable& rows);
    ~RowMatcher();
    // `state` is the row's state in the table (nullptr for a row as read).
    bool matches(int row, const RowTable::State* state) const;

private:
    struct Step;
    std::unique_ptr<Step> prepare(const criteria::Node& node) const;
    bool evaluate(const Step& step, int row) const;
    bool compareStored(const Step& step, int row) const;

    const criteria::Node& m_criteria;
    const RowTable& m_rows;
    std::unique_ptr<Step> m_root;
};

} // namespace platform
