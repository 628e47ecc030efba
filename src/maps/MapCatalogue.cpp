#include "maps/MapCatalogue.h"

#include "launch/LaunchSettings.h"
#include "launch/OfferedOrder.h"
#include "platform/FileSystem.h"
#include "platform/PlatformFlavour.h"
#include "platform/UnreadableNames.h"
#include "profile/GameLocation.h"

#include <QSet>

#include <algorithm>
#include <utility>
#include <vector>

namespace kzm {

MapCatalogue::MapCatalogue(LaunchSettings &settings, GameLocation &location, const PlatformFlavour &flavour)
    : m_settings(settings), m_location(location), m_flavour(flavour), m_files(location, flavour)
{
    // The game reads the chosen mod directory's packages, and so does the
    // catalogue, once it is built.
    QObject::connect(&m_settings, &LaunchSettings::changed, &m_files, [this](FieldId id) {
        if (id != FieldId::cmbGameDir)
            return;
        // Packages not offered yet are those of the directory chosen when they are.
        if (m_pendingPackagesOf)
            m_pendingPackagesOf = m_settings.text(FieldId::cmbGameDir);
        else if (m_packagesOf && *m_packagesOf != m_settings.text(FieldId::cmbGameDir))
            addPackagedMaps();
    });
}

namespace {

// Where a map file's name is cut: before its ".bsp", as the game adds it to
// the name it is given. A name that does not end in it as the game spells it
// (exactly, on POSIX) is cut to nothing, and so left out.
qsizetype bspExtensionAsSpelled(QStringView name)
{
    return name.endsWith(QLatin1StringView(".bsp")) ? name.size() - 4 : 0;
}

qsizetype bspExtensionIgnoringCase(QStringView name)
{
    return name.endsWith(QLatin1StringView(".bsp"), Qt::CaseInsensitive) ? name.size() - 4 : 0;
}

// A name's first eight characters, folded, as one number whose order is the
// names' order; shorter names are padded with zeros, which sort first. Only
// for ASCII names; false for any other.
bool asciiSortPrefix(QStringView name, quint64 &prefix)
{
    const char16_t *p = name.utf16();
    char16_t any = 0;
    for (qsizetype i = 0; i < name.size(); ++i)
        any |= p[i];
    if (any >= 0x80)
        return false;
    quint64 key = 0;
    const qsizetype n = std::min<qsizetype>(name.size(), 8);
    for (qsizetype i = 0; i < n; ++i) {
        char16_t c = p[i];
        if (char16_t(c - u'A') < 26)
            c = char16_t(c + 32);
        key |= quint64(c) << (56 - 8 * i);
    }
    prefix = key;
    return true;
}

} // namespace

QStringList MapCatalogue::scanBaseMaps()
{
    // Spelled as the game opens it, regular files only: the game loads
    // maps/<name>.bsp and nothing else.
    const QString directory = m_location.pathUnderGame({QStringLiteral("baseq2"), QStringLiteral("maps")});
    if (std::optional<QStringList> names = m_ahead.take(directory))
        return std::move(*names);
    return scanBaseMapsIn(directory, m_flavour);
}

MapCatalogue::BaseMapsScan MapCatalogue::startBaseMapsScan(const QString &directory,
                                                           const PlatformFlavour &flavour)
{
    BaseMapsScan scan;
    scan.start(directory, [directory, &flavour] { return scanBaseMapsIn(directory, flavour); });
    return scan;
}

QStringList MapCatalogue::scanBaseMapsIn(const QString &directory, const PlatformFlavour &flavour)
{
    QStringList names = listEntriesAsSpelled(
        directory, QStringLiteral("*.bsp"), EntryKind::File,
        flavour.gameNameCase() == Qt::CaseSensitive ? bspExtensionAsSpelled : bspExtensionIgnoringCase);
    names.removeIf([&flavour, &directory](const QString &name) {
        if (name.isEmpty())
            return true;
        const std::optional<QString> why = whyTheGameCannotLoad(name, flavour);
        if (why)
            UnreadableNames::instance().note(directory, (name + QStringLiteral(".bsp")).toUtf8(), *why);
        return why.has_value();
    });
    return names;
}

void MapCatalogue::DirMaps(const QStringList &userMaps, const PackSwitches &packsOn,
                           const QString &modDirectory, PackagedMaps packaged)
{
    // The first two sources go in as one batch: the box sorts stably, so the
    // result is the one adding them one by one gives.
    mergeIn(scanBaseMaps(), builtInMapNames());
    appendAll(userMaps);
    for (const MapPackDef &def : mapPacks())
        if (packsOn[int(def.pack)])
            addPack(def.pack);

    // The settings are read after this, the saved map before the mod
    // directory: the packages are the ones of the mod directory stored.
    if (packaged == PackagedMaps::Later)
        m_pendingPackagesOf = modDirectory;
    else
        listPackagesOf(modDirectory);
}

void MapCatalogue::prefetchPendingPackagedMaps()
{
    if (m_pendingPackagesOf)
        m_files.prefetchPackages(*m_pendingPackagesOf);
}

void MapCatalogue::addPendingPackagedMaps()
{
    if (!m_pendingPackagesOf)
        return;
    const QString modDirectory = *std::exchange(m_pendingPackagesOf, std::nullopt);
    listPackagesOf(modDirectory);
}

void MapCatalogue::addPackagedMaps()
{
    m_pendingPackagesOf.reset();
    listPackagesOf(m_settings.text(FieldId::cmbGameDir));
}

void MapCatalogue::listPackagesOf(const QString &modDirectory)
{
    m_files.listPackages(modDirectory);
    m_packagesOf = modDirectory;
    const std::vector<PackagedMap> &maps = m_files.packages().maps();
    QSet<QString> inPackages;
    inPackages.reserve(qsizetype(maps.size()));
    for (const PackagedMap &map : maps)
        inPackages.insert(map.name.toCaseFolded());
    // The maps of packages no longer read (another mod directory's) go.
    if (!m_fromPackages.isEmpty()) {
        QSet<QString> gone;
        for (const QString &name : std::as_const(m_fromPackages))
            if (!inPackages.contains(name.toCaseFolded()))
                gone.insert(name);
        if (!gone.isEmpty()) {
            QStringList kept = m_settings.offered(FieldId::cmbMap);
            kept.removeIf([&gone](const QString &name) { return gone.contains(name); });
            m_settings.setOffered(FieldId::cmbMap, kept);
            m_fromPackages.removeIf([&gone](const QString &name) { return gone.contains(name); });
        }
    }
    if (maps.empty())
        return;
    QSet<QString> listed;
    const QStringList &offered = m_settings.offered(FieldId::cmbMap);
    listed.reserve(offered.size());
    for (const QString &name : offered)
        listed.insert(name.toCaseFolded());
    // The index holds each name once already, ignoring case.
    QStringList added;
    added.reserve(qsizetype(maps.size()));
    for (const PackagedMap &map : maps)
        if (!listed.contains(map.name.toCaseFolded()))
            added.append(map.name);
    m_fromPackages += added;
    appendAll(added);
}

void MapCatalogue::addPack(MapPack pack)
{
    appendAll(mapPackDef(pack).names);
}

void MapCatalogue::append(const QString &name)
{
    m_settings.addOffered(FieldId::cmbMap, name);
}

void MapCatalogue::appendAll(const QStringList &names)
{
    mergeIn(names, {});
}

// Thousands of scanned names go in at once. They are sorted once and merged
// after the equal names already listed, which is the order adding them one by
// one gives. Positions rather than strings are sorted, ties by position, so
// equal names keep their order of arrival. ASCII names (the usual case) are
// ordered by a number holding their first eight folded characters, and only
// names that share those are compared in full.
void MapCatalogue::mergeIn(const QStringList &first, const QStringList &second)
{
    if (first.isEmpty() && second.isEmpty())
        return;
    const QStringList &listed = m_settings.offered(FieldId::cmbMap);
    const QStringList *parts[] = {&listed, &first, &second};
    std::vector<const QString *> all;
    all.reserve(size_t(listed.size() + first.size() + second.size()));
    for (const QStringList *part : parts)
        for (const QString &name : *part)
            all.push_back(&name);

    struct Entry
    {
        quint64 prefix;
        int at;
    };
    std::vector<Entry> order(all.size());
    bool ascii = true;
    for (size_t i = 0; i < all.size(); ++i) {
        order[i].at = int(i);
        if (ascii && !asciiSortPrefix(*all[i], order[i].prefix))
            ascii = false;
    }
    const auto full = [&all](int a, int b) {
        const int c = compareOfferedNames(*all[size_t(a)], *all[size_t(b)]);
        return c < 0 || (c == 0 && a < b);
    };
    const auto before = [&](const Entry &a, const Entry &b) {
        if (a.prefix != b.prefix)
            return a.prefix < b.prefix;
        // Equal prefixes of names as long, at most eight, mean equal names.
        const qsizetype size = all[size_t(a.at)]->size();
        if (size <= 8 && size == all[size_t(b.at)]->size())
            return a.at < b.at;
        return full(a.at, b.at);
    };
    const auto beforeAny = [&full](const Entry &a, const Entry &b) { return full(a.at, b.at); };
    const auto start = order.begin() + listed.size();
    if (ascii) {
        std::sort(start, order.end(), before);
        std::inplace_merge(order.begin(), start, order.end(), before);
    } else {
        std::sort(start, order.end(), beforeAny);
        std::inplace_merge(order.begin(), start, order.end(), beforeAny);
    }

    QStringList result;
    result.reserve(qsizetype(order.size()));
    for (const Entry &e : order)
        result.append(*all[size_t(e.at)]);
    m_settings.setOffered(FieldId::cmbMap, result);
}

} // namespace kzm
