/*
 * Serves steps one at a time: text arriving on standard input is kept as the next statement, and a
 * click on a button reads the database and puts the result in a separate rows window. The
 * statement must therefore arrive before its click, and it stays in force until another replaces
 * it. Reading, filling and showing all run in the click's handler on the one GUI thread, so the
 * time from click to picture covers the whole work.
 */
#include "bench/PlainQt.h"

#include "server/foundation/PasswordHash.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTableView>
#include <QVBoxLayout>

#include <sqlite3.h>
#include <unistd.h>

#include <memory>
#include <vector>

namespace plainqt {

namespace {

// Rows as the engine gave them, each value's text kept.
struct Rows {
    // Set from the statement even when it gives no rows, so an empty result still has its columns;
    // 0 means that the open or the prepare failed.
    int columns = 0;
    std::vector<std::vector<QByteArray>> values;
};

// Opens and closes its own connection on each call, so the opening is part of each step's time. A
// failure is not reported: the caller gets empty Rows.
Rows readRows(const QString& file, const QByteArray& sql)
{
    Rows rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr) == SQLITE_OK) {
            const int columns = rows.columns = sqlite3_column_count(st);
            while (sqlite3_step(st) == SQLITE_ROW) {
                std::vector<QByteArray>& row = rows.values.emplace_back();
                row.reserve(size_t(columns));
                // The bytes are copied because SQLite's pointer holds only until the next step.
                // Numbers come out as their text, and NULL as an empty value.
                for (int c = 0; c < columns; ++c)
                    row.emplace_back(reinterpret_cast<const char*>(sqlite3_column_blob(st, c)),
                                     sqlite3_column_bytes(st, c));
            }
        }
        // Must come before the close, which refuses while a statement is open; after a failed
        // prepare the pointer is null and this does nothing.
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return rows;
}

// A plain model over the rows: each value's text as stored.
class RowsModel : public QAbstractTableModel {
public:
    // The reset makes the view drop its old indexes, row count and selection, so the rows may
    // change in number and columns.
    void setRows(Rows rows)
    {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    }
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : int(m_rows.values.size()); }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : m_rows.columns; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        return QString::fromUtf8(m_rows.values[size_t(index.row())][size_t(index.column())]);
    }

private:
    Rows m_rows;
};

// The window that shows the rows (or the icons of a log-in).
class RowsWindow : public QWidget {
public:
    RowsWindow()
    {
        setWindowTitle(QStringLiteral("Plain rows"));
        setGeometry(Left, 200, 653, 500);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        m_view = new QTableView(this);
        m_view->setModel(&m_model);
        m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
        // Rows of one height, as a grid of records has: the view lays out a hundred thousand rows at once.
        m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 4);
        m_view->verticalHeader()->hide();
        // OutsideBench.cpp takes a new table as filled by counting pixels of exactly this colour,
        // so the two values must stay equal.
        QPalette p = m_view->palette();
        p.setColor(QPalette::Highlight, QColor(10, 36, 106));
        p.setColor(QPalette::Inactive, QPalette::Highlight, QColor(10, 36, 106));
        m_view->setPalette(p);
        layout->addWidget(m_view);
    }
    // Fills the table without making the window visible; it hides QWidget::show, which callers
    // must name in full. With no rows, nothing gets selected.
    void show(Rows rows)
    {
        m_model.setRows(std::move(rows));
        m_view->selectRow(0);
    }
    void showIcons(int items)
    {
        auto* list = new QListWidget(this);
        list->setViewMode(QListView::IconMode);
        QPixmap picture(32, 32);
        picture.fill(Qt::darkGreen);
        const QIcon icon(picture);
        // Numbers are padded to three digits: 7 gives PC007.
        for (int n = 1; n <= items; ++n)
            list->addItem(new QListWidgetItem(icon, QStringLiteral("PC%1").arg(n, 3, 10, QChar('0'))));
        layout()->addWidget(list);
        m_view->hide();
    }

