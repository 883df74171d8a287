#pragma once

namespace platform {
class Connection;
}

namespace marlbeck {

// What a data folder made by an older version lacks in its ledger, brought up to date when the server opens the folder
// at start, so that a report run before the first sale reads the same figures as after it: the table of the
// settlements' tokens, and the moment each services row was paid ([Paid At]), which the reports date the usage and
// Today's settlements by. Each change is one transaction: a start ended half-way leaves the folder as it was, reading
// as it did, and the next start makes the change whole.

// On a connection of its own: a failure (the database held by another program, a read-only file) is traced and
// changes nothing; the ledger's first use tries again. True when the ledger is up to date.
bool UpgradeLedger();

// On an open connection (the ledger object's own); raises the engine's failure.
void UpgradeLedger(platform::Connection& cn);

} // namespace marlbeck
