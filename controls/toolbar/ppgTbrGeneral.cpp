/*
 * Fills a property page from the selected tool bar and writes the edited values back by property
 * name. SelectionChanged loads the fields from the first selected control, user edits mark the
 * page changed, and ApplyChanges writes each field to every selected control. Named access goes
 * through GetControlProperty and SetControlProperty, which look a tool bar's properties up in one
 * table of accessors and use Qt's property system for other widgets. An unknown name raises error
 * 438, which ApplyChanges turns into a message before it goes on.
 */
#include "controls/toolbar/ppgTbrGeneral.h"

#include "controls/toolbar/advToolbar.h"

#include "platform/runtime/Error.h"
#include "platform/runtime/Prompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVariant>

#include <functional>

namespace controls {

using platform::Variant;

namespace {
struct Accessor {
    std::function<Variant(advToolbar&)> get;
    std::function<void(advToolbar&, const Variant&)> set;
};

template <typename T> Accessor boolProperty(bool (advToolbar::*get)() const, void (advToolbar::*set)(T))
{
    // The member pointers are captured by value because the closures stay in the static map after
    // this call has returned.
    return {[get](advToolbar& tb) { return Variant((tb.*get)()); },
            [set](advToolbar& tb, const Variant& v) { (tb.*set)(v.toBool()); }};
}

Accessor longProperty(qint32 (advToolbar::*get)() const, void (advToolbar::*set)(qint32))
{
    return {[get](advToolbar& tb) { return Variant((tb.*get)()); },
            [set](advToolbar& tb, const Variant& v) { (tb.*set)(v.toLong()); }};
}

// The tool bar's properties that the page reads and writes.
const QMap<QString, Accessor>& toolbarProperties()
{
    // Built on the first call and shared by later ones. Lookup is exact, letter case included, so
    // callers must use these spellings, "CaptionOptionss" with its double s among them.
    static const QMap<QString, Accessor> map = [] {
        QMap<QString, Accessor> m;
        m.insert("PlaySounds", boolProperty(&advToolbar::PlaySounds, &advToolbar::setPlaySounds));
        m.insert("ShowToolTips", boolProperty(&advToolbar::ShowToolTips, &advToolbar::setShowToolTips));
        m.insert("SolidChecked", boolProperty(&advToolbar::SolidChecked, &advToolbar::setSolidChecked));
        m.insert("Style", longProperty(&advToolbar::Style, &advToolbar::setStyle));
        m.insert("CaptionOptionss", longProperty(&advToolbar::CaptionOptionss, &advToolbar::setCaptionOptionss));
        m.insert("DoubleTopBorder", boolProperty(&advToolbar::DoubleTopBorder, &advToolbar::setDoubleTopBorder));
        m.insert("DoubleBottomBorder",
                 boolProperty(&advToolbar::DoubleBottomBorder, &advToolbar::setDoubleBottomBorder));
        m.insert("BorderBottom", boolProperty(&advToolbar::BorderBottom, &advToolbar::setBorderBottom));
        m.insert("BorderRight", boolProperty(&advToolbar::BorderRight, &advToolbar::setBorderRight));
        m.insert("BorderLeft", boolProperty(&advToolbar::BorderLeft, &advToolbar::setBorderLeft));
        m.insert("BorderTop", boolProperty(&advToolbar::BorderTop, &advToolbar::setBorderTop));
        m.insert("BorderStyle", longProperty(&advToolbar::BorderStyle, &advToolbar::setBorderStyle));
        m.insert("Appearance", longProperty(&advToolbar::Appearance, &advToolbar::setAppearance));
        m.insert("ButtonGap", {[](advToolbar& tb) { return Variant(tb.ButtonGap()); },
                               [](advToolbar& tb, const Variant& v) { tb.setButtonGap(v.toInt()); }});
        m.insert("BoldOnChecked", boolProperty(&advToolbar::BoldOnChecked, &advToolbar::setBoldOnChecked));
        m.insert("ShowSeparators", boolProperty(&advToolbar::ShowSeparators, &advToolbar::setShowSeparators));
        m.insert("AutoSize", boolProperty(&advToolbar::AutoSize, &advToolbar::setAutoSize));
        m.insert("CaptionAlignment", longProperty(&advToolbar::CaptionAlignment, &advToolbar::setCaptionAlignment));
        m.insert("DisabledText3D", boolProperty(&advToolbar::DisabledText3D, &advToolbar::setDisabledText3D));
        m.insert("Enabled", boolProperty(&advToolbar::Enabled, &advToolbar::setEnabled));
        // Redraw is a data member rather than a getter and setter pair, so boolProperty cannot
        // take it and the closures access it directly.
        m.insert("Redraw", {[](advToolbar& tb) { return Variant(tb.Redraw); },
                            [](advToolbar& tb, const Variant& v) { tb.Redraw = v.toBool(); }});
        return m;
    }();
    return map;
}

[[noreturn]] void notSupported()
{
    platform::Error::raise(438, QString(), QStringLiteral("Object doesn't support this property or method"));
}

// The check boxes and lists in the order the apply step writes their properties.
struct Binding {
    const char* property;
    QWidget* field;
};
} // namespace

// A tool bar is asked through the table alone: an unknown name falls through to the error and is
// not tried as a Qt property. A null control raises the same error.
Variant GetControlProperty(QWidget* control, const QString& name)
{
    if (auto* tb = qobject_cast<advToolbar*>(control)) {
        const auto it = toolbarProperties().constFind(name);
        if (it != toolbarProperties().constEnd())
            return it->get(*tb);
    } else if (control) {
        const QVariant value = control->property(name.toLatin1().constData());
        if (value.isValid()) {
            // Bool is tested first because a bool also converts to int and would otherwise come
            // back as the number 0 or 1.
            if (value.typeId() == QMetaType::Bool)
                return Variant(value.toBool());
            // A QString reports that it converts to int whatever it holds, so it is excluded by
            // type: the text "12" comes back as text, not as the number 12.
            if (value.canConvert<int>() && value.typeId() != QMetaType::QString)
                return Variant(value.toInt());
            return Variant(value.toString());
        }
    }
    notSupported();
}

void SetControlProperty(QWidget* control, const QString& name, const Variant& value)
{
    if (auto* tb = qobject_cast<advToolbar*>(control)) {
        const auto it = toolbarProperties().constFind(name);
        if (it != toolbarProperties().constEnd()) {
            it->set(*tb, value);
            return;
        }
    } else if (control && control->property(name.toLatin1().constData()).isValid()) {
        // The validity check above matters because setProperty on an undeclared name would add a
        // dynamic property instead of failing. Text is handed on as a string, every other kind as
        // a whole number.
        control->setProperty(name.toLatin1().constData(),
                             value.isString() ? QVariant(value.toString()) : QVariant(value.toLong()));
        return;
    }
    notSupported();
}

ppgTbrGeneral::ppgTbrGeneral(PropertyPageHost& host, QWidget* parent)
    : PropertyPage(host, QStringLiteral("General"), parent)
{
    setObjectName(QStringLiteral("ppgTbrGeneral"));
    auto* grid = new QGridLayout(this);
    auto* lists = new QFormLayout;
    auto list = [&](const char* name, const QString& label, const QStringList& entries) {
        auto* box = new QComboBox(this);
        box->setObjectName(QLatin1String(name));
        box->addItems(entries);
        auto* caption = new QLabel(label, this);
        caption->setBuddy(box);
        lists->addRow(caption, box);
        // activated fires only when the user picks an entry, not on setCurrentIndex, so loading a
        // selection does not mark the page changed.
        connect(box, &QComboBox::activated, this, [this] { setChanged(true); });
        return box;
    };
    // Entries must stand in the order of the property's numeric values, counted from 0, since
    // SelectionChanged selects by value and ApplyChanges writes the position back. In the border
    // list below, " tbbsFrame" is position 3 and is written as BorderStyle 3.
    cboAppearance = list("cboAppearance", "&Appearance:", {" ifcaStandard", " ifcaFlat"});
    cboBorderStyle =
        list("cboBorderStyle", "Border&Style:",
             {" tbbsNone", " tbbsInset", " tbbsRaised", " tbbsFrame", " tbbsInsetButton", " tbbsRaisedButton"});
    cboCaptionOptions =
        list("cboCaptionOptions", "Caption&Options:", {" iftoNoLabels", " iftoShowLabels", " iftoSelectedLabels"});
    cboCaptionAlignment =
        list("cboCaptionAlignment", "CaptionAlignm&ent:",
             {" ifcaCaptionOnTop", " ifcaCaptionOnBottom", " ifcaCaptionOnLeft", " ifcaCaptionOnRight"});
    cboStyle = list("cboStyle", "St&yle:", {" tbtsVariable", " tbtsFixed"});
    txtButtonGap = new QLineEdit(this);
    txtButtonGap->setObjectName(QStringLiteral("txtButtonGap"));
    auto* gapLabel = new QLabel(QStringLiteral("Button&Gap:"), this);
    gapLabel->setBuddy(txtButtonGap);
    lists->addRow(gapLabel, txtButtonGap);
    // Unlike the signals used for the lists and check boxes, textChanged also fires when code sets
    // a different text, so SelectionChanged has to reset the flag after filling this field.
    connect(txtButtonGap, &QLineEdit::textChanged, this, [this] { setChanged(true); });
    selectAllOnEntry(txtButtonGap);
    digitsOnly(txtButtonGap);
    grid->addLayout(lists, 0, 0);

    auto* checks = new QGridLayout;
    int n = 0;
    auto check = [&](const char* name, const QString& caption) {
        auto* box = new QCheckBox(caption, this);
        box->setObjectName(QLatin1String(name));
        // Fills a column of eight before starting the next, in the order of the check() calls: n =
        // 7 lands in row 7, column 0, and n = 9, chkAutoSize, in row 1, column 1.
        checks->addWidget(box, n % 8, n / 8);
        ++n;
        // Every box offers the apply, the sound and tooltip switches included.
        connect(box, &QCheckBox::clicked, this, [this] { setChanged(true); });
        return box;
    };
    chkBorderTop = check("chkBorderTop", "Border&Top");
    chkBorderLeft = check("chkBorderLeft", "Border&Left");
    chkBorderRight = check("chkBorderRight", "Border&Right");
    chkBorderBottom = check("chkBorderBottom", "Border&Bottom");
    chkDoubleTopBorder = check("chkDoubleTopBorder", "Dou&bleTopBorder");
    chkDoubleBottomBorder = check("chkDoubleBottomBorder", "DoubleBotto&mBorder");
    chkBoldOnChecked = check("chkBoldOnChecked", "BoldOn&Checked");
    chkShowSeparators = check("chkShowSeparators", "Sho&wSeparators");
    chkSolidChecked = check("chkSolidChecked", "SolidChec&ked");
    chkAutoSize = check("chkAutoSize", "AutoSi&ze");
    chkDisabledText3D = check("chkDisabledText3D", "DisabledText&3D");
    chkEnabled = check("chkEnabled", "&Enabled");
    chkPlaySounds = check("chkPlaySounds", "Play&Sounds");
    chkShowToolTips = check("chkShowToolTips", "Show&ToolTips");
    grid->addLayout(checks, 0, 1);
}

void ppgTbrGeneral::SelectionChanged()
{
    // Only the first selected control is shown. When it is no tool bar, or nothing is selected,
    // the fields keep what they held.
    const QList<QWidget*> selected = SelectedControls();
    auto* tb = selected.isEmpty() ? nullptr : qobject_cast<advToolbar*>(selected.first());
    if (tb) {
        const Binding checks[] = {{"BorderTop", chkBorderTop},
                                  {"BorderLeft", chkBorderLeft},
                                  {"BorderRight", chkBorderRight},
                                  {"BorderBottom", chkBorderBottom},
                                  {"DoubleTopBorder", chkDoubleTopBorder},
                                  {"DoubleBottomBorder", chkDoubleBottomBorder},
                                  {"BoldOnChecked", chkBoldOnChecked},
                                  {"ShowSeparators", chkShowSeparators},
                                  {"SolidChecked", chkSolidChecked},
                                  {"AutoSize", chkAutoSize},
                                  {"DisabledText3D", chkDisabledText3D},
                                  {"Enabled", chkEnabled},
                                  {"PlaySounds", chkPlaySounds},
                                  {"ShowToolTips", chkShowToolTips}};
        // Any nonzero value ticks the box. setChecked does not emit clicked, so this does not mark
        // the page changed.
        for (const Binding& b : checks)
            static_cast<QCheckBox*>(b.field)->setChecked(GetControlProperty(tb, b.property).toDouble() != 0);
        cboAppearance->setCurrentIndex(tb->Appearance());
        cboBorderStyle->setCurrentIndex(tb->BorderStyle());
        cboCaptionOptions->setCurrentIndex(tb->CaptionOptionss());
        cboCaptionAlignment->setCurrentIndex(tb->CaptionAlignment());
        cboStyle->setCurrentIndex(tb->Style());
        txtButtonGap->setText(QString::number(tb->ButtonGap()));
    }
    // Has to stay last: filling txtButtonGap above may have set the flag.
    setChanged(false);
}

// Writes all fields, edited or not, so with several tool bars selected each one is given the
// values loaded from the first plus the user's edits. Other kinds of control are written to as
// well, with a message for each property they lack.
bool ppgTbrGeneral::ApplyChanges()
{
    auto checkValue = [](QCheckBox* box) { return Variant(box->isChecked() ? 1 : 0); };
    auto listValue = [](QComboBox* box) { return Variant(box->currentIndex()); };
    const QList<QWidget*> selected = SelectedControls();
    for (QWidget* control : selected) {
        // Catching here, around a single assignment, lets the following properties and controls go
        // ahead after a failure.
        auto assign = [&](const QString& name, const Variant& value) {
            try {
                SetControlProperty(control, name, value);
            } catch (const platform::Error& e) {
                platform::MsgBox(e.description(), platform::Msg::Critical);
            }
        };
        // Redraw goes off before the first change and on again after the last. Since assign
        // catches platform::Error, such a failure in between does not skip the second step.
        assign("Redraw", Variant(0));
        assign("PlaySounds", checkValue(chkPlaySounds));
        assign("ShowToolTips", checkValue(chkShowToolTips));
        assign("SolidChecked", checkValue(chkSolidChecked));
        assign("Style", listValue(cboStyle));
        assign("CaptionOptionss", listValue(cboCaptionOptions));
        assign("DoubleTopBorder", checkValue(chkDoubleTopBorder));
        assign("DoubleBottomBorder", checkValue(chkDoubleBottomBorder));
        assign("BorderBottom", checkValue(chkBorderBottom));
        assign("BorderRight", checkValue(chkBorderRight));
        assign("BorderLeft", checkValue(chkBorderLeft));
        assign("BorderTop", checkValue(chkBorderTop));
        assign("BorderStyle", listValue(cboBorderStyle));
        assign("Appearance", listValue(cboAppearance));
        // Passed as the typed text: for a tool bar the accessor converts it with toInt, while for
        // another widget SetControlProperty hands it on as a string.
        assign("ButtonGap", Variant(txtButtonGap->text()));
        assign("BoldOnChecked", checkValue(chkBoldOnChecked));
        assign("ShowSeparators", checkValue(chkShowSeparators));
        assign("AutoSize", checkValue(chkAutoSize));
        assign("CaptionAlignment", listValue(cboCaptionAlignment));
        assign("DisabledText3D", checkValue(chkDisabledText3D));
        assign("Enabled", checkValue(chkEnabled));
        assign("Redraw", Variant(-1));
        if (auto* tb = qobject_cast<advToolbar*>(control)) {
            try {
                tb->Refresh();
            } catch (const platform::Error& e) {
                platform::MsgBox(e.description(), platform::Msg::Critical);
            }
        }
    }
    // True even when assignments failed; their messages are the only report.
    return true;
}

} // namespace controls
