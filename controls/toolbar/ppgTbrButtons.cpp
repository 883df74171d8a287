/*
 * Builds the page's widgets and carries values between them and one button of the selected tool
 * bar. SelectionChanged() picks the tool bar, ShowButton() reads a button into the widgets, and
 * applyFields() writes the widgets back. The slider holds the index asked for, while m_shownIndex
 * holds the index whose values are on the page; when they differ, ShowButton() knows that pending
 * edits belong to the earlier button. Inserting, removing and moving change the tool bar first and
 * then the slider, whose valueChanged signal leads back to ShowButton(). Code that must change the
 * slider without that round trip blocks its signals.
 */
#include "controls/toolbar/ppgTbrButtons.h"

#include "controls/toolbar/advToolbar.h"
#include "controls/toolbar/modTbrChooseColor.h"
#include "controls/toolbar/modTbrFileDialogs.h"
#include "controls/toolbar/modTbrIFceComp.h"

#include "platform/runtime/Error.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Prompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>

#include <cmath>
#include <utility>

namespace controls {

using platform::Msg::Critical;
using platform::Msg::Exclamation;

namespace {
// Marks the controls that are of use only while a button is shown; EnableTaggedControls() takes it
// to switch them as a group.
const QString EditTag = QStringLiteral("E");
const QString PictureFilter = QStringLiteral(
    "Pictures (*.bmp;*.dib;*.gif;*.ico;*.jpg;*.rle)|*.bmp;*.dib;*.gif;*.ico;*.jpg;*.rle|All Files (*.*)|*.*");

void setBackground(QWidget* widget, platform::OleColor colour)
{
    // A child widget does not fill its own background by default. Both roles are set below because
    // a label paints with Window and a line edit with Base.
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, platform::toQColor(colour));
    palette.setColor(QPalette::Base, platform::toQColor(colour));
    widget->setPalette(palette);
}

// Gives each control its name, as the page's code and its tests address it.
void nameControls(std::initializer_list<std::pair<QObject*, const char*>> controls)
{
    for (const auto& [object, name] : controls)
        object->setObjectName(QLatin1String(name));
}

QLabel* fieldLabel(const QString& text, QWidget* buddy, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // The buddy receives the focus when the user presses the label's & shortcut.
    label->setBuddy(buddy);
    return label;
}
} // namespace

ppgTbrButtons::ppgTbrButtons(PropertyPageHost& host, QWidget* parent)
    : PropertyPage(host, QStringLiteral("Buttons"), parent)
{
    setObjectName(QStringLiteral("ppgTbrButtons"));
    auto* grid = new QGridLayout(this);
    // Built in the order the focus moves through the page.
    buildIndexRow(grid);
    buildFields(grid);
    // The five boxes take rows 1 to 5 of their column, so 6 comes back and the mask colour frame
    // goes there.
    const int checkRow = buildCheckBoxes(grid);
    buildMaskColour(grid, checkRow);
    buildPictureBoxes(grid);
    // Colours the swatch and the three picture boxes through their pointers, so it has to follow
    // both build steps that create them.
    setMaskColour(m_maskColour);
    connectFields();
    connectActions();
    // Nothing can be edited until SelectionChanged() finds a tool bar that has buttons.
    EnableTaggedControls(EditTag, false);
}

