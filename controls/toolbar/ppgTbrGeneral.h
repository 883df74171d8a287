#pragma once

#include "controls/toolbar/PropertyPage.h"

#include "platform/runtime/Variant.h"

#include <QMap>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace controls {

// The "General" page: the tool-bar-wide properties of the selected tool bars.
class ppgTbrGeneral : public PropertyPage {
    Q_OBJECT
public:
    explicit ppgTbrGeneral(PropertyPageHost& host, QWidget* parent = nullptr);

    void SelectionChanged() override;
    // Sets every property on every selected control; each assignment that fails shows its own message.
    bool ApplyChanges() override;

    QComboBox* cboAppearance;
    QComboBox* cboBorderStyle;
    QComboBox* cboCaptionOptions;
    QComboBox* cboCaptionAlignment;
    QComboBox* cboStyle;
    QLineEdit* txtButtonGap;
    QCheckBox* chkBorderTop;
    QCheckBox* chkBorderLeft;
    QCheckBox* chkBorderRight;
    QCheckBox* chkBorderBottom;
    QCheckBox* chkDoubleTopBorder;
    QCheckBox* chkDoubleBottomBorder;
    QCheckBox* chkBoldOnChecked;
    QCheckBox* chkShowSeparators;
    QCheckBox* chkSolidChecked;
    QCheckBox* chkAutoSize;
    QCheckBox* chkDisabledText3D;
    QCheckBox* chkEnabled;
    QCheckBox* chkPlaySounds;
    QCheckBox* chkShowToolTips;
};

// A property of a control on a page by its name: the tool bar's own, or a property the control declares.
// A control without it raises error 438.
platform::Variant GetControlProperty(QWidget* control, const QString& name);
void SetControlProperty(QWidget* control, const QString& name, const platform::Variant& value);

} // namespace controls
