#pragma once

// The installed player models and their skins, as the editors offer them:
// the model folders of the players directory and the skin pictures in each.

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstring>
#include <optional>

namespace kzm {

struct PlatformFlavour;

inline constexpr int MaxModels = 251; // ModelTable slots, "None" included
inline constexpr int MaxModelFolders = MaxModels - 1;
inline constexpr int MaxSkins = 3000; // skins of one ModelEntry

// The skins of a model in listing order, packed: every name in one text and
// where each ends, rather than a text each, as a large install lists tens of
// thousands of them.
class SkinList final
{
public:
    SkinList() = default;
    explicit SkinList(const QStringList &names);

    qsizetype size() const { return m_ends.size(); }
    bool isEmpty() const { return m_ends.isEmpty(); }
    QStringView at(qsizetype i) const
    {
        const qsizetype start = i == 0 ? 0 : m_ends[i - 1];
        return QStringView(m_names).sliced(start, m_ends[i] - start);
    }
    QStringList toList() const;

    // Leaves out the names left(name) answers true for; the others keep
    // their order and move down over them, in place.
    template <typename Left> void removeIf(Left left)
    {
        if (isEmpty())
            return; // data() would give an empty list a text of its own
        char16_t *const chars = reinterpret_cast<char16_t *>(m_names.data());
        qint32 *const ends = m_ends.data();
        qsizetype from = 0;
        qsizetype to = 0;
        qsizetype kept = 0;
        for (qsizetype i = 0; i < m_ends.size(); ++i) {
            const QStringView name(chars + from, ends[i] - from);
            from = ends[i];
            if (left(name))
                continue;
            std::memmove(chars + to, name.utf16(), size_t(name.size()) * sizeof(char16_t));
            to += name.size();
            ends[kept++] = qint32(to);
        }
        m_names.truncate(to);
        m_ends.resize(kept);
    }

    bool operator==(const SkinList &other) const = default;

private:
    QString m_names;
    QList<qint32> m_ends; // where each name ends in m_names
};

struct ModelEntry
{
    QString Folder; // the model folder's name ("None" for the last entry)
    SkinList Skins; // skin 1 is Skins.at(0); at most MaxSkins

    bool operator==(const ModelEntry &other) const = default;
};

} // namespace kzm

Q_DECLARE_TYPEINFO(kzm::SkinList, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(kzm::ModelEntry, Q_RELOCATABLE_TYPE);

namespace kzm {

// The model table as listed, and what did not fit into it.
struct ModelListing
{
    QList<ModelEntry> models; // the folders taken, then "None"
    // Beyond the table's limits, in listing order: a folder by its name, a
    // skin as folder "/" skin.
    QStringList leftOut;
};

// Lists the model folders of a players directory (folders only, listing
// order) and their skins ("*_i.pcx"), then appends "None". A folder or skin
// whose name bots.cfg cannot hold (BotsCfgNames) is left out, so it is never
// offered. Of the others the first MaxModelFolders folders and the first
// MaxSkins skins of each are taken; the rest are named in leftOut, so a
// large collection is used as far as the table goes rather than not at all.
ModelListing buildModelTable(const QString &playersDirectory, const PlatformFlavour &flavour);

} // namespace kzm
