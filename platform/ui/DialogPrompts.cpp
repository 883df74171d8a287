#include "platform/ui/DialogPrompts.h"

#include "platform/ui/FocusRule.h"
#include "platform/ui/PromptOwner.h"
#include "platform/ui/TypeAhead.h"

#include "platform/runtime/App.h"
#include "platform/runtime/EventNesting.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QShowEvent>

namespace platform {

namespace {
// "Pictures|*.bmp;*.jpg|All Files (*.*)|*.*" -> "Pictures (*.bmp *.jpg);;All Files (*)". A description that names
// its patterns already names them once, in the form the chooser matches by.
QString qtFilter(const QString& filter)
{
    static const QRegularExpression namedPatterns(QStringLiteral(R"(\s*\(\s*\*[^()]*\)\s*$)"));
    const QStringList parts = filter.split('|');
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(';', ' ');
        patterns.replace(QStringLiteral("*.*"), QStringLiteral("*"));
        out << QString(parts[i]).remove(namedPatterns) + " (" + patterns + ")";
    }
    return out.join(QStringLiteral(";;"));
}
// Gives the activation back once the dialog has gone, to the window then in front (the one that asked, unless it is
// the main window under the window it shows): on a display without a window manager the keyboard focus would
// otherwise go to no window of the program when the dialog is taken down, and a window manager gives it to the
// window it focused last, which need not be the one the operator sees; typing would reach nothing he sees. The
// control that had the focus in that window gets it back (or the one the handler moved it to meanwhile), under the
// focus loan's rule.
class ActivationReturn {
public:
    explicit ActivationReturn(QWidget* window) : m_window(window) {}
    ~ActivationReturn()
    {
        // The headless platform of the tests activates its windows itself.
        if (QGuiApplication::platformName() == QLatin1String("offscreen"))
            return;
        QWidget* front = PromptOwner::front(nullptr, m_window);
        if (!front)
            return;
        // A window that a modal one blocks cannot take the activation.
        const QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == front)
            TypeAhead::activate(front);
    }
    ActivationReturn(const ActivationReturn&) = delete;
    ActivationReturn& operator=(const ActivationReturn&) = delete;

private:
    QPointer<QWidget> m_window;
};
// A message box that stands centred over the window that asked, once its size is known.
class OwnedMessageBox : public QMessageBox {
public:
    explicit OwnedMessageBox(QWidget* owner) : QMessageBox(owner) {}

protected:
    // A button's letter answers at once, as Enter does, and not a moment later as the toolkit's own box would after
    // drawing the button pressed: the keys typed after the answer go where it leads, not to the box still standing.
    void keyPressEvent(QKeyEvent* event) override
    {
        if (!(event->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier)))
            for (QAbstractButton* answer : buttons()) {
                const QKeySequence letter = answer->shortcut();
                if (!letter.isEmpty() && letter[0].key() == event->key() && answer->isEnabled()) {
                    answer->click();
                    return;
                }
            }
        QMessageBox::keyPressEvent(event);
    }
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event); // sizes the box to its text and buttons
        if (QWidget* owner = parentWidget(); owner && !event->spontaneous())
            PromptOwner::centre(*this, *owner->window());
    }
};
} // namespace

DialogPrompts::DialogPrompts()
{
    PromptOwner::follow();
}

