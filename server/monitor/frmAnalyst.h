#pragma once

#include "platform/ui/Form.h"

class QLineEdit;
class QSizeGrip;

namespace platform {
class ListView;
}

namespace marlbeck {

// The echo console: a black window that drops down from above the screen's top edge and appends each line typed
// into its input line to the list above it. It interprets nothing and keeps its lines for the whole run: the
// back-quote hides it, never unloads it.
class frmAnalyst : public platform::Form {
    Q_OBJECT
public:
    frmAnalyst();
    ~frmAnalyst() override;

    platform::ListView* lvShow = nullptr;
    QLineEdit* txtCode = nullptr;
    QSizeGrip* grip = nullptr;

    void txtCode_KeyPress(int& KeyAscii);

protected:
    void Form_Resize() override;

private:
    // Raises the console above the screen's top edge, 50 twips a step, and hides it.
    void rtnSlideUp();
    void placeGrip();
};

} // namespace marlbeck
