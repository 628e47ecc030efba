#pragma once

#include "bots/BotsStore.h"
#include "platform/FileSystem.h"
#include "platform/PlatformFlavour.h"
#include "profile/ProfileFile.h"

#include <QByteArray>
#include <QString>

namespace kzm::test::faults {

// Two complete versions, A and B, of each file the interrupted writer keeps
// replacing. They share their layout and differ in every value, so a file cut
// short or mixed from the two can never pass for either.

inline constexpr int ProfileKeys = 400;
inline constexpr int BotLines = 1600; // about 200 KB of bots file

inline QString profileValue(char variant, int key)
{
    return QStringLiteral("%1-value-of-key-%2-%3")
        .arg(QChar::fromLatin1(variant))
        .arg(key)
        .arg(QString(24, QChar::fromLatin1(variant)));
}

// Many keys in a few sections with one replacement of the file.
inline bool writeProfileBatch(const QString &path, char variant)
{
    ProfileBatch batch(path);
    for (int key = 0; key < ProfileKeys; ++key)
        batch.write(QStringLiteral("Section%1").arg(key % 7), QStringLiteral("key%1").arg(key),
                    profileValue(variant, key));
    return batch.commit();
}

// One key changed in a file that holds the keys of writeProfileBatch('F').
inline bool writeProfileSingle(const QString &path, char variant)
{
    return WriteProfileValue(path, QStringLiteral("Section3"), QStringLiteral("key10"),
                             profileValue(variant, 10));
}

inline QByteArray botsFileBytes(char variant)
{
    QList<BotEntry> bots;
    bots.reserve(BotLines);
    const QString letter(QChar::fromLatin1(variant));
    for (int i = 0; i < BotLines; ++i) {
        BotEntry bot;
        bot.BotName = QStringLiteral("%1bot%2").arg(letter).arg(i);
        bot.Model = QStringLiteral("male");
        bot.Skin = QStringLiteral("%1skin%2").arg(letter).arg(i % 50);
        bot.FiringAccuracy = BotSetting::fromInteger(qint16(variant == 'A' ? 1 : 9));
        bot.Aggressiveness = BotSetting::fromInteger(qint16(i % 10));
        bot.CombatSkills = BotSetting::fromInteger(qint16(variant == 'A' ? 2 : 8));
        bot.FavoriteWeapon = BotSetting::fromInteger(qint16(i % 10));
        bot.QuadFreak = BotSetting::fromInteger(0);
        bot.Camper = BotSetting::fromInteger(1);
        bot.AveragePing = BotSetting::fromInteger(qint16(100 + i % 300));
        bots << bot;
    }
    return serialiseBotsCfg(bots, {}, QStringLiteral("\"male\"\r\n"));
}

// As the program replaces a bots file: its old version kept as "bots.cfg.bak".
inline bool writeBotsFile(const QString &path, char variant)
{
    return replaceFileKeepingBackup(path, botsFileBytes(variant), PlatformFlavour::host());
}

// The file names inside the writer's directory.
inline QString batchProfileName()
{
    return QStringLiteral("kzm.ini");
}
inline QString singleProfileName()
{
    return QStringLiteral("single.kzm");
}
inline QString botsFileName()
{
    return QStringLiteral("bots.cfg");
}

} // namespace kzm::test::faults
