#include "bots/ModelTable.h"

#include "bots/BotsCfgNames.h"
#include "platform/FileSystem.h"
#include "platform/PlatformFlavour.h"

namespace kzm {

namespace {

const QString &noneText()
{
    static const QString none = QStringLiteral("None");
    return none;
}

// Where the first "_i.pcx" of a name starts, ignoring case; -1 when none.
qsizetype indexOfSkinSuffix(QStringView name)
{
    return name.indexOf(QLatin1StringView("_i.pcx"), 0, Qt::CaseInsensitive);
}

} // namespace

std::optional<QList<ModelEntry>> buildModelTable(const QString &playersDirectory,
                                                 const PlatformFlavour &flavour)
{
    QList<ModelEntry> models;
    // The folders are listed as they stand, so each is listed in turn
    // without being looked up again.
    const QString players = resolveForRead(playersDirectory, flavour);
    const QStringList folders =
        listEntriesAsSpelled(players, QStringLiteral("*"), EntryKind::VisibleDirectory);
    // The limits count what the folder holds; the table offers only the
    // names bots.cfg can hold, so no editor can pick one that would make the
    // file unreadable.
    if (folders.size() > MaxModelFolders)
        return std::nullopt;
    for (const QString &name : folders) {
        if (fitsBotsCfg(name, BotsCfgField::Model))
            models.append(ModelEntry{name, {}});
    }
    for (ModelEntry &model : models) {
        // Each name cut at its suffix as the listing makes it: the skins of a
        // folder share one text.
        model.Skins = listEntriesAsSpelled(players + QLatin1Char('/') + model.Folder,
                                           QStringLiteral("*_i.pcx"), EntryKind::Any, indexOfSkinSuffix);
        if (model.Skins.size() > MaxSkins)
            return std::nullopt;
        model.Skins.removeIf([](const QString &skin) { return !fitsBotsCfg(skin, BotsCfgField::Skin); });
    }
    models.append(ModelEntry{noneText(), {}});
    return models;
}

} // namespace kzm
