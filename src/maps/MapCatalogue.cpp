#include "maps/MapCatalogue.h"

#include "launch/LaunchSettings.h"
#include "launch/OfferedOrder.h"
#include "platform/FileSystem.h"
#include "platform/PlatformFlavour.h"
#include "profile/GameLocation.h"

#include <QSet>

#include <algorithm>
#include <vector>

namespace kzm {

MapCatalogue::MapCatalogue(LaunchSettings &settings, GameLocation &location, const PlatformFlavour &flavour)
    : m_settings(settings), m_location(location), m_flavour(flavour), m_files(location, flavour)
{
}

namespace {

// Where a map file's name is cut: its first ".bsp", in any case. Letters
// outside ASCII go to Qt's comparison, which folds a few of them to ASCII.
qsizetype bspExtensionAt(QStringView name)
{
    static constexpr QLatin1StringView extension(".bsp");
    const char16_t *p = name.utf16();
    const qsizetype n = name.size();
    for (qsizetype at = 0; at + extension.size() <= n; ++at) {
        if (p[at] != u'.')
            continue;
        const char16_t b = p[at + 1], s = p[at + 2], x = p[at + 3];
        if ((b | s | x) < 0x80) {
            if ((b | 0x20) == u'b' && (s | 0x20) == u's' && (x | 0x20) == u'p')
                return at;
        } else if (name.sliced(at, extension.size()).compare(extension, Qt::CaseInsensitive) == 0) {
            return at;
        }
    }
    return -1;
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
    const QString directory = resolveForRead(
        m_location.pathUnderGame({QStringLiteral("baseq2"), QStringLiteral("maps")}), m_flavour);
    // Each name cut at its extension as the listing makes it.
    return listEntries(directory, QStringLiteral("*.bsp"), m_flavour, bspExtensionAt);
}

void MapCatalogue::DirMaps(const QStringList &userMaps, const PackSwitches &packsOn)
{
    // The first two sources go in as one batch: the box sorts stably, so the
    // result is the one adding them one by one gives.
    mergeIn(scanBaseMaps(), builtInMapNames());
    appendAll(userMaps);
    for (const MapPackDef &def : mapPacks())
        if (packsOn[int(def.pack)])
            addPack(def.pack);
    addPackagedMaps();
}

void MapCatalogue::addPackagedMaps()
{
    m_files.listPackages();
    const std::vector<PackagedMap> &maps = m_files.packages().maps();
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
