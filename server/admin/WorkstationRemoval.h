#pragma once

#include <QString>

namespace marlbeck {

// Removing a configured workstation while the server runs. The recovery file, the workstation table and the
// in-memory records are changed in one step and agree afterwards: the workstations after the removed one take its
// place and the next numbers, each with its own session and bill, both before and after the restart the
// configuration asks for. A workstation in use (a session running on it, goods billed to it) is not removed: its
// unpaid session and bill would go with it. The configuration window removes the monitor's icon and the list row in
// the same step.
//
// The file is changed first, in one replacement that also marks the removal; when the table then refuses the
// deletion the file is put back as it was, and the mark goes once the row is gone. A stop of the server between
// them leaves the mark, which keeps the removed workstation's own keys, and the next start finishes the removal (or
// undoes the move, the removed workstation's keys put back, when the table refuses) before it builds the records.
// Either way a failure changes nothing.
enum class RemovalResult { Removed, NoSuchPC, FileRefused, TableRefused, InUse };
RemovalResult RemoveConfiguredWorkstation(qint16 PCNumber);

// What a removal of the workstation would be refused for before anything is written (NoSuchPC, InUse), or Removed when
// it may go ahead: the configuration refuses it before it asks the operator anything.
RemovalResult CheckRemoval(qint16 PCNumber);

// What the operator is told when a removal failed; empty for Removed.
QString RemovalFailureText(RemovalResult result);

} // namespace marlbeck
