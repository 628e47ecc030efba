// This file is UTF-8: map titles may hold accented letters and are shown as written.
#include "maps/MapTables.h"

#include <vector>

namespace kzm {

namespace {

// Both ends are included, and width is a minimum filled with zeros: ("lmctf", 1, 20, 2) gives
// lmctf01 to lmctf20, while ("q2dm", 1, 8, 1) gives q2dm1 to q2dm8. A first above last gives an
// empty list.
QStringList numbered(const char *prefix, int first, int last, int width)
{
    QStringList out;
    // arg() applies to the "%1" literal alone, before the prefix is joined on, so a percent sign
    // in a prefix would not be taken for a placeholder.
    for (int n = first; n <= last; ++n)
        out << QString::fromLatin1(prefix) + QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0'));
    return out;
}

// Gives nine names. The run stops at 6 because the seventh breaks the pattern, and the last three
// are appended by hand to keep the order.
QStringList tw2Names()
{
    // The pack ships tw2ctf7a in place of a plain tw2ctf7.
    QStringList names = numbered("tw2ctf", 1, 6, 1);
    names << QStringLiteral("tw2ctf7a") << QStringLiteral("tw2ctf8") << QStringLiteral("tw2ctf9");
    return names;
}

// The rows must stand in the order of the MapPack enumerators, because mapPackDef uses the
// enumerator as the index. The digit widths matter too: the names have to match the keys in
// buildTitleRows exactly, so lmctf and brenik take two digits and the others one. The table is
// filled during static initialisation, so initialisers in other source files must not rely on it.
const std::array<MapPackDef, MapPackCount> kPacks{{
    {MapPack::AllStar2, "allstar2", "chkAllStar2CTFMaps", "Add Allstar 2 CTF Maps", "AllStar2",
     numbered("as2m", 1, 7, 1), "Allstar 2 CTF Maps",
     "The Allstar 2 CTF maps will be removed the next time you restart KZM.",
     "https://www.moddb.com/search?q=allstar+2+ctf"},
    {MapPack::LMCTF, "lmctf", "chkLMCTFMaps", "Add LMCTF Maps 1-20", "LMCTFMaps", numbered("lmctf", 1, 20, 2),
     "LMCTF Maps", "The LMCTF maps will be removed the next time you restart KZM.",
     "https://www.moddb.com/search?q=lmctf"},
    {MapPack::TW2, "tw2", "chkTW2Maps", "Add ThunderWalker 2 CTF Maps", "TW2Maps", tw2Names(),
     "ThunderWalker 2 CTF Maps",
     "The ThunderWalker 2 CTF maps will be removed the next time you restart KZM.",
     "https://www.moddb.com/search?q=thunderwalker+ctf"},
    {MapPack::Strogg, "strogg", "chkStroggCTFMaps", "Add StroggCTF Maps", "StroggMaps",
     numbered("sctf", 1, 6, 1), "StroggCTF Maps",
     "The StroggCTF maps will be removed the next time you restart KZM.",
     "https://www.moddb.com/search?q=stroggctf"},
    {MapPack::Arena, "arena", "chkArenaCTFMaps", "Add Arena CTF Maps", "ArenaMaps",
     numbered("brenik", 1, 4, 2), "Arena CTF Maps",
     "The Arena CTF maps will be removed the next time you restart KZM.",
     "https://www.moddb.com/search?q=arena+ctf"},
}};

// The order of the appends is the order callers see: match1, the q2dm and q2ctf runs, then the
// remaining maps from base1 to boss2. Each name also has a row in buildTitleRows under the same
// spelling, so a name added here needs a row there if findMapTitle is to find it.
QStringList builtIns()
{
    QStringList names{QStringLiteral("match1")};
    names << numbered("q2dm", 1, 8, 1) << numbered("q2ctf", 1, 5, 1);
    for (const char *n : {"base1", "base2", "base3", "train", "bunk1", "ware1", "ware2"})
        names << QString::fromLatin1(n);
    names << numbered("jail", 1, 5, 1) << QStringLiteral("security") << QStringLiteral("mintro")
          << numbered("mine", 1, 4, 1);
    for (const char *n : {"fact1",  "fact2",  "fact3",  "power1",  "power2",  "cool1", "waste1",
                          "waste2", "waste3", "biggun", "hangar1", "hangar2", "lab",   "command",
                          "strike", "space",  "city1",  "city2",   "city3",   "boss1", "boss2"})
        names << QString::fromLatin1(n);
    return names;
}

// A title row whose second line is blank.
MapTitleRow row(const char *key, const char *title)
{
    // The second line is one space rather than an empty string, the same value that credited uses
    // by default and that the loops below write out. Code that looks for a missing credit has to
    // compare with " ".
    return {{QString::fromUtf8(key)}, QString::fromUtf8(title), QStringLiteral(" ")};
}

// Rows of map packs whose authors are credited on the second line. Where no
// author is on record here the line stays blank rather than name anyone.
MapTitleRow credited(QStringList keys, const char *title, const char *credit = " ")
{
    // Takes a list of keys, so several map names can share one title row. The list is passed by
    // value and moved into the row.
    return {std::move(keys), QString::fromUtf8(title), QString::fromUtf8(credit)};
}

// Builds the rows in search order. findMapTitle stops at the first match, so a key entered twice
// would show the earlier row and hide the later one. The loops therefore leave out numbers that
// have a row of their own.
std::vector<MapTitleRow> buildTitleRows()
{
    std::vector<MapTitleRow> rows{
        row("match1", "Reckless Abandon"),
        row("q2dm1", "The Edge"),
        row("q2dm2", "Tokay's Towers"),
        row("q2dm3", "The Frag Pipe"),
        row("q2dm4", "Lost Hallways"),
        row("q2dm5", "The Pits"),
        row("q2dm6", "Lava Tomb"),
        row("q2dm7", "The Slimy Place"),
        row("q2dm8", "WareHouse"),
        row("base1", "Outer Base"),
        row("base2", "Installation"),
        row("base3", "Comm Center"),
        row("train", "Lost Station"),
        row("bunk1", "Ammo Depot"),
        row("ware1", "Supply Station"),
        row("ware2", "Warehouse"),
        row("jail1", "Main Gate"),
        row("jail2", "Detention Center"),
        row("jail3", "Security Complex"),
        row("jail4", "Torture Chambers"),
        row("jail5", "Guard House"),
        row("security", "Grid Control"),
        row("mintro", "Mine Entrance"),
        row("mine1", "Upper Mines"),
        row("mine2", "Borehole"),
        row("mine3", "Drilling Area"),
        row("mine4", "Lower Mines"),
        row("fact1", "Receiving Center"),
        row("fact2", "Processing Plant"),
        row("fact3", "Sudden Death"),
        row("power1", "Power Plant"),
        row("power2", "The Reactor"),
        row("cool1", "Cooling Facility"),
        row("waste1", "Toxic Waste Dump"),
        row("waste2", "Pumping Station 1"),
        row("waste3", "Pumping Station 2"),
        row("biggun", "Big Gun"),
        row("hangar1", "Outer Hangar"),
        row("hangar2", "Inner Hangar"),
        row("lab", "Research Lab"),
        row("command", "Launch Command"),
        row("strike", "Outlands"),
        row("space", "Comm Satellite"),
        row("city1", "Outer Courts"),
        row("city2", "Lower Palace"),
        row("city3", "Upper Palace"),
        row("boss1", "Inner Chamber"),
        row("boss2", "Final Showdown"),
        // Add-on deathmatch maps: where no title is on record the map's own
        // name serves, as it does for crdm1 and IKDM1.
        row("crdm1", "crdm1"),
        row("IKDM1", "IKDM1"),
        row("mpq1", "mpq1"),
        row("kick", "kick"),
        row("sewer64", "sewer64"),
        row("base64", "base64"),
        row("city64", "city64"),
        row("Fatal2", "Fatality 2"),
        row("severed1", "guns and ammo"),
        row("q2ctf1", "McKinley Revival"),
        row("q2ctf2", "The Stronghold"),
        row("q2ctf3", "The Smelter"),
        row("q2ctf4", "Outlands"),
        row("q2ctf4a", "Outlands II"),
        row("q2ctf5", "Capture Showdown"),
    };
    // LMCTF titles follow the pack's own "LMCTF<nn> - <NAME>" form; the
    // numbers whose names are not on record show the bare map number.
    for (int n = 1; n <= 20; ++n) {
        // Padded to two digits like the names of the LMCTF pack: 1 gives "lmctf01", not "lmctf1".
        const QString key = QStringLiteral("lmctf%1").arg(n, 2, 10, QLatin1Char('0'));
        QString title;
        switch (n) {
        case 1:
            title = QStringLiteral("LMCTF01 - THE MELTDOWN");
            break;
        case 5:
            title = QStringLiteral("LMCTF5 - SHOOT THE RAPIDS");
            break;
        case 19:
            title = QStringLiteral("THE STAT MACHINE: NEUROTHON");
            break;
        default:
            // The upper-cased key serves as the title, so 2 gives "LMCTF02". The key itself stays
            // in lower case, as the lookup is case-sensitive.
            title = key.toUpper();
            break;
        }
        rows.push_back({{key}, title, QStringLiteral(" ")});
    }
    rows.push_back(row("starctf2", "starctf2"));
    rows.push_back(row("starctf1", "starctf1"));
    // Stops at 6 because the seventh row needs two keys and is added after the loop.
    for (int n = 1; n <= 6; ++n) {
        const QString key = QStringLiteral("tw2ctf%1").arg(n);
        rows.push_back({{key}, key, QStringLiteral(" ")});
    }
    // The TW2 pack offers tw2ctf7a, but a map called plain tw2ctf7 finds this row as well. Both
    // show the title "tw2ctf7".
    rows.push_back(credited({QStringLiteral("tw2ctf7"), QStringLiteral("tw2ctf7a")}, "tw2ctf7"));
    rows.push_back(credited({QStringLiteral("tw2ctf8")}, "tw2ctf8"));
    rows.push_back(credited({QStringLiteral("tw2ctf9")}, "tw2ctf9"));
    rows.push_back(row("sctf1", "Toxin Refinery"));
    // Starts at 2, since sctf1 has its own title in the row above.
    for (int n = 2; n <= 6; ++n) {
        const QString key = QStringLiteral("sctf%1").arg(n);
        rows.push_back({{key}, key, QStringLiteral(" ")});
    }
    // Two digits again, to match brenik01 to brenik04 in the Arena pack and in kCtfNames.
    for (int n = 1; n <= 4; ++n) {
        const QString key = QStringLiteral("brenik%1").arg(n, 2, 10, QLatin1Char('0'));
        rows.push_back({{key}, key, QStringLiteral(" ")});
    }
    for (int n = 1; n <= 7; ++n) {
        const QString key = QStringLiteral("as2m%1").arg(n);
        rows.push_back({{key}, key, QStringLiteral(" ")});
    }
    // Ends at 7 because ra2map8 has a proper title and follows as its own row.
    for (int n = 1; n <= 7; ++n) {
        const QString key = QStringLiteral("ra2map%1").arg(n);
        rows.push_back({{key}, key, QStringLiteral(" ")});
    }
    rows.push_back(row("ra2map8", "Injury Terminal"));
    return rows;
}

// None of these names contains "ctf", so the substring test in isKnownCtfMap would miss them. The
// maps of the AllStar2 and Arena packs are here for that reason, while names such as lmctf01 or
// sctf1 need no entry.
const QStringList kCtfNames{
    QStringLiteral("2fort5wf"), QStringLiteral("2fortgore"), QStringLiteral("as2m1"),
    QStringLiteral("as2m2"),    QStringLiteral("as2m3"),     QStringLiteral("as2m4"),
    QStringLiteral("as2m5"),    QStringLiteral("as2m6"),     QStringLiteral("as2m7"),
    QStringLiteral("badwires"), QStringLiteral("bubwater"),  QStringLiteral("bwarren"),
    QStringLiteral("carcassc"), QStringLiteral("digital"),   QStringLiteral("falhavn1"),
    QStringLiteral("falhavn2"), QStringLiteral("federal3"),  QStringLiteral("graphap"),
    QStringLiteral("head-on"),  QStringLiteral("hog"),       QStringLiteral("ihmk3"),
    QStringLiteral("insomnia"), QStringLiteral("lkspq1"),    QStringLiteral("lovesp"),
    QStringLiteral("one"),      QStringLiteral("paxrff"),    QStringLiteral("paxkyd"),
    QStringLiteral("paxh2q"),   QStringLiteral("postal2"),   QStringLiteral("pow"),
    QStringLiteral("rez1"),     QStringLiteral("rocky1"),    QStringLiteral("tmg"),
    QStringLiteral("brenik01"), QStringLiteral("brenik02"),  QStringLiteral("brenik03"),
    QStringLiteral("brenik04"), QStringLiteral("two"),       QStringLiteral("welt"),
    QStringLiteral("zardoz"),
};

} // namespace

std::span<const MapPackDef> mapPacks()
{
    // The span refers to a constant table with static storage, so callers may keep it and the
    // references into it while the program runs.
    return kPacks;
}

const MapPackDef &mapPackDef(MapPack pack)
{
    // There is no range check: pack must be one of the five enumerators, and a number cast to
    // MapPack has to be checked by the caller first.
    return kPacks[static_cast<int>(pack)];
}

const QStringList &builtInMapNames()
{
    // Built on the first call and kept afterwards, so the returned reference stays valid and later
    // calls cost no rebuilding.
    static const QStringList names = builtIns();
    return names;
}

std::span<const MapTitleRow> mapTitleRows()
{
    // The vector is not changed once built. That is what lets findMapTitle hand out pointers to
    // its rows.
    static const std::vector<MapTitleRow> rows = buildTitleRows();
    return rows;
}

const MapTitleRow *findMapTitle(const QString &mapName)
{
    for (const MapTitleRow &r : mapTitleRows()) {
        for (const QString &key : r.keys) {
            // The comparison is case-sensitive: "IKDM1" is found but "ikdm1" is not.
            // MapPackageIndex::find ignores case, so a name it accepts can still lack a title
            // here.
            if (key == mapName)
                return &r;
        }
    }
    return nullptr;
}

const QStringList &knownCtfMapNames()
{
    return kCtfNames;
}

bool isKnownCtfMap(const QString &mapName)
{
    // "as2m3" passes through the list and "q2ctf4a" through the substring. "Q2CTF1" passes neither
    // test, because both respect case.
    return kCtfNames.contains(mapName, Qt::CaseSensitive) ||
           mapName.contains(QLatin1String("ctf"), Qt::CaseSensitive);
}

} // namespace kzm
