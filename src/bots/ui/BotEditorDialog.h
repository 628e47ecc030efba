#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kzm {

class BotsStore;
class CharacterLimit;
class GameLocation;
class UserSeam;

// frmBots: browses the bots of the store and edits one at a time. Changes go
// straight into the store's BotTable; they reach the disk with its next save.
//
// Code that fills or selects a control calls the control's handler itself
// where a selection is meant to act as a click; the user's clicks reach the
// same handlers through the controls' user-only signals.
class BotEditorDialog final : public QDialog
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

    void ShowBot();
    void FillModelList();
    void SaveOldValues();
    void RestoreOldValues();
    void EnableEditing();
    void DisableEditing();
    void EnableSave();

    // The buttons.
    void newBot();
    void editBot();
    void saveBot();
    void cancelEdit();
    void deleteBot();

    int currentBotIndex() const { return m_current; }
    bool isEditing() const { return m_editing; }
    bool isNewBot() const { return m_newBot; }
    // The path of the picture drawn last (also the thumbnail's tool tip).
    const QString &thumbnailPath() const { return m_thumbnailPath; }

protected:
    void reject() override;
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

    void fillPlayerList();
    void onPlayerChosen();
    void onModelChosen();
    void onSkinChosen();
    void showThumbnail();
    void showNoBot();
    void updateBotCount();
    bool hasCurrentBot() const;
    void showFlag(QCheckBox *box, qint16 value);

    BotsStore &m_store;
    UserSeam &m_user;
    GameLocation &m_location;
    std::function<void()> m_discardSpawnDialogs;

    int m_current = -1;    // iCurrentBotEdit
    bool m_newBot = false; // NewBot
    bool m_preventSaveEnable = false;
    bool m_skinUpdate = false;
    bool m_editing = false;
    Snapshot m_old;
    QString m_thumbnailPath;

    QComboBox *m_playerList;
    QComboBox *m_playerModel;
    QComboBox *m_playerSkin;
    QComboBox *m_firingAccuracy;
    QComboBox *m_aggression;
    QComboBox *m_combatSkill;
    QComboBox *m_favoriteWeapon;
    QLineEdit *m_averagePing;
    CharacterLimit *m_pingLimit;
    QCheckBox *m_quadFreak;
    QCheckBox *m_camper;
    QLabel *m_thumbnail;
    QLabel *m_numberOfBots;
    QPushButton *m_new;
    QPushButton *m_edit;
    QPushButton *m_delete;
    QPushButton *m_cancel;
    QPushButton *m_save;
    QPushButton *m_close;
};

} // namespace kzm
