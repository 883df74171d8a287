#pragma once

// The baseline of a window timed from outside: the same work done by a plain Qt program on the same display, timed
// the same way. Its window "Plain Qt" has a button for each kind of step; a click on one does that step's plain
// work with the statement last given on its standard input (a line each; "close" closes "Plain rows") and shows the
// rows in a plain table view in a window "Plain rows", its first row selected in the grids' selection colour:
//   - Open: the rows read by a plain sqlite3_step loop into memory, a new window made and shown with them;
//   - Refresh: the rows read again the same way and shown in the window already there;
//   - Log in: the operator's password checked, the workstation table read, Recovery.log read once and cut into
//     lines, and a new window shown with as many items in a plain Qt icon list as the table has rows.
//
//   bench_plain_qt <data folder>
namespace plainqt {

// Where the buttons are, in pixels of "Plain Qt".
enum class Button { Open, Refresh, LogIn };
constexpr int ButtonWidth = 100, ButtonY = 20;
constexpr int buttonX(Button b)
{
    return int(b) * ButtonWidth + ButtonWidth / 2;
}
// Where the windows stand on the screen: right of the server's windows.
constexpr int Left = 1400;

} // namespace plainqt