void ppgTbrButtons::buildIndexRow(QGridLayout* grid)
{
    lblIndex = new QLabel(QStringLiteral("Index:"), this);
    txtIndex = new QLineEdit(this);
    txtIndex->setReadOnly(true);
    setBackground(txtIndex, platform::SysColor::Highlight3D);
    sldIndex = new QSlider(Qt::Horizontal, this);
    sldIndex->setRange(1, 1);
    sldIndex->setValue(1);
    cmdInsert = new QPushButton(QStringLiteral("&Insert"), this);
    cmdInsert->setToolTip(QStringLiteral("Add Button"));
    cmdRemove = new QPushButton(QStringLiteral("\u2715"), this);
    cmdRemove->setToolTip(QStringLiteral("Remove Button"));
    cmdMoveLeft = new QPushButton(QStringLiteral("\u25C0"), this);
    cmdMoveLeft->setToolTip(QStringLiteral("Move Button Left"));
    cmdMoveRight = new QPushButton(QStringLiteral("\u25B6"), this);
    cmdMoveRight->setToolTip(QStringLiteral("Move Button Right"));
    cmdSwap = new QPushButton(QStringLiteral("Swap..."), this);
    cmdSwap->setToolTip(QStringLiteral("Move Button to specified location"));
    nameControls({{lblIndex, "lblIndex"},
                  {txtIndex, "txtIndex"},
                  {sldIndex, "sldIndex"},
                  {cmdInsert, "cmdInsert"},
                  {cmdRemove, "cmdRemove"},
                  {cmdMoveLeft, "cmdMoveLeft"},
                  {cmdMoveRight, "cmdMoveRight"},
                  {cmdSwap, "cmdSwap"}});
    // Insert stays on without a button; everything else in the row waits for one.
    for (QWidget* w :
         std::initializer_list<QWidget*>{txtIndex, sldIndex, cmdRemove, cmdMoveLeft, cmdMoveRight, cmdSwap})
        setTag(w, EditTag);

    auto* indexRow = new QHBoxLayout;
    indexRow->addWidget(lblIndex);
    indexRow->addWidget(txtIndex);
    indexRow->addWidget(sldIndex, 1);
    indexRow->addWidget(cmdInsert);
    indexRow->addWidget(cmdRemove);
    indexRow->addWidget(cmdMoveLeft);
    indexRow->addWidget(cmdMoveRight);
    indexRow->addWidget(cmdSwap);
    grid->addLayout(indexRow, 0, 0, 1, 4);
}

void ppgTbrButtons::buildFields(QGridLayout* grid)
{
    cboStyle = new QComboBox(this);
    // The order matters: the position in this list is used directly as the button style, 0 for the
    // placeholder, 1 for the button and 2 for the separator.
    cboStyle->addItems(
        {QStringLiteral(" tbbsPlaceholder"), QStringLiteral(" tbbsButton"), QStringLiteral(" tbbsSeparator")});
    txtKey = new QLineEdit(this);
    txtCaption = new QLineEdit(this);
    txtToolTipText = new QLineEdit(this);
    txtWidth = new QLineEdit(this);
    txtDescription = new QLineEdit(this);
    txtGroupID = new QLineEdit(this);
    nameControls({{cboStyle, "cboStyle"},
                  {txtKey, "txtKey"},
                  {txtCaption, "txtCaption"},
                  {txtToolTipText, "txtToolTipText"},
                  {txtWidth, "txtWidth"},
                  {txtDescription, "txtDescription"},
                  {txtGroupID, "txtGroupID"}});
    struct Field {
        const char* label;
        QWidget* field;
    };
    const Field fields[] = {{"&Style:", cboStyle},     {"&Key:", txtKey},
                            {"&Caption:", txtCaption}, {"&ToolTipText:", txtToolTipText},
                            {"&Width:", txtWidth},     {"&Description:", txtDescription},
                            {"&GroupID:", txtGroupID}};
    // Row 0 belongs to the index row, so the seven fields fill rows 1 to 7.
    int row = 1;
    for (const Field& f : fields) {
        QLabel* label = fieldLabel(QString::fromLatin1(f.label), f.field, this);
        setTag(label, EditTag);
        setTag(f.field, EditTag);
        grid->addWidget(label, row, 0);
        grid->addWidget(f.field, row, 1);
        ++row;
    }
}

int ppgTbrButtons::buildCheckBoxes(QGridLayout* grid)
{
    chkEnabled = new QCheckBox(QStringLiteral("&Enabled"), this);
    chkVisible = new QCheckBox(QStringLiteral("&Visible"), this);
    chkChecked = new QCheckBox(QStringLiteral("C&hecked"), this);
    chkAlwaysShowCaption = new QCheckBox(QStringLiteral("Alwa&ysShowCaption"), this);
    chkUseMaskColor = new QCheckBox(QStringLiteral("&UseMaskColor"), this);
    nameControls({{chkEnabled, "chkEnabled"},
                  {chkVisible, "chkVisible"},
                  {chkChecked, "chkChecked"},
                  {chkAlwaysShowCaption, "chkAlwaysShowCaption"},
                  {chkUseMaskColor, "chkUseMaskColor"}});
    int checkRow = 1;
    for (QCheckBox* box : {chkEnabled, chkVisible, chkChecked, chkAlwaysShowCaption, chkUseMaskColor}) {
        setTag(box, EditTag);
        grid->addWidget(box, checkRow++, 2);
    }
    return checkRow;
}

