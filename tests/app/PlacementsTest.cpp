// Every launch field has its place in the window, on the page of its tab:
// a field added to the table without a placement (or a placement naming no
// field) fails here by name, never as a crash of the window.

#include "app/ui/LaunchPage.h"
#include "launch/LaunchFields.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace kzm;

namespace {

constexpr Tab kEveryTab[] = {Tab::General, Tab::BotsTeams, Tab::DMFlags,
                             Tab::Options, Tab::Advanced,  Tab::Outside};

int placementsNaming(Tab tab, const char *name)
{
    int n = 0;
    for (const Placement &p : placementsOf(tab))
        n += p.kind == Placement::Kind::Field && qstrcmp(p.name, name) == 0;
    return n;
}

TEST(Placements, EveryFieldIsPlacedOnceOnItsOwnTab)
{
    for (const FieldDef &f : launchFields()) {
        for (Tab tab : kEveryTab)
            EXPECT_EQ(placementsNaming(tab, f.name), tab == f.tab ? 1 : 0)
                << f.name
                << (tab == f.tab ? " has no placement (or more than one) on its own tab"
                                 : " is placed on another tab than its own");
    }
}

TEST(Placements, EveryFieldPlacementNamesAField)
{
    for (Tab tab : kEveryTab)
        for (const Placement &p : placementsOf(tab)) {
            if (p.kind != Placement::Kind::Field)
                continue;
            bool known = false;
            for (const FieldDef &f : launchFields())
                known = known || qstrcmp(f.name, p.name) == 0;
            EXPECT_TRUE(known) << p.name << " is placed but is no launch field";
        }
}

TEST(Placements, ParentsComeBeforeTheirChildrenAndNamesAreUnique)
{
    const char *const frames[] = {"fraGeneralTab", "fraBotsTeamsTab", "fraDMFlagsTab", "fraOptionsTab",
                                  "fraAdvancedTab"};
    std::set<std::string> everywhere;
    for (Tab tab : kEveryTab) {
        std::set<std::string> seen;
        if (tab != Tab::Outside)
            seen.insert(frames[int(tab)]);
        for (const Placement &p : placementsOf(tab)) {
            if (p.parent)
                EXPECT_TRUE(seen.count(p.parent)) << p.name << " comes before its parent " << p.parent;
            else
                EXPECT_EQ(tab, Tab::Outside) << p.name << " of a page names no parent";
            EXPECT_TRUE(everywhere.insert(p.name).second) << p.name << " is placed twice";
            seen.insert(p.name);
        }
    }
}

} // namespace
