/*
 * Lists the controls of the keyboard module's code tab: a tree of codes with add and delete
 * buttons, and a rows page control with one page per code mode. Every mode page gets the same
 * basics (title, code box and its preview, two relay choices, write button), and modes 1 to 4 add
 * their own weekday, date, hour, access and SMS controls. Most control and page names come from
 * the codepagecontrols helpers rather than being spelled out here.
 */
#include "app/codepagecontrols.h"
#include "app/layout.h"

#include <algorithm>

namespace oxa {

namespace {

// What every mode page holds: title, code box with its "C", the two relays and the write button.
void addModeBasics(std::vector<Item> &items, int mode, const char *titleLabel, const char *title,
                   const char *codeLabel) {
    // Everything is placed on the page that codePageName gives, so this must run after the loop
    // that creates the pages.
    const QString page = codePageName(mode);
    items.insert(items.end(), {
                                  {Kind::Label, titleLabel, page, {6, 4, 270, 18}, title},
                                  {Kind::Label, codeLabel, page, {6, 30, 40, 20}, "Code", codeEditName(mode)},
                                  {Kind::Edit, codeEditName(mode), page, {48, 28, 64, 23}},
                                  // Wide enough for the preview of a whole code, "(C12345678C)".
                                  {Kind::Label, codeLabelName(mode), page, {115, 30, 90, 20}, "C"},
                                  {Kind::Radio, relayButtonName(mode, 1), page, {206, 22, 76, 20}, "Relay 1"},
                                  {Kind::Radio, relayButtonName(mode, 2), page, {206, 42, 76, 20}, "Relay 2"},
                              });
}

void addWriteButton(std::vector<Item> &items, int mode) {
    items.push_back(
        {Kind::Button, writeCodeButtonName(mode), codePageName(mode), {178, 170, 98, 28}, "Write Code"});
}

// A group of one month box and one day box under their labels.
void addDateGroup(std::vector<Item> &items, const QString &group, const QString &page, int x,
                  const char *title, const char *monthLabel, const char *month, const char *dayLabel,
                  const char *day) {
    // The group sits below the basics at y 62. At 128 wide, two groups at x 6 and 142 fill a page
    // up to x 270. Each box starts at "01" with the month or day list.
    items.insert(items.end(), {
                                  {Kind::GroupBox, group, page, {x, 62, 128, 70}, title},
                                  {Kind::Label, monthLabel, group, {8, 18, 54, 18}, "month", month},
                                  {Kind::Combo, month, group, {8, 38, 54, 24}, "01", "month"},
                                  {Kind::Label, dayLabel, group, {68, 18, 54, 18}, "day", day},
                                  {Kind::Combo, day, group, {68, 38, 54, 24}, "01", "day"},
                              });
}

void addHourGroup(std::vector<Item> &items, const QString &group, int x, const char *title, const char *label,
                  const char *combo) {
    // The hour groups always go on M4, the only page here that uses them.
    items.insert(items.end(), {
                                  {Kind::GroupBox, group, "M4", {x, 62, 88, 70}, title},
                                  {Kind::Label, label, group, {8, 18, 72, 18}, "hours", combo},
                                  {Kind::Combo, combo, group, {8, 38, 60, 24}, "01", "hour"},
                              });
}

// The label stops at the page's right edge (on M4 it would run 6 pixels past it).
void addAccess(std::vector<Item> &items, const QString &page, const char *combo, const char *label, int x,
               int y) {
    constexpr int PageWidth = 286; // inside the frame of ModeCode
    // The label is 100 wide unless the page ends sooner: at x 6 or 142 it keeps 100, but at x 192
    // it gets 286 − 192 = 94. The combo sits 20 pixels below the label's top and is listed first.
    items.insert(
        items.end(),
        {
            {Kind::Combo, combo, page, {x, y + 20, 60, 24}, "**", "access"},
            {Kind::Label, label, page, {x, y, std::min(100, PageWidth - x), 18}, "Access Number", combo},
        });
}

void addSms(std::vector<Item> &items, int mode) {
    items.push_back(
        {Kind::Check, smsBoxName(mode), codePageName(mode), {6, 142, 270, 20}, "Send SMS to ADMIN1"});
}

} // namespace

void addCodePages(std::vector<Item> &items) {
    items.insert(items.end(), {
                                  {Kind::Tree, "TreeCode", "KeyBoardCode", {4, 4, 168, 198}},
                                  {Kind::Button, "DelCode", "KeyBoardCode", {4, 206, 82, 28}, "Del Code"},
                                  {Kind::Button, "AddCode", "KeyBoardCode", {90, 206, 82, 28}, "Add Code"},
                                  {Kind::RowsPageControl, "ModeCode", "KeyBoardCode", {176, 0, 290, 238}},
                              });
    // One page per mode, captioned with its own name. The pages filled below use the literal names
    // M1 to M4, which must match codePageName for modes 1 to 4.
    for (int mode = 0; mode < codeModeCount; ++mode)
        items.push_back({Kind::Page, codePageName(mode), "ModeCode", {}, codePageName(mode)});

    addModeBasics(items, 0, "Label37", "Normal", "Label44");
    addWriteButton(items, 0);

    addModeBasics(items, 1, "Label38", "Weekly", "Label42");
    items.push_back({Kind::Label, "week", "M1", {6, 58, 270, 16}, "Mo  Tu    We  Th     Fr    Sa    Su"});
    const QList<QString> days = dayBoxNames();
    // The day boxes are 28 pixels apart from x 8, under the spaced day names of the week label;
    // day 3 sits at 8 + 3·28 = 92.
    for (int day = 0; day < days.size(); ++day)
        items.push_back({Kind::Check, days.at(day), "M1", {8 + day * 28, 76, 18, 18}});
    // On M1 the access column starts at y 98, below the day boxes, which end at 94. Its combo ends
    // at 142, where the SMS box begins.
    addAccess(items, "M1", codeListName(CodeList::M1Acces), "Label43", 6, 98);
    addSms(items, 1);
    addWriteButton(items, 1);

    addModeBasics(items, 2, "Label39", "From date to date", "Label45");
    addDateGroup(items, "GroupBox8", "M2", 6, "from Date", "Label46", codeListName(CodeList::FromM2),
                 "Label48", codeListName(CodeList::FromD2));
    addDateGroup(items, "GroupBox9", "M2", 142, "to Date", "Label50", codeListName(CodeList::ToM2), "Label51",
                 codeListName(CodeList::ToD2));
    addSms(items, 2);
    addWriteButton(items, 2);

    addModeBasics(items, 3, "Label40", "From date and month", "Label47");
    addDateGroup(items, "GroupBox10", "M3", 6, "from Date", "Label52", codeListName(CodeList::FromM3),
                 "Label53", codeListName(CodeList::FromD3));
    addAccess(items, "M3", codeListName(CodeList::M3Acces), "Label54", 142, 70);
    addSms(items, 3);
    addWriteButton(items, 3);

    addModeBasics(items, 4, "Label41", "From hour to hour", "Label49");
    addHourGroup(items, "GroupBox11", 6, "from Hours", "Label55", codeListName(CodeList::FromHours));
    // The to-hours group at x 98 ends at 186, which leaves the access column at 192 clear.
    addHourGroup(items, "GroupBox12", 98, "to Hours", "Label57", codeListName(CodeList::ToHours));
    addAccess(items, "M4", codeListName(CodeList::M4Acces), "Label59", 192, 70);
    addSms(items, 4);
    addWriteButton(items, 4);
}

} // namespace oxa