void ppgTbrButtons::buildMaskColour(QGridLayout* grid, int row)
{
    fraMaskColor = new QGroupBox(this);
    auto* maskRow = new QHBoxLayout(fraMaskColor);
    auto* lblColour = new QLabel(QStringLiteral("C&olour:"), fraMaskColor);
    lblMaskColor = new QLabel(fraMaskColor);
    lblMaskColor->setFixedSize(32, 18);
    lblMaskColor->setFrameShape(QFrame::Box);
    cmdMaskColor = new QPushButton(QStringLiteral("..."), fraMaskColor);
    nameControls({{fraMaskColor, "fraMaskColor"}, {lblMaskColor, "lblMaskColor"}, {cmdMaskColor, "cmdMaskColor"}});
    // The swatch is a plain label that takes no input, so the shortcut leads to the button beside
    // it.
    lblColour->setBuddy(cmdMaskColor);
    maskRow->addWidget(lblColour);
    maskRow->addWidget(lblMaskColor);
    maskRow->addWidget(cmdMaskColor);
    for (QWidget* w : std::initializer_list<QWidget*>{fraMaskColor, lblColour, lblMaskColor, cmdMaskColor})
        setTag(w, EditTag);
    grid->addWidget(fraMaskColor, row, 2);
}

void ppgTbrButtons::buildPictureBoxes(QGridLayout* grid)
{
    const char* frames[] = {"&Picture:", "PictureO&ver:", "Pictu&reDown:"};
    for (int k = 0; k < 3; ++k) {
        fraPicture[k] = new QGroupBox(QString::fromLatin1(frames[k]), this);
        auto* box = new QHBoxLayout(fraPicture[k]);
        picPicture[k] = new QLabel(fraPicture[k]);
        picPicture[k]->setObjectName(QStringLiteral("picPicture%1").arg(k));
        picPicture[k]->setFixedSize(40, 40);
        picPicture[k]->setAlignment(Qt::AlignCenter);
        picPicture[k]->setEnabled(false); // display only
        cmdBrowse[k] = new QPushButton(QStringLiteral("..."), fraPicture[k]);
        cmdBrowse[k]->setObjectName(QStringLiteral("cmdBrowse%1").arg(k));
        cmdBrowse[k]->setToolTip(QStringLiteral("Browse Picture"));
        cmdClear[k] = new QPushButton(QStringLiteral("\u2715"), fraPicture[k]);
        cmdClear[k]->setObjectName(QStringLiteral("cmdClear%1").arg(k));
        cmdClear[k]->setToolTip(QStringLiteral("Clear Picture"));
        box->addWidget(picPicture[k]);
        box->addWidget(cmdBrowse[k]);
        box->addWidget(cmdClear[k]);
        // picPicture[k] gets no tag, so switching the group on leaves it disabled.
        setTag(fraPicture[k], EditTag);
        setTag(cmdBrowse[k], EditTag);
        setTag(cmdClear[k], EditTag);
        // Each frame spans two rows: they start at rows 1, 3 and 5, and the last one ends level
        // with the mask colour frame in row 6.
        grid->addWidget(fraPicture[k], 1 + k * 2, 3, 2, 1);
        // k is captured by value, so each button keeps its own box number after the loop has
        // ended.
        connect(cmdBrowse[k], &QPushButton::clicked, this, [this, k] { cmdBrowse_Click(k); });
        connect(cmdClear[k], &QPushButton::clicked, this, [this, k] { cmdClear_Click(k); });
    }
}

void ppgTbrButtons::connectFields()
{
    // Any edit of a field marks the page changed.
    for (QLineEdit* field : {txtKey, txtCaption, txtToolTipText, txtWidth, txtDescription, txtGroupID}) {
        // textChanged also fires when the code calls setText(), so filling the fields marks the
        // page changed; ShowButton() and SelectionChanged() reset the mark afterwards.
        connect(field, &QLineEdit::textChanged, this, [this] { setChanged(true); });
        selectAllOnEntry(field);
    }
    // clicked, like activated for the combo box below, is emitted for user actions only, so
    // loading a button through setChecked() does not mark the page.
    for (QCheckBox* box : {chkEnabled, chkVisible, chkChecked, chkAlwaysShowCaption, chkUseMaskColor})
        connect(box, &QCheckBox::clicked, this, [this] { setChanged(true); });
    connect(cboStyle, &QComboBox::activated, this, [this] { setChanged(true); });
    digitsOnly(txtWidth);
    digitsOnly(txtGroupID);
}