private:
    RowsModel m_model;
    QTableView* m_view;
};

class PlainProgram : public QWidget {
public:
    explicit PlainProgram(QString data) : m_data(std::move(data)), m_input(STDIN_FILENO, QSocketNotifier::Read)
    {
        setWindowTitle(QStringLiteral("Plain Qt"));
        setGeometry(Left, 0, 3 * ButtonWidth, 2 * ButtonY);
        const struct {
            Button button;
            const char* caption;
            void (PlainProgram::*step)();
        } buttons[] = {{Button::Open, "Open", &PlainProgram::open},
                       {Button::Refresh, "Refresh", &PlainProgram::refresh},
                       {Button::LogIn, "Log in", &PlainProgram::logIn}};
        for (const auto& b : buttons) {
            auto* button = new QPushButton(QString::fromLatin1(b.caption), this);
            // buttonX gives the centre: for Refresh 1 * 100 + 50 = 150, so the left edge is 100
            // and a click at (150, 20) lands in the middle.
            button->setGeometry(buttonX(b.button) - ButtonWidth / 2, 0, ButtonWidth, 2 * ButtonY);
            connect(button, &QPushButton::clicked, this, b.step);
        }
        connect(&m_input, &QSocketNotifier::activated, this, [this] {
            char line[4096];
            // Whatever one read returns is taken as one message, so the sender must leave time
            // between lines.
            const ssize_t n = ::read(STDIN_FILENO, line, sizeof line);
            // Zero is the end of input: the program ends when the bench closes its write channel.
            if (n <= 0) {
                qApp->quit();
                return;
            }
            // A statement for the next click, or "close": the rows window goes.
            const QByteArray text = QByteArray(line, int(n)).trimmed();
            if (text == "close")
                m_rows.reset();
            else
                m_sql = text;
        });
    }

private:
    QString database() const { return m_data + "/Corda.mdb"; }

    void open()
    {
        // Replacing the pointer destroys any earlier rows window. The new one is filled before it
        // is shown, so its first picture already has the rows.
        m_rows = std::make_unique<RowsWindow>();
        m_rows->show(readRows(database(), m_sql));
        m_rows->QWidget::show();
    }
    void refresh()
    {
        // Without a window, before the first Open or after "close", the click does nothing.
        if (m_rows)
            m_rows->show(readRows(database(), m_sql));
    }
    // Uses its own statements, not the one from standard input.
    void logIn()
    {
        const Rows password = readRows(database(), "SELECT Password FROM [SETTING Password] WHERE UserName = 'admin'");
        const bool known =
            !password.values.empty() &&
            marlbeck::PasswordMatches(QString::fromUtf8(password.values[0][0]), false, QStringLiteral("admin"));
        const Rows table = readRows(database(), "SELECT * FROM [SETTING Workstation] ORDER BY rowid");
        QFile log(m_data + "/Recovery.log");
        // An empty log still splits into one empty line, so the list is empty only when the file
        // could not be opened.
        const QList<QByteArray> lines = log.open(QIODevice::ReadOnly) ? log.readAll().split('\n') : QList<QByteArray>();
        m_rows = std::make_unique<RowsWindow>();
        // The icon count depends on the password and the log as well as the table: if either check
        // fails, the list has no icons.
        m_rows->showIcons(known && !lines.isEmpty() ? int(table.values.size()) : 0);
        m_rows->QWidget::show();
    }

    QString m_data;
    QSocketNotifier m_input;
    QByteArray m_sql;
    // The window has no parent, so this pointer alone owns it.
    std::unique_ptr<RowsWindow> m_rows;
};

} // namespace

} // namespace plainqt

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // QApplication has already removed Qt's own options from argc, leaving the program name and
    // the data folder.
    if (argc != 2)
        return 2;
    plainqt::PlainProgram program(QString::fromLocal8Bit(argv[1]));
    program.show();
    return app.exec();
}
