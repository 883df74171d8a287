// Keys typed ahead in the workstation configuration: the Marlbeck executable on a virtual display of its own, bare
// and under openbox, worked as a fast operator works it. Each row is the key that opens a window (Add, Edit, Delete,
// the rename in place, Exit System), the question each asks first answered when it shows, and the text for the
// window typed at once with the answer. A question takes no key typed before it stood; the entry dialog takes the
// keys typed after the answer, and what the table stores is what was typed.
#include "tests/support/e2e/MainToolbar.h"
#include "tests/support/e2e/RoadTable.h"
#include "tests/support/e2e/ServerWindows.h"

#include <QTest>

namespace {

using e2e::Wait;

class ConfigurationTypeAhead : public e2e::RoadsOnDisplays<ConfigurationTypeAhead> {
public:
    // PC1 and PC2 (machines WS1 and WS2); the configuration window from the Setting menu, holding the keyboard in its
    // list on PC1's row.
    void start()
    {
        server.addWorkstation(1, QStringLiteral("WS1"), QStringLiteral("10.0.0.1"));
        server.addWorkstation(2, QStringLiteral("WS2"), QStringLiteral("10.0.0.2"));
        ASSERT_NO_FATAL_FAILURE(startServer());
        ASSERT_NO_FATAL_FAILURE(logIn());
        ASSERT_TRUE((config = e2e::openFromTheMainWindow(x, 7, QStringLiteral("PC Configuration"), 1)))
            << "no configuration window from the Setting menu";
        ASSERT_TRUE(x.clickToFocus(config->id, e2e::configuration::FirstRow)) << "the list takes no keys";
    }

    void expectCaptions(const QString& expected)
    {
        expectStored(QStringLiteral("SELECT Caption, MachineName FROM [SETTING Workstation] ORDER BY ID"), expected);
    }
    static inline const QString Question = QStringLiteral("Configuration");
    std::optional<Window> config;
};

const e2e::Road<ConfigurationTypeAhead> ConfigurationRoads[] = {
    // Alt+A asks first; Yes, then the nickname, Tab, the client name and Alt+S, typed at once.
    {"AddAfterTheQuestion",
     [](ConfigurationTypeAhead& t) {
         ASSERT_NO_FATAL_FAILURE(t.start());
         t.typeAhead(QStringLiteral("{alt+a}"));
         ASSERT_NO_FATAL_FAILURE(
             t.answerTyped(ConfigurationTypeAhead::Question, QStringLiteral("{Return}PC05{Tab}WS05{alt+s}")));
         t.expectCaptions(QStringLiteral("PC1|WS1\nPC2|WS2\nPC05|WS05"));
     }},
    // Keys typed before the question stood answer nothing: it waits for its answer, and the dialog after it opens
    // with nothing typed in.
    {"TheQuestionTakesNoKeyTypedBeforeIt",
     [](ConfigurationTypeAhead& t) {
         ASSERT_NO_FATAL_FAILURE(t.start());
         t.typeAhead(QStringLiteral("{alt+a}PC05{Tab}{Return}"));
         ASSERT_NO_FATAL_FAILURE(
             t.answerTyped(ConfigurationTypeAhead::Question, QStringLiteral("{Return}PC06{Tab}WS06{alt+s}")));
         t.expectCaptions(QStringLiteral("PC1|WS1\nPC2|WS2\nPC06|WS06"));
     }},
    // Alt+E on PC1 asks first; Yes, and the new nickname, which replaces the one shown, and Alt+S.
    {"EditAfterTheQuestion",
     [](ConfigurationTypeAhead& t) {
         ASSERT_NO_FATAL_FAILURE(t.start());
         t.typeAhead(QStringLiteral("{alt+e}"));
         ASSERT_NO_FATAL_FAILURE(
             t.answerTyped(ConfigurationTypeAhead::Question, QStringLiteral("{Return}Bar 1{alt+s}")));
         t.expectCaptions(QStringLiteral("Bar 1|WS1\nPC2|WS2"));
     }},
    // Delete asks twice: Yes to the restart, then Yes to the removal.
    {"DeleteAfterBothQuestions",
     [](ConfigurationTypeAhead& t) {
         ASSERT_NO_FATAL_FAILURE(t.start());
         t.typeAhead(QStringLiteral("{Delete}"));
         ASSERT_NO_FATAL_FAILURE(t.answerTyped(ConfigurationTypeAhead::Question, QStringLiteral("{Return}")));
         ASSERT_NO_FATAL_FAILURE(t.answerTyped(QStringLiteral("Delete"), QStringLiteral("{Return}")));
         t.expectCaptions(QStringLiteral("PC2|WS2"));
     }},
    // F2 renames PC1 in place: the new caption and Enter, Yes to the question; then Exit System by its access key,
    // which Edit shares (the first press goes to Edit, the second to Exit System, Enter presses it), and Yes to the
    // question to quit: the program ends.
    {"RenameThenExitSystem",
     [](ConfigurationTypeAhead& t) {
         ASSERT_NO_FATAL_FAILURE(t.start());
         t.typeAhead(QStringLiteral("{F2}Bar 1{Return}"));
         ASSERT_NO_FATAL_FAILURE(t.answerTyped(ConfigurationTypeAhead::Question, QStringLiteral("{Return}")));
         t.expectCaptions(QStringLiteral("Bar 1|WS1\nPC2|WS2"));
         t.typeAhead(QStringLiteral("{alt+e}{alt+e}{Return}"));
         ASSERT_NO_FATAL_FAILURE(t.answerTyped(QStringLiteral("Exit"), QStringLiteral("{Return}")));
         t.expectThat([&] { return t.server.state() == QProcess::NotRunning; }, "the program runs on");
     }},
};

TEST_P(ConfigurationTypeAhead, EveryKeyLandsInTheBoxTheOperatorSees)
{
    walk();
}

INSTANTIATE_ROADS(ConfigurationTypeAhead, ConfigurationRoads);

} // namespace
