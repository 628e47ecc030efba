#pragma once

#include "platform/TextCodec.h"

#include <QString>
#include <QStringList>

namespace kzm {

struct PlatformFlavour;

// The search of the view-weapons editor: which installed player models carry
// every view-weapon model file the bot mod needs.

// The eleven files a model folder must hold, in the order they are tested.
const QStringList &VWepRequiredFiles();

// The pak that some view-weapon packs ship with male, female and cyborg inside.
constexpr qint64 kLargeVWepPakSize = 2797060;

struct VWepFindResult
{
    // One line per complete folder, each a quoted name ended by CR LF; when
    // no folder is complete, the three standard models without a final line end.
    QString text;
    // Complete folders whose names bots.cfg cannot hold as a view-weapons
    // model (BotsCfgNames): left out of the text, for the user to be told.
    QStringList leftOut;
    // Entries named male, female or cyborg, whatever their letter case.
    int standardModels = 0;
    // The large pak is there while the three standard folders are not all.
    bool pakWarning = false;
    QString pakPath; // as shown in the warning: the game directory, then baseq2 and pak2.pak
};

// The list used when no folder holds all the files.
QString DefaultVWepModels();

// Folders whose names the bots file cannot hold (in its encoding too) are left out.
VWepFindResult FindVWepModels(const QString &gameDirectory, const PlatformFlavour &flavour,
                              TextEncoding encoding = newFileEncoding());

// The warning box of a large pak.
QString LargeVWepPakTitle();
QString LargeVWepPakText(const QString &pakPath);

// The box naming the complete folders that were left out.
QString VWepModelsLeftOutTitle();
QString VWepModelsLeftOutText(const QStringList &folders);

// The tool tip of the list box: an example line.
QString VWepLineExample();

} // namespace kzm
