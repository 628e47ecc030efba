#pragma once

#include "bots/ui/EntryEditorDialog.h"

#include <QString>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace kzm {

class BotsStore;
class CharacterLimit;
class GameLocation;
class UserSeam;

// frmBots: browses the bots of the store and edits one at a time. Changes go
// straight into the store's BotTable; they reach the disk with its next save.
class BotEditorDialog final : public EntryEditorDialog
{
    Q_OBJECT

public:
    static constexpr int ThumbnailSide = 93;
    // The ping box takes at most this many characters.
    static constexpr int PingCharacters = 3;

    // discardSpawnDialogs runs when a bot is created, so the spawn dialogs
    // are built afresh from the store when next opened.
    BotEditorDialog(BotsStore &store, UserSeam &user, GameLocation &location,
                    std::function<void()> discardSpawnDialogs, QWidget *parent = nullptr);

    // Selects bot i of BotTable, as the team editor does when it opens the
    // editor for a member.
    void selectBot(int index);

    int currentBotIndex() const { return currentIndex(); }
    bool isNewBot() const { return isNewEntry(); }
    // The path of the picture drawn last (also the thumbnail's tool tip).
    const QString &thumbnailPath() const { return m_thumbnailPath; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Snapshot
    {
        QString model;
        QString skin;
        qint16 firingAccuracy = 0;
        qint16 aggressiveness = 0;
        qint16 combatSkills = 0;
        qint16 favoriteWeapon = 0;
        qint16 quadFreak = 0;
        qint16 camper = 0;
        qint16 averagePing = 0;
    };

    int entryCount() const override;
    QString entryName(int index) const override;
    QString entryModel(int index) const override;
    QString entrySkin(int index) const override;
    void addEntry(const QString &name) override;
    void removeEntry(int index) override;
    void showFields() override;
    void clearFields() override;
    bool writeFields() override;
    // SaveOldValues, RestoreOldValues.
    void saveSnapshot() override;
    void restoreSnapshot() override;
    void skinChanged(bool chosen) override;

    void showThumbnail();
    void showFlag(QCheckBox *box, qint16 value);

    Snapshot m_old;
    QString m_thumbnailPath;

    QComboBox *m_firingAccuracy;
    QComboBox *m_aggression;
    QComboBox *m_combatSkill;
    QComboBox *m_favoriteWeapon;
    QLineEdit *m_averagePing;
    CharacterLimit *m_pingLimit;
    QCheckBox *m_quadFreak;
    QCheckBox *m_camper;
    QLabel *m_thumbnail;
};

} // namespace kzm