int DialogPrompts::msgBox(const QString& prompt, int style, const QString& title)
{
    const FocusLoan loan;
    QWidget* const owner = PromptOwner::window();
    const ActivationReturn giveBack(owner);
    // On the heap: the owner may go while the box's loop runs, and takes the box with it.
    const QPointer<QMessageBox> guard = new OwnedMessageBox(owner);
    QMessageBox& box = *guard;
    box.setWindowTitle(title.isEmpty() ? App::exeName() : title);
    box.setText(prompt);
    switch (style & 0x70) {
    case Msg::Critical:
        box.setIcon(QMessageBox::Critical);
        break;
    case Msg::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case Msg::Exclamation:
        box.setIcon(QMessageBox::Warning);
        break;
    case Msg::Information:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        break;
    }
    struct Button {
        QMessageBox::StandardButton qt;
        int answer;
    };
    QList<Button> buttons;
    switch (style & 0x7) {
    case Msg::OKCancel:
        buttons = {{QMessageBox::Ok, Msg::OK}, {QMessageBox::Cancel, Msg::Cancel}};
        break;
    case Msg::AbortRetryIgnore:
        buttons = {
            {QMessageBox::Abort, Msg::Abort}, {QMessageBox::Retry, Msg::Retry}, {QMessageBox::Ignore, Msg::Ignore}};
        break;
    case Msg::YesNoCancel:
        buttons = {{QMessageBox::Yes, Msg::Yes}, {QMessageBox::No, Msg::No}, {QMessageBox::Cancel, Msg::Cancel}};
        break;
    case Msg::YesNo:
        buttons = {{QMessageBox::Yes, Msg::Yes}, {QMessageBox::No, Msg::No}};
        break;
    case Msg::RetryCancel:
        buttons = {{QMessageBox::Retry, Msg::Retry}, {QMessageBox::Cancel, Msg::Cancel}};
        break;
    default:
        buttons = {{QMessageBox::Ok, Msg::OK}};
        break;
    }
    for (const Button& b : buttons)
        box.addButton(b.qt);
    const int defaultIndex = (style & 0x300) >> 8;
    if (defaultIndex < buttons.size())
        box.setDefaultButton(buttons[defaultIndex].qt);
    // The box's own event loop: any event may run meanwhile, quitting the program included.
    const EventNesting::Scope nested;
    const auto chosen = QMessageBox::StandardButton(box.exec());
    delete guard.data();
    for (const Button& b : buttons)
        if (b.qt == chosen)
            return b.answer;
    return buttons.size() == 1 ? buttons[0].answer : Msg::Cancel;
}

QString DialogPrompts::inputBox(const QString& prompt, const QString& title, const QString& defaultText)
{
    const FocusLoan loan;
    QWidget* const owner = PromptOwner::window();
    const ActivationReturn giveBack(owner);
    bool ok = false;
    const EventNesting::Scope nested;
    const QString text = QInputDialog::getText(owner, title.isEmpty() ? App::exeName() : title, prompt,
                                               QLineEdit::Normal, defaultText, &ok);
    return ok ? text : QString();
}

std::optional<QString> DialogPrompts::fileDialog(const FileRequest& request)
{
    const FocusLoan loan;
    QWidget* const owner = PromptOwner::window();
    const ActivationReturn giveBack(owner);
    QString folder = request.initialFolder;
    if (!request.fileName.isEmpty())
        folder = folder.isEmpty() ? request.fileName : folder + '/' + request.fileName;
    const EventNesting::Scope nested;
    const QString path = request.save
                             ? QFileDialog::getSaveFileName(owner, request.title, folder, qtFilter(request.filter))
                             : QFileDialog::getOpenFileName(owner, request.title, folder, qtFilter(request.filter));
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

std::optional<QStringList> DialogPrompts::fileDialogMultiple(const FileRequest& request)
{
    const FocusLoan loan;
    QWidget* const owner = PromptOwner::window();
    const ActivationReturn giveBack(owner);
    const EventNesting::Scope nested;
    const QStringList paths =
        QFileDialog::getOpenFileNames(owner, request.title, request.initialFolder, qtFilter(request.filter));
    if (paths.isEmpty())
        return std::nullopt;
    return paths;
}

std::optional<PrintChoice> DialogPrompts::printDialog(const PrintRequest& request)
{
    const FocusLoan loan;
    QWidget* const owner = PromptOwner::window();
    const ActivationReturn giveBack(owner);
    QPrinter printer;
    printer.setDocName(request.title);
    if (request.pageCount > 0)
        printer.setFromTo(1, request.pageCount);
    QPrintDialog dialog(&printer, owner);
    dialog.setWindowTitle(request.title.isEmpty() ? App::exeName() : request.title);
    if (request.pageCount > 0)
        dialog.setMinMax(1, request.pageCount);
    const EventNesting::Scope nested;
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    PrintChoice choice;
    choice.printerName = printer.printerName();
    if (printer.outputFormat() == QPrinter::PdfFormat)
        choice.outputFile = printer.outputFileName();
    choice.copies = printer.copyCount();
    choice.fromPage = printer.fromPage();
    choice.toPage = printer.toPage();
    return choice;
}

std::optional<quint32> DialogPrompts::colorDialog(quint32 initialOleColor)
{
    const FocusLoan loan;
    QWidget* const owner = PromptOwner::window();
    const ActivationReturn giveBack(owner);
    const QColor initial(int(initialOleColor & 0xFF), int((initialOleColor >> 8) & 0xFF),
                         int((initialOleColor >> 16) & 0xFF));
    const EventNesting::Scope nested;
    const QColor c = QColorDialog::getColor(initial, owner);
    if (!c.isValid())
        return std::nullopt;
    return quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16);
}

void DialogPrompts::beep()
{
    QApplication::beep();
}

} // namespace platform
