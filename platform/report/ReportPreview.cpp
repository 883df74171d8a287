#include "platform/report/ReportPreview.h"

#include "platform/report/ReportPageView.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/EventNesting.h"
#include "platform/runtime/Prompts.h"
#include "platform/ui/Keys.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace platform {

ReportPreview::ReportPreview(ReportResult result)
    : m_result(std::move(result)), m_pages(std::make_unique<ReportPages>(m_result))
{
    setObjectName(QStringLiteral("frmReportPreview"));
    setCaption(m_result.title);
    setDeleteOnUnload(true);

    txtReport = new ReportPageView(*m_pages, this);
    txtReport->setObjectName(QStringLiteral("txtReport"));
    cmdPrint = new QPushButton(QStringLiteral("&Print..."), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdSavePdf = new QPushButton(QStringLiteral("Save as P&DF..."), this);
    cmdSavePdf->setObjectName(QStringLiteral("cmdSavePdf"));
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdSavePdf, &QPushButton::clicked, this, [this] { cmdSavePdf_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { Unload(); });
    setKeyPreview(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdPrint);
    buttons->addWidget(cmdSavePdf);
    buttons->addStretch();
    buttons->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(txtReport);
    // Its page's size where the screen has room, smaller where it has not.
    QSize size(820, 640);
    if (const QScreen* shown = screen())
        size = size.boundedTo(shown->availableGeometry().size());
    resize(size);
}

void ReportPreview::Form_KeyDown(int& keyCode, int shift)
{
    if (keyCode != Key::Escape || shift != 0)
        return;
    keyCode = 0;
    Unload();
}

ReportPreview::~ReportPreview()
{
    // The view shows the pages; it goes first.
    delete txtReport;
}

void ReportPreview::cmdPrint_Click()
{
    const auto choice = Prompts::current().printDialog(PrintRequest{m_result.title, m_pages->pageCount()});
    if (!choice)
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(m_result.title);
    if (!choice->outputFile.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(choice->outputFile);
    } else if (!choice->printerName.isEmpty()) {
        printer.setPrinterName(choice->printerName);
    }
    printer.setCopyCount(std::max(1, choice->copies));
    if (choice->fromPage > 0 || choice->toPage > 0) {
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(std::max(1, choice->fromPage), std::max(choice->fromPage, choice->toPage));
    }
    if (!printer.isValid()) {
        MsgBox(QStringLiteral("The printer is not available."), Msg::Exclamation, m_result.title);
        return;
    }
    try {
        withProgress(QStringLiteral("Printing the report..."),
                     [&](const ReportPages::Progress& progress) { return m_pages->print(printer, progress); });
    } catch (const Error& e) {
        MsgBox(e.description(), Msg::Exclamation, m_result.title);
    }
}

void ReportPreview::cmdSavePdf_Click()
{
    FileRequest request;
    request.title = QStringLiteral("Save as PDF");
    request.filter = QStringLiteral("PDF Files (*.pdf)|*.pdf");
    request.fileName = m_result.title + QStringLiteral(".pdf");
    request.save = true;
    std::optional<QString> path = Prompts::current().fileDialog(request);
    if (!path || path->isEmpty())
        return;
    // A name without an extension takes the suffix of the file type. The chooser asked before replacing the file
    // of the name typed, not that of the name saved: a file of that name is replaced only once the operator says so.
    if (QFileInfo(*path).suffix().isEmpty()) {
        *path += QStringLiteral(".pdf");
        if (QFileInfo::exists(*path) &&
            MsgBox(QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(QFileInfo(*path).fileName()),
                   Msg::YesNo | Msg::Exclamation | Msg::DefaultButton2, request.title) != Msg::Yes)
            return;
    }
    try {
        withProgress(QStringLiteral("Saving the report as PDF..."),
                     [&](const ReportPages::Progress& progress) { return m_pages->savePdf(*path, progress); });
    } catch (const Error& e) {
        MsgBox(e.description(), Msg::Exclamation, m_result.title);
    }
}

bool ReportPreview::withProgress(const QString& label, const std::function<bool(const ReportPages::Progress&)>& job)
{
    // The wait shows from its start: the hourglass, and the progress bar with its Cancel before the first page is
    // drawn. Events run after each page, so that both reach the screen and a click on Cancel is taken; the rest of
    // the program waits meanwhile.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const struct RestorePointer {
        ~RestorePointer() { QGuiApplication::restoreOverrideCursor(); }
    } restorePointer;
    QProgressDialog progress(label, QStringLiteral("Cancel"), 0, m_pages->pageCount(), this);
    progress.setWindowTitle(m_result.title);
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setMinimumDuration(0);
    progress.setValue(0);
    progress.show();
    const EventNesting::Scope nested;
    QCoreApplication::processEvents();
    // Done or stopped, the preview takes the keys again (Escape closes it).
    const struct GiveBack {
        QProgressDialog& progress;
        ReportPreview& preview;
        ~GiveBack()
        {
            progress.hide();
            preview.activateWindow();
        }
    } giveBack{progress, *this};
    return job([&](int done, int total) {
        progress.setMaximum(total);
        progress.setValue(done);
        QCoreApplication::processEvents();
        return !progress.wasCanceled();
    });
}

} // namespace platform
