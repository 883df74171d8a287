#pragma once

#include "tests/support/e2e/ServerTest.h"

#include <QImage>
#include <QRegularExpression>
#include <QTest>

#include <memory>
#include <ostream>
#include <string>
#include <tuple>

namespace e2e {

// One row of a table of roads: its name (letters and digits, a test's name) and its steps, walked on the fixture.
template <typename Fixture> struct Road {
    const char* name;
    void (*walk)(Fixture&);

    friend void PrintTo(const Road& road, std::ostream* out) { *out << road.name; }
};

// A table of roads, each walked in a test of its own on a server of its own, once on the bare display and once under
// openbox. A fixture derives from it (RoadsOnDisplays<ItsOwnClass>), adds the steps its area needs and instantiates
// the table with INSTANTIATE_ROADS; each row is a plain function of the fixture, so the kit's steps are public.
//
// The steps for keys typed ahead, as a fast operator types them: the key or click that opens a window, and the text
// for it at once, with no wait for the window and no key pressed twice. What the road stored is then checked, so a
// key lost, or taken by a window the operator does not see, shows as what was not stored.
template <typename Fixture>
class RoadsOnDisplays : public ServerTest, public ::testing::WithParamInterface<std::tuple<Road<Fixture>, bool>> {
public:
    using Param = std::tuple<Road<Fixture>, bool>;

    static std::string roadName(const ::testing::TestParamInfo<Param>& info)
    {
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "_Openbox" : "_Bare");
    }

    using ServerTest::answer;
    using ServerTest::logIn;
    using ServerTest::monitor;
    using ServerTest::opened;
    using ServerTest::panel;
    using ServerTest::picture;
    using ServerTest::query;
    using ServerTest::rows;
    using ServerTest::saveScreenshot;
    using ServerTest::server;
    using ServerTest::startServer;
    using ServerTest::waitForQuery;
    using ServerTest::x;

    bool underWindowManager() const { return std::get<1>(this->GetParam()); }

    // Keys typed at once, whatever window holds the keyboard: XSession::typeAhead.
    void typeAhead(const QString& keys) { x.typeAhead(keys); }
    // Once the question of that title stands before the operator, and he has read it, its answer and whatever follows
    // it typed at once: a question takes no key typed before it stood, nor one typed on at the pace of the keys before
    // it, so its answer is typed when it shows, after a pause.
    void answerTyped(const QString& title, const QString& keys)
    {
        QString why;
        ASSERT_TRUE(x.waitForFront(title, &why))
            << "no question \"" << title.toStdString() << "\" before the operator: " << why.toStdString() << "; "
            << x.describe().toStdString();
        // The question over what was typed before it.
        QString name = title;
        name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QString());
        saveScreenshot(x.capture(), QStringLiteral("e2e-typeahead-%1-%2.png").arg(row(), name));
        x.readingPause();
        x.typeAhead(keys);
    }
    // The same, the question answered by a click on the first of its two buttons (OK or Yes), the keys typed at once
    // after the click.
    void answerClicked(const QString& title, const QString& keys)
    {
        QString why;
        const std::optional<XSession::Window> box = x.waitForFront(title, &why);
        ASSERT_TRUE(box) << "no question \"" << title.toStdString() << "\" before the operator: " << why.toStdString()
                         << "; " << x.describe().toStdString();
        // The box's buttons stand at its bottom right, each 80 pixels wide and 6 apart, 11 from its edges.
        const unsigned long client = x.clientOf(box->id, title);
        const QSize size = x.clientSize(box->id);
        x.readingPause();
        x.hardwareClick(client, QPoint(size.width() - 11 - 80 - 6 - 40, size.height() - 11 - 12));
        x.typeAhead(keys);
    }
    // What a query gives once it gives that: what the road stored.
    void expectStored(const QString& sql, const QString& expected)
    {
        EXPECT_TRUE(waitForQuery(sql, expected))
            << sql.toStdString() << " gives \"" << query(sql).toStdString() << "\", not \"" << expected.toStdString()
            << "\"; " << x.describe().toStdString();
    }
    // A condition that the road must bring about, with what the display shows when it does not.
    void expectThat(const std::function<bool()>& done, const char* what)
    {
        EXPECT_TRUE(QTest::qWaitFor(done, Wait)) << what << "; " << x.describe().toStdString();
    }

protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        if (underWindowManager())
            startWindowManager(wm);
    }
    void TearDown() override
    {
        // What the display showed when the road failed, to see where the keys went.
        if (this->HasFailure())
            saveScreenshot(x.capture(), QStringLiteral("e2e-failed-%1.png").arg(road()));
        ServerTest::TearDown();
    }
    // Walks the row; the screen it leaves, with what was typed, goes to the screenshots' folder.
    void walk()
    {
        std::get<0>(this->GetParam()).walk(static_cast<Fixture&>(*this));
        if (this->HasFatalFailure() || server.state() != QProcess::Running)
            return;
        QImage shown;
        (void)x.captureSettled(shown);
        saveScreenshot(shown, QStringLiteral("e2e-typeahead-%1.png").arg(row()));
    }
    // The row's name, and with its desktop's.
    QString row() const { return QString::fromLatin1(std::get<0>(this->GetParam()).name); }
    QString road() const
    {
        return QString::fromStdString(roadName(::testing::TestParamInfo<Param>(this->GetParam(), 0)));
    }

    std::unique_ptr<WindowManager> wm;
};

} // namespace e2e

// The table's rows, an array of e2e::Road<Fixture>, each walked bare and under openbox by the fixture's test.
#define INSTANTIATE_ROADS(Fixture, rows)                                                                               \
    INSTANTIATE_TEST_SUITE_P(Roads, Fixture, ::testing::Combine(::testing::ValuesIn(rows), ::testing::Bool()),         \
                             Fixture::roadName)