void ppgTbrButtons::connectActions()
{
    // Fires for the user's moves and for setValue() in the code alike, but not when the value
    // stays the same; callers that need a reload in that case call ShowButton() themselves.
    connect(sldIndex, &QSlider::valueChanged, this, [this] { ShowButton(); });
    connect(cmdInsert, &QPushButton::clicked, this, &ppgTbrButtons::cmdInsert_Click);
    connect(cmdRemove, &QPushButton::clicked, this, &ppgTbrButtons::cmdRemove_Click);
    connect(cmdMoveLeft, &QPushButton::clicked, this, &ppgTbrButtons::cmdMoveLeft_Click);
    connect(cmdMoveRight, &QPushButton::clicked, this, &ppgTbrButtons::cmdMoveRight_Click);
    connect(cmdSwap, &QPushButton::clicked, this, &ppgTbrButtons::cmdSwap_Click);
    connect(cmdMaskColor, &QPushButton::clicked, this, &ppgTbrButtons::cmdMaskColor_Click);
}

template <typename Call> bool ppgTbrButtons::tryCall(Call&& call)
{
    // Only platform::Error is caught; other exceptions pass through. When one of several
    // statements in a call throws, those after it are skipped and a single message appears.
    try {
        call();
        return true;
    } catch (const platform::Error& e) {
        platform::MsgBox(e.description(), Critical);
    }
    return false;
}

void ppgTbrButtons::setSliderValue(int value)
{
    sldIndex->setValue(value);
}

void ppgTbrButtons::setSliderMaximum(int maximum)
{
    // The slider never goes below 1; without buttons the editing controls are off instead. A value beyond the
    // new maximum follows it down, which shows that button.
    sldIndex->setRange(1, std::max(1, maximum));
}

void ppgTbrButtons::SelectionChanged()
{
    const QList<QWidget*> selected = SelectedControls();
    // Only the first selected control counts; if it is not a tool bar, the page keeps what it
    // shows.
    auto* chosen = selected.isEmpty() ? nullptr : qobject_cast<advToolbar*>(selected.first());
    if (!chosen)
        return;
    // Selecting the same tool bar again must not reload the page, or pending edits would be lost.
    // m_toolbar is a QPointer, so it is null once its tool bar has been destroyed.
    if (m_toolbar && m_toolbar->hwnd() == chosen->hwnd())
        return;
    m_toolbar = chosen;
    // With index 0, applyFields() has nothing to write, so edits left over from the previous tool
    // bar cannot land in the new one.
    m_shownIndex = 0;
    if (chosen->ButtonCount() > 0) {
        {
            // A smaller range can move the slider's value and fire valueChanged. Blocking it
            // leaves exactly one load, the explicit call below, which also runs when the value did
            // not move.
            const QSignalBlocker quiet(sldIndex);
            sldIndex->setRange(1, chosen->ButtonCount());
        }
        ShowButton();
    } else {
        EnableTaggedControls(EditTag, false);
    }
    setChanged(false);
}

bool ppgTbrButtons::ApplyChanges()
{
    return applyFields();
}

