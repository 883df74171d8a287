#pragma once

#include <QPoint>

// Places in the server's windows, in pixels of each window, where the end-to-end tests click and type: one list for
// every road that passes through a window.
namespace e2e {

// The middle of a control placed at (left, top, width, height) twips of its window.
constexpr QPoint middleOf(int left, int top, int width, int height)
{
    return {(left + width / 2) / 15, (top + height / 2) / 15};
}

// The operators and security levels window ("Password"): the two tabs of the strip (4710 down), the buttons in a row,
// the boxes of the operators frame and the name box of the levels frame (both frames at 120, 5100).
namespace operators {
constexpr QPoint UserTab = middleOf(55, 4725, 1335, 300), LevelTab = middleOf(1440, 4725, 1335, 300);
constexpr QPoint NewButton = middleOf(6000, 5160, 840, 285), EnterButton = middleOf(7800, 5160, 840, 285);
constexpr QPoint FullNameBox = middleOf(1980, 5190, 3600, 285), UserBox = middleOf(1980, 5550, 3600, 285);
constexpr QPoint PasswordBox = middleOf(1980, 5910, 3600, 285), LevelBox = middleOf(1980, 6270, 3600, 315);
constexpr QPoint LevelNameBox = middleOf(1740, 5190, 3600, 285);
} // namespace operators

// The company details ("Company Info"): the company name and second phone boxes, and Apply.
namespace company {
constexpr QPoint NameBox{340, 114}, PhoneBox2{340, 198}, ApplyButton{507, 501};
} // namespace company

// The workstation configuration ("PC Configuration"): its first list row and its buttons; in its entry dialog the
// three boxes, Save and Cancel; in the new-workstation window ("NEW PC"), Add.
namespace configuration {
constexpr QPoint FirstRow{60, 206}, AddButton{60, 480}, EditButton{156, 480}, DeleteButton{252, 480},
    ExitButton{594, 480}, AutoDetectButton{594, 130};
constexpr QPoint NickNameBox = middleOf(1740, 600, 3240, 315), ClientNameBox = middleOf(1740, 1080, 3240, 315),
                 ClientIPBox = middleOf(1740, 1560, 3240, 315);
constexpr QPoint SaveButton = middleOf(2280, 2880, 1275, 375), CancelButton{289, 204};
constexpr QPoint AddNewPC{345, 93};
} // namespace configuration

// The rate policy editor ("Policy"): New with the name box it opens, the two rate boxes and Apply.
namespace policy {
constexpr QPoint NewButton{47, 502}, NameBox{195, 422};
constexpr QPoint NonMemberBox{161, 170}, MemberBox{537, 170}, ApplyButton{515, 372};
} // namespace policy

// The catalogue ("Stock") and its product editor ("Product").
namespace catalogue {
constexpr QPoint NewButton{56, 481}, EditButton{122, 481}, AddStockButton{89, 507};
constexpr QPoint CodeBox{206, 73}, DescriptionBox{200, 99};
constexpr QPoint CostBox{176, 215}, SellBox{176, 241}, StockBox{430, 241}, EditorEnter{502, 99};
} // namespace catalogue

// The member register ("Member") and the profile card ("Profile").
namespace members {
constexpr QPoint NewButton{41, 505}, EnterButton{242, 505}, IDBox{188, 392}, NameBox{188, 416}, CardOk{38, 261};
} // namespace members

// The counter cashier ("Cashier"): the product code box and the button that takes a counter sale's payment; in a
// settlement, the bottom-right button.
namespace cashier {
constexpr QPoint CodeBox{551, 384}, SaleButton{588, 495}, SettlementButton{588, 505};
} // namespace cashier

// The report launcher ("Report"): Today's band, left of its title text; in a preview, Close at its top right.
namespace report {
constexpr QPoint TodaysBand{8, 30}, WeeklyBand{8, 166}, PreviewClose{775, 24};
} // namespace report

} // namespace e2e
