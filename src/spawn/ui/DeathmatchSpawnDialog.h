/*
 * Declares the deathmatch dialog, which pairs a list of opposing teams with a box for the user's
 * own team and offers a list of bots as the other choice.
 */
#pragma once

#include "spawn/ui/SpawnDialog.h"

class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;

namespace kzm {

// The deathmatch spawn dialog: the marked bots or teams become DMSpawnCommand.
class DeathmatchSpawnDialog final : public SpawnDialog
{
    Q_OBJECT

public:
    DeathmatchSpawnDialog(BotsStore &store, SpawnSelection &selection, UserSeam &seam,
                          QWidget *parent = nullptr);

private:
    void applyMode() override;
    SpawnText keepSpawnText() override;
    void teamClicked(QListWidgetItem *item);
    void botClicked();
    void yourTeamPicked(int index);
    void yourTeamTyped();
    void updateSelectedTotal();
    void updateTeamBots();

    QListWidget *m_teamList;
    QListWidget *m_botList;
    QLabel *m_yourTeamLabel;
    QComboBox *m_yourTeam;
    // Shared by both modes: marked rows over all rows of the list that shows.
    QLabel *m_selectedTotal;
    QLabel *m_selBotTotal;
    // Counts the bots of the user's own team, while m_selBotTotal counts those of the marked
    // teams.
    QLabel *m_ySelBotTotal;
};

} // namespace kzm