void ppgTbrButtons::ShowButton()
{
    if (!m_toolbar)
        return;
    SetScreenMousePointer(11);
    const int b = sldIndex->value();
    // Edits are written only when another button is asked for. With button 2 edited and the slider
    // moved to 3, button 2 is written before 3 is loaded; if its group number is refused, the
    // slider returns to 2 with signals blocked, so that this method is not entered again.
    if (Changed() && b != m_shownIndex && !applyFields()) {
        // The edits stay on the screen with the button they belong to.
        const QSignalBlocker quiet(sldIndex);
        sldIndex->setValue(m_shownIndex);
        SetScreenMousePointer(0);
        return;
    }
    m_shownIndex = qint16(b);
    txtIndex->setText(QString::number(b));
    advToolbar& tb = *m_toolbar;
    // m_shownIndex already holds b here, but applyFields() ignores an index beyond ButtonCount(),
    // so nothing can be written through it.
    if (b > tb.ButtonCount()) {
        platform::MsgBox(QStringLiteral("Button index '%1' not found.").arg(b), Critical);
        EnableTaggedControls(EditTag, false);
    } else {
        EnableTaggedControls(EditTag, true);
        // Has to follow the group switch, which turns both arrows on. Of three buttons, the first
        // can only go right and the third only left.
        cmdMoveLeft->setEnabled(b != 1);
        cmdMoveRight->setEnabled(b != tb.ButtonCount());
        tryCall([&] {
            cboStyle->setCurrentIndex(tb.ButtonStyle(b));
            txtKey->setText(tb.ButtonKey(b));
            txtCaption->setText(tb.ButtonCaption(b));
            txtToolTipText->setText(tb.ButtonToolTipText(b));
            // Seven significant digits hide the noise of widening a float to double: 0.1 appears
            // as 0.1 and not as 0.1000000015.
            txtWidth->setText(QString::number(double(tb.ButtonPlaceholderWidth(b)), 'g', 7));
            txtDescription->setText(tb.ButtonDescription(b));
            txtGroupID->setText(QString::number(tb.ButtonGroupID(b)));
            chkEnabled->setChecked(tb.ButtonEnabled(b));
            chkVisible->setChecked(tb.ButtonVisible(b));
            chkChecked->setChecked(tb.ButtonChecked(b));
            chkAlwaysShowCaption->setChecked(tb.ButtonAlwaysShowCaption(b));
            chkUseMaskColor->setChecked(tb.ButtonUseMaskColor(b));
            setMaskColour(tb.ButtonMaskColor(b));
            m_pictures[0] = tb.ButtonPicture(b);
            m_pictures[1] = tb.ButtonPictureOver(b);
            m_pictures[2] = tb.ButtonPictureDown(b);
            for (int k = 0; k < 3; ++k)
                showPicture(k);
        });
        // Clears the mark that the setText() calls above have just set.
        setChanged(false);
    }
    SetScreenMousePointer(0);
}

bool ppgTbrButtons::applyFields()
{
    // With no button to write to there is nothing to lose, so callers may go on as after a
    // successful write.
    if (!m_toolbar || m_shownIndex < 1 || m_shownIndex > m_toolbar->ButtonCount())
        return true;
    // The group number: an empty field is no group; a number beyond the 16-bit range is refused, and nothing
    // is written, so the edits stay on the page.
    qint16 group = 0;
    const QString groupText = txtGroupID->text().trimmed();
    if (!groupText.isEmpty()) {
        const double value = platform::val(groupText);
        // The test uses the rounded number, the same one that is stored: 32767.4 rounds to 32767
        // and passes, while 32767.5 rounds to 32768 and is refused.
        if (!platform::isNumeric(groupText) || std::nearbyint(value) < -32768 || std::nearbyint(value) > 32767) {
            platform::MsgBox(QStringLiteral("Value entered out of range."), Exclamation);
            return false;
        }
        group = qint16(std::nearbyint(value));
    }
    advToolbar& tb = *m_toolbar;
    const qint16 b = m_shownIndex;
    // Held off so that the whole set of properties is written before the single Refresh() at the
    // end. A platform::Error from a setter stops inside tryCall(), so Redraw is still switched
    // back on.
    tb.Redraw = false;
    tryCall([&] {
        // The list has no current entry when its index is -1; the button then keeps the style it
        // has.
        tb.setButtonStyle(b, cboStyle->currentIndex() >= 0 ? cboStyle->currentIndex() : tb.ButtonStyle(b));
        tb.setButtonKey(b, txtKey->text());
        tb.setButtonCaption(b, txtCaption->text());
        tb.setButtonToolTipText(b, txtToolTipText->text());
        tb.setButtonPlaceholderWidth(b, float(platform::val(txtWidth->text())));
        tb.setButtonDescription(b, txtDescription->text());
        tb.setButtonGroupID(b, group);
        tb.setButtonEnabled(b, chkEnabled->isChecked());
        tb.setButtonChecked(b, chkChecked->isChecked());
        tb.setButtonAlwaysShowCaption(b, chkAlwaysShowCaption->isChecked());
        tb.setButtonUseMaskColor(b, chkUseMaskColor->isChecked());
        tb.setButtonVisible(b, chkVisible->isChecked());
        tb.setButtonMaskColor(b, m_maskColour);
        tb.setButtonPicture(b, m_pictures[0]);
        tb.setButtonPictureOver(b, m_pictures[1]);
        tb.setButtonPictureDown(b, m_pictures[2]);
    });
    tb.Redraw = true;
    tryCall([&] { tb.Refresh(); });
    return true;
}

