// Times the list view filled item by item as the monitor fills it, each icon's place read as it comes, beside the
// same items added at once and laid out once, and beside a plain Qt list in icon mode, in each of the four views.
//
//   bench_listview_add [items] [runs]
#include "bench/BenchSupport.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ListView.h"

#include <QApplication>
#include <QListWidget>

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

} // namespace

int main(int argc, char** argv)
{
    bench::prepareEnvironment();
    QApplication app(argc, argv);
    const int items = bench::numberArgument(argc, argv, 1, 1000, 1);
    const int runs = bench::numberArgument(argc, argv, 2, 5, 1);
    std::printf("%d list-view items, median of %d runs (ms)\n", items, runs);
    const std::vector<int> widths{-12, 24, 24, 30};
    bench::printRow(widths,
                    {"view", "one by one, place read", "at once, laid out once", "raw: Qt icon list, each read"});

    const char* names[] = {"icon", "small icon", "list", "report"};
    for (int view = platform::ListViewStyle::Icon; view <= platform::ListViewStyle::Report; ++view) {
        Monitor monitor(view);
        platform::ListView& lv = monitor.lv;
        long sink = 0;
        const double oneByOne = bench::medianMs(
            runs,
            [&] {
                for (int i = 1; i <= items; ++i) {
                    platform::ListItem* item = lv.ListItems().Add(0, caption(i), caption(i), 1, 1);
                    sink += item->Left() + item->Top();
                }
            },
            [&] { lv.ListItems().Clear(); });
        const double atOnce = bench::medianMs(
            runs,
            [&] {
                for (int i = 1; i <= items; ++i)
                    lv.ListItems().Add(0, caption(i), caption(i), 1, 1);
                for (const auto& item : lv.ListItems())
                    sink += item->Left() + item->Top();
            },
            [&] { lv.ListItems().Clear(); });
        QListWidget raw;
        raw.setViewMode(QListView::IconMode);
        raw.resize(800, 600);
        raw.show();
        const QIcon icon(monitor.large.pixmap(1));
        const double rawMs = bench::medianMs(
            runs,
            [&] {
                for (int i = 1; i <= items; ++i) {
                    auto* item = new QListWidgetItem(icon, caption(i), &raw);
                    sink += raw.visualItemRect(item).left();
                }
            },
            [&] { raw.clear(); });
        bench::printRow(widths, {names[view], QString::number(oneByOne, 'f', 1), QString::number(atOnce, 'f', 1),
                                 QString::number(rawMs, 'f', 1)});
        if (sink == 42)
            std::printf(" ");
    }
    return 0;
}
