/*
 * Lays out the DM Flags tab purely as a table for LaunchPage; the page adds no signals or
 * behaviour of its own.
 */
#include "app/ui/DMFlagsPage.h"

namespace kzm {
namespace {

using Kind = Placement::Kind;

// Two columns of eight, 28 apart: the first row is at 6 and the last at 6 + 7 * 28 = 202. The
// suffixes double from 1 to 16384, but the last box is dmflags_6, so a name cannot be worked out
// from its position. dmflags_70 to dmflags_72 are placed on the Bots/Teams page instead.
const Placement kPlacements[] = {
    {Kind::Field, "dmflags_1", "fraDMFlagsTab", nullptr, 8, 6, 136, 19},
    {Kind::Field, "dmflags_2", "fraDMFlagsTab", nullptr, 8, 34, 136, 19},
    {Kind::Field, "dmflags_4", "fraDMFlagsTab", nullptr, 8, 62, 136, 19},
    {Kind::Field, "dmflags_8", "fraDMFlagsTab", nullptr, 8, 90, 136, 19},
    {Kind::Field, "dmflags_16", "fraDMFlagsTab", nullptr, 8, 118, 136, 19},
    {Kind::Field, "dmflags_32", "fraDMFlagsTab", nullptr, 8, 146, 136, 19},
    {Kind::Field, "dmflags_64", "fraDMFlagsTab", nullptr, 8, 174, 136, 19},
    {Kind::Field, "dmflags_128", "fraDMFlagsTab", nullptr, 8, 202, 136, 19},
    {Kind::Field, "dmflags_256", "fraDMFlagsTab", nullptr, 150, 6, 136, 19},
    {Kind::Field, "dmflags_512", "fraDMFlagsTab", nullptr, 150, 34, 136, 19},
    {Kind::Field, "dmflags_1024", "fraDMFlagsTab", nullptr, 150, 62, 136, 19},
    {Kind::Field, "dmflags_2048", "fraDMFlagsTab", nullptr, 150, 90, 136, 19},
    {Kind::Field, "dmflags_4096", "fraDMFlagsTab", nullptr, 150, 118, 136, 19},
    {Kind::Field, "dmflags_8192", "fraDMFlagsTab", nullptr, 150, 146, 136, 19},
    {Kind::Field, "dmflags_16384", "fraDMFlagsTab", nullptr, 150, 174, 136, 19},
    {Kind::Field, "dmflags_6", "fraDMFlagsTab", nullptr, 150, 202, 136, 19},
};

} // namespace

DMFlagsPage::DMFlagsPage(FieldBinder &fields, LaunchViewState &view, const Stretch &stretch, QWidget *parent)
    : LaunchPage("fraDMFlagsTab", layout(), fields, view, stretch, parent)
{
}

const PageLayout &DMFlagsPage::layout()
{
    // The empty second entry means no tool tips, and buddies and view places are left out, as the
    // table has no separate labels.
    static const PageLayout page{kPlacements, {}};
    return page;
}

} // namespace kzm
