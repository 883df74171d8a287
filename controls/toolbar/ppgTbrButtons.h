#pragma once

#include "controls/toolbar/PropertyPage.h"

#include "platform/ui/OleColor.h"
#include "platform/ui/Picture.h"

#include <QPointer>

#include <array>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

namespace controls {

class advToolbar;

// The "Buttons" page: edits the buttons of the selected tool bar one at a time, and inserts, removes and moves
// them. Insert, remove and move act on the tool bar at once; the fields of a button reach it only when they are
// applied.
class ppgTbrButtons : public PropertyPage {
    Q_OBJECT
public:
    explicit ppgTbrButtons(PropertyPageHost& host, QWidget* parent = nullptr);

    void SelectionChanged() override;
    bool ApplyChanges() override;

    // The tool bar being edited and the index of the button shown (0 before one is shown).
    advToolbar* toolbar() const { return m_toolbar.data(); }
    qint16 shownIndex() const { return m_shownIndex; }
    // The pictures in the three boxes (0 normal, 1 over, 2 down).
    const platform::Picture& boxPicture(int k) const { return m_pictures[size_t(k)]; }
    platform::OleColor maskColour() const { return m_maskColour; }

    QLabel* lblIndex;
    QLineEdit* txtIndex;
    QSlider* sldIndex;
    QPushButton* cmdInsert;
    QPushButton* cmdRemove;
    QPushButton* cmdMoveLeft;
    QPushButton* cmdMoveRight;
    QPushButton* cmdSwap;
    QComboBox* cboStyle;
    QLineEdit* txtKey;
    QLineEdit* txtCaption;
    QLineEdit* txtToolTipText;
    QLineEdit* txtWidth;
    QLineEdit* txtDescription;
    QLineEdit* txtGroupID;
    QCheckBox* chkEnabled;
    QCheckBox* chkVisible;
    QCheckBox* chkChecked;
    QCheckBox* chkAlwaysShowCaption;
    QCheckBox* chkUseMaskColor;
    QGroupBox* fraMaskColor;
    QLabel* lblMaskColor; // the swatch
    QPushButton* cmdMaskColor;
    std::array<QGroupBox*, 3> fraPicture;
    std::array<QLabel*, 3> picPicture;
    std::array<QPushButton*, 3> cmdBrowse;
    std::array<QPushButton*, 3> cmdClear;

    // The actions of the page's buttons.
    void cmdInsert_Click();
    void cmdRemove_Click();
    void cmdMoveLeft_Click();
    void cmdMoveRight_Click();
    void cmdSwap_Click();
    void cmdBrowse_Click(int k);
    void cmdClear_Click(int k);
    void cmdMaskColor_Click();

private:
    // The page built in steps, in the order the focus moves through it.
    void buildIndexRow(QGridLayout* grid);
    void buildFields(QGridLayout* grid);
    int buildCheckBoxes(QGridLayout* grid); // returns the grid row after the last box
    void buildMaskColour(QGridLayout* grid, int row);
    void buildPictureBoxes(QGridLayout* grid);
    void connectFields();
    void connectActions();
    // Shows the button at the slider's value, applying pending edits to the button shown first.
    void ShowButton();
    // Writes the fields to the shown button; false when they could not be written.
    bool applyFields();
    void moveTo(qint16 target);
    void showPicture(int k);
    void setMaskColour(platform::OleColor colour);
    void setSliderValue(int value);
    void setSliderMaximum(int maximum);
    // A tool bar call that reports its failure as a message instead of passing it on.
    template <typename Call> bool tryCall(Call&& call);

    QPointer<advToolbar> m_toolbar;
    qint16 m_shownIndex = 0;
    platform::OleColor m_maskColour = 0x00FF00FF;
    std::array<platform::Picture, 3> m_pictures;
};

} // namespace controls
