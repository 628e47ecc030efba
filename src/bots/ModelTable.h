#pragma once

// The installed player models and their skins, as the editors offer them:
// the model folders of the players directory and the skin pictures in each.

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace kzm {

struct PlatformFlavour;

inline constexpr int MaxModels = 251; // ModelTable slots, "None" included
inline constexpr int MaxModelFolders = MaxModels - 1;
inline constexpr int MaxSkins = 3000; // skins of one ModelEntry

struct ModelEntry
{
    QString Folder;    // the model folder's name ("None" for the last entry)
    QStringList Skins; // skin 1 is Skins[0]; at most MaxSkins

    bool operator==(const ModelEntry &other) const = default;
};

} // namespace kzm

Q_DECLARE_TYPEINFO(kzm::ModelEntry, Q_RELOCATABLE_TYPE);

namespace kzm {

// Lists the model folders of a players directory (folders only, listing
// order) and their skins ("*_i.pcx"), then appends "None". A folder or skin
// whose name bots.cfg cannot hold (BotsCfgNames) is left out, so it is never
// offered. nullopt when there are more than MaxModelFolders folders or more
// than MaxSkins skins in one, whatever their names.
std::optional<QList<ModelEntry>> buildModelTable(const QString &playersDirectory,
                                                 const PlatformFlavour &flavour);

} // namespace kzm
