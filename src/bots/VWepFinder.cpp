/*
 * Searches the game's players directory for model folders that hold the whole set of view-weapon
 * files, and supplies the texts that report the result. FindVWepModels sorts each complete folder
 * either into the quoted list or into the left-out names, depending on whether bots.cfg can hold
 * its name. Along the way it counts the standard models, and that count decides whether the large
 * pak is looked for. The functions keep no state between calls apart from the constant file list.
 */
#include "bots/VWepFinder.h"

#include "bots/BotFactory.h"
#include "bots/BotsCfgNames.h"
#include "platform/FileSystem.h"
#include "platform/PlatformFlavour.h"

#include <QFileInfo>

namespace kzm {

const QStringList &VWepRequiredFiles()
{
    static const QStringList files{
        QStringLiteral("a_grenades.md2"),   QStringLiteral("w_bfg.md2"),
        QStringLiteral("w_blaster.md2"),    QStringLiteral("w_chaingun.md2"),
        QStringLiteral("w_glauncher.md2"),  QStringLiteral("w_hyperblaster.md2"),
        QStringLiteral("w_machinegun.md2"), QStringLiteral("w_railgun.md2"),
        QStringLiteral("w_rlauncher.md2"),  QStringLiteral("w_shotgun.md2"),
        QStringLiteral("w_sshotgun.md2"),
    };
    return files;
}

QString DefaultVWepModels()
{
    return QStringLiteral("\"male\"\r\n\"female\"\r\n\"cyborg\"");
}

// Entries are tested in listing order, so the lines of the result follow that order too.
VWepFindResult FindVWepModels(const QString &gameDirectory, const PlatformFlavour &flavour, TextEncoding encoding)
{
    VWepFindResult result;
    const QString players = playersDirectory(gameDirectory, flavour);
    for (const QString &entry : listEntries(players, QStringLiteral("*"), flavour)) {
        const QString folder = players + flavour.separator + entry;
        if (entry != QLatin1String(".") && entry != QLatin1String("..") && isModelFolder(folder)) {
            bool complete = true;
            // One missing file settles the matter, so the test stops at the first gap.
            for (const QString &file : VWepRequiredFiles()) {
                if (!FileExists(resolveForRead(folder + flavour.separator + file, flavour))) {
                    complete = false;
                    break;
                }
            }
            // Completeness is tested first, so an incomplete folder never appears among the
            // left-out names.
            if (complete && !fitsBotsCfg(entry, BotsCfgField::VWepModel, encoding))
                result.leftOut.append(entry);
            else if (complete)
                result.text += QLatin1Char('"') + entry + QStringLiteral("\"\r\n");
        }
        // This count stands outside the folder test, so a male folder that lacks some weapon files
        // still counts as present.
        for (const char *standard : {"male", "female", "cyborg"}) {
            if (entry.compare(QLatin1String(standard), Qt::CaseInsensitive) == 0)
                ++result.standardModels;
        }
    }

    if (result.standardModels != 3) {
        // The joined path is kept for display, while the resolved one is used only to read the
        // file. With all three standard models counted, the path stays empty.
        result.pakPath = flavour.join({gameDirectory, QStringLiteral("baseq2"), QStringLiteral("pak2.pak")});
        const QString pak = resolveForRead(result.pakPath, flavour);
        result.pakWarning = FileExists(pak) && QFileInfo(pak).size() == kLargeVWepPakSize;
    }

    // The list is never returned empty, even when complete folders were found but all of them were
    // left out.
    if (result.text.isEmpty())
        result.text = DefaultVWepModels();
    return result;
}

QString LargeVWepPakTitle()
{
    return QStringLiteral("Larger version of VWep PAK found");
}

QString LargeVWepPakText(const QString &pakPath)
{
    return QStringLiteral(
               "You version of VWep may have the models for male, female, and cyborg stored in\r\n") +
           pakPath + QStringLiteral("  You may need\r\n") +
           QStringLiteral("to add male, female, and cyborg to the list if they are not already on it.");
}

QString VWepModelsLeftOutTitle()
{
    return QStringLiteral("Models left out");
}

QString VWepModelsLeftOutText(const QStringList &folders)
{
    return QStringLiteral("These model folders hold every view-weapon file but were left out of the list.") +
           QStringLiteral("\r\n") + botsCfgRefusedNameText(BotsCfgField::VWepModel) + QStringLiteral("\r\n") +
           folders.join(QStringLiteral("\r\n"));
}

QString VWepLineExample()
{
    return QStringLiteral("\"male\"");
}

} // namespace kzm
