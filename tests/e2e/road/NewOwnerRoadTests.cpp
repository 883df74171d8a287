// A new café set up by its owner as the README starts the server, through the windows alone: an operator, the
// company's details, a rate policy, a product and a member; three workstations added and the program started again
// as the configuration asks; the client on this machine detected when it connects; a walk-in's session on it, paid;
// a counter sale; and Today's report saved as a PDF. Pictures of every window go to <build>/screenshots/e2e-owner-*.
#include "tests/e2e/road/NewOwnerRoad.h"

#include <QFile>

namespace road {

namespace {

TEST_F(NewOwnerRoad, FromMakeDataToTodaysReportAsAPdf)
{
    ASSERT_NO_FATAL_FAILURE(makeData());
    ASSERT_NO_FATAL_FAILURE(startAndLogIn());
    ASSERT_NO_FATAL_FAILURE(addOperator());
    ASSERT_NO_FATAL_FAILURE(enterCompanyDetails());
    ASSERT_NO_FATAL_FAILURE(addPolicy());
    ASSERT_NO_FATAL_FAILURE(addProduct());
    ASSERT_NO_FATAL_FAILURE(registerMember());
    ASSERT_NO_FATAL_FAILURE(addThreeWorkstations());
    ASSERT_NO_FATAL_FAILURE(detectTheClient());
    ASSERT_NO_FATAL_FAILURE(walkInSessionPaid());
    ASSERT_NO_FATAL_FAILURE(counterSale());
    ASSERT_NO_FATAL_FAILURE(todaysReportAsPdf());
    EXPECT_FALSE(QFile::exists(server.dataPath() + "/Error.log"));
    EXPECT_EQ(server.state(), QProcess::Running);
    EXPECT_EQ(client.state(), QProcess::Running);
}

} // namespace

} // namespace road
