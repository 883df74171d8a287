#pragma once

#include "server/pos/frmCodeTable.h"

namespace marlbeck {

// The departments the products are filed under (table [POS Department]): code, name and description.
class frmPOSDepartment : public frmCodeTable {
    Q_OBJECT
public:
    frmPOSDepartment();
};

} // namespace marlbeck
