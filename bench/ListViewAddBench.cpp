// Times the list view filled item by item as the monitor fills it, each icon's place read as it comes, in each of
// the four views, beside the plain work: the same items put into a plain Qt list of the same mode, laid out once and
// each item's place read (QListWidget in icon mode for the two icon views, in list mode for the list, and a
// QTreeWidget for the report view). Three rounds of each, the figure and its baseline one after the other.
//
//   bench_listview_add [items] [rounds]
#include "bench/BenchSupport.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ListView.h"

#include <QApplication>
#include <QListWidget>
#include <QTreeWidget>

#include <cstdio>

namespace {

platform::Picture square(int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::darkGreen);
    return platform::Picture::fromImage(image);
}

// A list view of the monitor's size with its picture lists.
struct Monitor {
    Monitor(int view)
    {
        large.Add(square(32));
        small.Add(square(16));
        lv.setIcons(&large);
        lv.setSmallIcons(&small);
        lv.ColumnHeaders().Add(0, "", "PC Name", 1500);
        lv.setView(view);
        lv.resize(800, 600);
        lv.show();
    }
    platform::ImageList large, small;
    platform::ListView lv;
};

QString caption(int i)
{
    return QStringLiteral("PC%1").arg(i, 3, 10, QChar('0'));
}

// The plain Qt list of a view, filled at once and laid out once, each item's place read.
double plainList(int view, int items, const QIcon& icon, long& sink)
{
    if (view == platform::ListViewStyle::Report) {
        QTreeWidget tree;
        tree.setHeaderLabels({QStringLiteral("PC Name")});
        tree.resize(800, 600);
        tree.show();
        return bench::timeOnce([&] {
            QList<QTreeWidgetItem*> rows;
            for (int i = 1; i <= items; ++i)
                rows << new QTreeWidgetItem(QStringList{caption(i)});
            tree.addTopLevelItems(rows);
            for (QTreeWidgetItem* row : rows)
                sink += tree.visualItemRect(row).top();
        });
    }
    QListWidget list;
    list.setViewMode(view == platform::ListViewStyle::List ? QListView::ListMode : QListView::IconMode);
    list.setFlow(view == platform::ListViewStyle::List ? QListView::TopToBottom : QListView::LeftToRight);
    list.setWrapping(true);
    list.resize(800, 600);
    list.show();
    return bench::timeOnce([&] {
        list.setUpdatesEnabled(false);
        for (int i = 1; i <= items; ++i)
            list.addItem(new QListWidgetItem(icon, caption(i)));
        list.setUpdatesEnabled(true);
        list.doItemsLayout();
        for (int i = 0; i < list.count(); ++i)
            sink += list.visualItemRect(list.item(i)).left();
    });
}

} // namespace

int main(int argc, char** argv)
{
    bench::prepareEnvironment();
    QApplication app(argc, argv);
    const int items = bench::numberArgument(argc, argv, 1, 1000, 1);
    const int rounds = bench::numberArgument(argc, argv, 2, bench::DefaultRounds, 1);
    std::printf("%d list-view items, each view %d rounds\n", items, rounds);
    bench::printRoundsHeader();

    const char* names[] = {"icon", "small icon", "list", "report"};
    for (int view = platform::ListViewStyle::Icon; view <= platform::ListViewStyle::Report; ++view) {
        Monitor monitor(view);
        platform::ListView& lv = monitor.lv;
        const QIcon icon(monitor.large.pixmap(1));
        long sink = 0;
        const std::vector<bench::Round> figures = bench::timeRounds(
            rounds,
            [&] {
                lv.ListItems().Clear();
                return bench::timeOnce([&] {
                    for (int i = 1; i <= items; ++i) {
                        platform::ListItem* item = lv.ListItems().Add(0, caption(i), caption(i), 1, 1);
                        sink += item->Left() + item->Top();
                    }
                });
            },
            [&] { return plainList(view, items, icon, sink); });
        bench::printRounds(QStringLiteral("filled one by one, each place read: %1").arg(QLatin1String(names[view])),
                           figures,
                           QStringLiteral("a plain Qt list of the view's mode filled, laid out once, each "
                                          "place read"));
        if (sink == 42)
            std::printf(" ");
    }
    return 0;
}
