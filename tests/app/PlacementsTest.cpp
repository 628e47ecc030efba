// Every launch field has its place in the window, on the page of its tab: a
// field added to the table without a placement (or a placement naming no
// field, a tip, buddy or view part naming nothing placed) fails here by name,
// never as a crash of the window.

#include "app/ui/LaunchPage.h"
#include "app/ui/MainWindow.h"
#include "launch/LaunchFields.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace kzm;

namespace {

// One page of the window as the tests walk it; the name serves only the failure messages.
struct Slice
{
    Tab tab;
    const char *name;
    const char *frame; // the page's own frame; nullptr outside the tabs
};

// The tests look at no page but these. A new tab needs a row here, or a field on it would be
// sought on the other pages only and its missing placement would go unnoticed.
const Slice kSlices[] = {
    {.tab = Tab::General, .name = "General", .frame = "fraGeneralTab"},
    {.tab = Tab::BotsTeams, .name = "Bots/Teams", .frame = "fraBotsTeamsTab"},
    {.tab = Tab::DMFlags, .name = "DM Flags", .frame = "fraDMFlagsTab"},
    {.tab = Tab::Options, .name = "Options", .frame = "fraOptionsTab"},
    {.tab = Tab::Advanced, .name = "Advanced", .frame = "fraAdvancedTab"},
    {.tab = Tab::Outside, .name = "outside the tabs", .frame = nullptr},
};

// Compares the text and not the pointers, as equal names in separate tables may lie at different
// addresses. A placement of whatever kind counts, not just fields.
bool placedIn(const PageLayout &layout, const char *name)
{
    for (const Placement &p : layout.placements)
        if (qstrcmp(p.name, name) == 0)
            return true;
    return false;
}

TEST(Placements, EveryFieldIsPlacedOnceOnItsOwnTab)
{
    for (const FieldDef &f : launchFields())
        for (const Slice &s : kSlices) {
            int n = 0;
            // Adds 1 for each match instead of stopping at the first, so a field placed twice
            // gives 2 and fails. A field of the General tab must give 1 there and 0 on the other
            // five pages.
            for (const Placement &p : MainWindow::layoutOf(s.tab).placements)
                n += p.kind == Placement::Kind::Field && qstrcmp(p.name, f.name) == 0;
            if (s.tab == f.tab)
                EXPECT_EQ(n, 1) << f.name << " is placed " << n << " times on its own tab (" << s.name << ")";
            else
                EXPECT_EQ(n, 0) << f.name << " is placed on " << s.name << ", not its own tab";
        }
}

// The reverse of the test above, which starts from the fields and so cannot notice a placement
// whose name belongs to none.
TEST(Placements, EveryFieldPlacementNamesAField)
{
    for (const Slice &s : kSlices)
        for (const Placement &p : MainWindow::layoutOf(s.tab).placements) {
            if (p.kind != Placement::Kind::Field)
                continue;
            bool known = false;
            for (const FieldDef &f : launchFields())
                known = known || qstrcmp(f.name, p.name) == 0;
            EXPECT_TRUE(known) << p.name << " (" << s.name << ") is placed but is no launch field";
        }
}

TEST(Placements, ParentsComeBeforeTheirChildrenAndNamesAreUnique)
{
    // Names must be unique across all pages, so this set outlives the loop, while the set of
    // possible parents starts afresh on each page.
    std::set<std::string> everywhere;
    for (const Slice &s : kSlices) {
        std::set<std::string> seen;
        // The frame is no placement of its own page's table, so it is entered by hand as the first
        // possible parent. Outside the tabs there is none, and only there may a placement name no
        // parent.
        if (s.frame)
            seen.insert(s.frame);
        for (const Placement &p : MainWindow::layoutOf(s.tab).placements) {
            if (p.parent)
                EXPECT_TRUE(seen.count(p.parent)) << p.name << " (" << s.name << ") comes before its parent "
                                                  << p.parent << " or lies on another page";
            else
                EXPECT_EQ(s.frame, nullptr) << p.name << " of the " << s.name << " page names no parent";
            EXPECT_TRUE(everywhere.insert(p.name).second) << p.name << " is placed twice";
            // Entered after the parent check, so a placement that names itself as its parent fails
            // too.
            seen.insert(p.name);
        }
    }
}

TEST(Placements, TipsBuddiesAndViewPartsNameControlsOfTheirOwnPage)
{
    for (const Slice &s : kSlices) {
        const PageLayout &layout = MainWindow::layoutOf(s.tab);
        for (const ToolTip &tip : layout.tips)
            EXPECT_TRUE(placedIn(layout, tip.name)) << "the tip of " << tip.name << " (" << s.name << ")";
        // Both ends of a buddy pair are checked apart, so that the message tells which one is not
        // on this page.
        for (const Buddy &buddy : layout.buddies) {
            EXPECT_TRUE(placedIn(layout, buddy.label))
                << "the buddy label " << buddy.label << " (" << s.name << ")";
            EXPECT_TRUE(placedIn(layout, buddy.control))
                << "the buddy " << buddy.control << " of " << buddy.label << " (" << s.name << ")";
        }
        for (const ViewPlace &v : layout.viewPlaces)
            EXPECT_TRUE(placedIn(layout, v.name)) << "the view part " << v.name << " (" << s.name << ")";
    }
}

} // namespace