void ppgTbrButtons::cmdInsert_Click()
{
    if (!m_toolbar)
        return;
    // Read before the tool bar changes: the new button is meant to follow this one.
    const int i = sldIndex->value();
    // Pending edits are written while the indexes still match; a refused group number cancels the
    // insertion.
    if (Changed() && !applyFields())
        return;
    qint16 n = 0;
    try {
        // The result serves both as the new button's index and as the new slider maximum; 0 stands
        // for failure, whether returned or thrown.
        n = m_toolbar->AddButton();
    } catch (const platform::Error&) {
        n = 0;
    }
    if (n == 0) {
        platform::MsgBox(QStringLiteral("Unable to add button"), Critical);
        return;
    }
    // The maximum has to grow first, since the slider would clamp a value beyond it.
    setSliderMaximum(n);
    if (i == n) {
        setSliderValue(n);
    } else {
        // With five buttons and the second shown, the new button gets index 6, is swapped to 3,
        // and the slider follows to 3.
        tryCall([&] { m_toolbar->SwapButton(n, i + 1); });
        setSliderValue(i + 1);
    }
    // The first button of an empty tool bar: the slider already stood at 1, so nothing showed it yet.
    if (m_shownIndex != sldIndex->value() || !txtKey->isEnabled())
        ShowButton();
    setChanged(true);
}

void ppgTbrButtons::cmdRemove_Click()
{
    if (!m_toolbar)
        return;
    const int i = sldIndex->value();
    // The pending edits belong to the button about to go. Dropping them first keeps ShowButton()
    // from writing them to another button when the slider moves.
    setChanged(false);
    qint16 r = -1;
    try {
        r = m_toolbar->DeleteButton(i);
    } catch (const platform::Error&) {
        r = -1;
    }
    // The result has three meanings: -1 for failure, 0 for a tool bar now empty, and otherwise the
    // number of buttons left.
    if (r == -1) {
        platform::MsgBox(QStringLiteral("Unable to delete button"), Critical);
        return;
    }
    if (r == 0) {
        setSliderMaximum(1);
        // No button is shown any more, so applyFields() must find no index to write to.
        m_shownIndex = 0;
        txtIndex->clear();
        EnableTaggedControls(EditTag, false);
        return;
    }
    setSliderMaximum(r);
    {
        const QSignalBlocker quiet(sldIndex);
        // Removing button 2 of 5 leaves the slider at 2; removing 5 of 5 takes it to 4. At 2 the
        // value does not change and would signal nothing, hence the direct ShowButton() call.
        sldIndex->setValue(i < r ? i : r);
    }
    ShowButton();
    setChanged(true);
}

void ppgTbrButtons::moveTo(qint16 target)
{
    const int i = sldIndex->value();
    // The edits are written before the button changes its place, and a refused group number stops
    // the move.
    if (!applyFields())
        return;
    // Stays 0 when the call throws, and the page then remains on the same button.
    qint16 result = 0;
    tryCall([&] { result = m_toolbar->SwapButton(i, target); });
    if (result != 0) {
        // Set before the slider moves, so that ShowButton() finds both indexes equal and skips
        // applyFields(). Otherwise, moving button 3 to 2 would write its fields to index 3, where
        // another button now stands.
        m_shownIndex = result;
        setSliderValue(result);
    }
    setChanged(true);
}

void ppgTbrButtons::cmdMoveLeft_Click()
{
    if (!m_toolbar)
        return;
    const int i = sldIndex->value();
    // The arrow is disabled at the first button, but this public method can also be called
    // directly, so it checks the limit itself.
    if (i < 2) {
        platform::MsgBox(QStringLiteral("Button cannot be moved any further left."), Exclamation);
        return;
    }
    moveTo(qint16(i - 1));
}

void ppgTbrButtons::cmdMoveRight_Click()
{
    if (!m_toolbar)
        return;
    const int i = sldIndex->value();
    if (i >= m_toolbar->ButtonCount()) {
        platform::MsgBox(QStringLiteral("Button cannot be moved any further right."), Exclamation);
        return;
    }
    moveTo(qint16(i + 1));
}

void ppgTbrButtons::cmdSwap_Click()
{
    if (!m_toolbar)
        return;
    const int i = sldIndex->value();
    const int m = sldIndex->maximum();
    const QString answer = platform::Prompts::current().inputBox(
        QStringLiteral("Swap button %1 with which index?\n\nPlese select a position between 1 and %2").arg(i).arg(m),
        QStringLiteral("Swap Button"));
    // An empty answer ends the action without a message.
    if (answer.isEmpty())
        return;
    const double target = std::nearbyint(platform::val(answer));
    // Tested before the number is narrowed to qint16, so a large entry is refused instead of
    // wrapping round. 0.4 rounds to 0 and is refused as well.
    if (target < 1 || target > m) {
        platform::MsgBox(QStringLiteral("Value entered out of range."), Exclamation);
        return;
    }
    moveTo(qint16(target));
}

void ppgTbrButtons::cmdBrowse_Click(int k)
{
    const QString path =
        ShowFileDialog(this, QStringLiteral("Browse Picture"), PictureFilter, 0, QString(), QString(), "BMP", tbfdOpen);
    if (path.isEmpty())
        return;
    QString failure;
    try {
        // The picture on the mask colour, taken as drawn: what an icon leaves transparent becomes the mask colour.
        const platform::Picture loaded = platform::LoadPicture(path);
        QImage drawn(loaded.pixelSize(), QImage::Format_RGB32);
        drawn.fill(platform::toQRgb(m_maskColour));
        // The temporary painter is destroyed at the end of this statement, which finishes the
        // painting before the image is handed on.
        QPainter(&drawn).drawImage(0, 0, loaded.image());
        m_pictures[size_t(k)] = platform::Picture::fromImage(drawn);
        showPicture(k);
    } catch (const platform::Error& e) {
        // Kept until the end so that the name fields are filled before the message appears. An
        // error without a text of its own gets the standard one for its number.
        failure = e.description().isEmpty() ? platform::Error::standardDescription(e.number()) : e.description();
    }
    const QString name = StripLastDotPart(FileNameOfPath(path));
    // Only empty fields are filled, so existing texts survive. "C:\pics\open.file.bmp" gives
    // "open.file", even when the picture could not be loaded.
    if (txtToolTipText->text().isEmpty())
        txtToolTipText->setText(name);
    if (txtKey->text().isEmpty())
        txtKey->setText(name);
    setChanged(true);
    if (!failure.isEmpty())
        platform::MsgBox(failure, Exclamation);
}

void ppgTbrButtons::cmdClear_Click(int k)
{
    m_pictures[size_t(k)] = platform::Picture();
    showPicture(k);
    setChanged(true);
}

void ppgTbrButtons::cmdMaskColor_Click()
{
    // Held as qint64 so that -1, meaning no choice, is tested before the value is converted to a
    // colour.
    const qint64 chosen = ChooseColour(this, m_maskColour, false, true);
    if (chosen == -1)
        return;
    setMaskColour(platform::OleColor(chosen));
    setChanged(true);
}

void ppgTbrButtons::showPicture(int k)
{
    const platform::Picture& picture = m_pictures[size_t(k)];
    // An empty picture leaves just the box's background, which has the mask colour.
    if (picture.isNone())
        picPicture[k]->clear();
    else
        picPicture[k]->setPixmap(QPixmap::fromImage(picture.image()));
}

void ppgTbrButtons::setMaskColour(platform::OleColor colour)
{
    // Only the stored value and the backgrounds change. A picture already drawn onto the earlier
    // mask colour by cmdBrowse_Click() keeps those pixels.
    m_maskColour = colour;
    setBackground(lblMaskColor, colour);
    for (QLabel* box : picPicture)
        setBackground(box, colour);
}

} // namespace controls
