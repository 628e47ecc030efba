/*
 * Builds the deathmatch spawn dialog, where the user marks opposing teams and names a team of
 * their own, or marks single bots. The constructor fills the controls from the store, runs
 * applyMode and then connects the signals. A team cannot be both the user's and an opponent:
 * teamClicked checks this when a team is marked and yourTeamPicked when one is picked from the
 * box. On Close the base dialog calls keepSpawnText, which builds the text from the controls of
 * the current mode and hands it to the selection.
 */
#include "spawn/ui/DeathmatchSpawnDialog.h"

#include "bots/BotsStore.h"
#include "platform/UserSeam.h"
#include "spawn/SpawnSelection.h"
#include "spawn/ui/SpawnListParts.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kzm {

using namespace spawnparts;

DeathmatchSpawnDialog::DeathmatchSpawnDialog(BotsStore &store, SpawnSelection &selection, UserSeam &seam,
                                             QWidget *parent)
    : SpawnDialog(store, selection, seam, QStringLiteral("frmLaunch"),
                  QStringLiteral("Spawn Specific Bots/Teams"), parent)
{
    QGroupBox *frame = makeSpawnFrame();
    m_teamList = checkList(QStringLiteral("TeamList"), this);
    m_botList = checkList(QStringLiteral("BotList"), this);
    m_yourTeamLabel = label(QStringLiteral("lblYourTeam"), QStringLiteral("Your Team:"), this);
    m_yourTeam = new QComboBox(this);
    m_yourTeam->setObjectName(QStringLiteral("YourTeam"));
    m_yourTeam->setEditable(true);
    // Text typed into the box is not added to its entries when Enter is pressed, so they stay the
    // store's teams and the blank one.
    m_yourTeam->setInsertPolicy(QComboBox::NoInsert);
    m_yourTeamLabel->setBuddy(m_yourTeam);
    // The lists have no caption; Qt names a list by no label anyway.
    m_teamList->setAccessibleName(QStringLiteral("Teams"));
    m_botList->setAccessibleName(QStringLiteral("Bots"));
    m_selectedTotal = label(QStringLiteral("lblSelectedTotal"), QString(), this);
    m_selBotTotal = label(QStringLiteral("lblSelBotTotal"), botsText(0), this);
    m_ySelBotTotal = label(QStringLiteral("lblYSelBotTotal"), botsText(0), this);
    makeCloseButton();

    auto *layout = new QGridLayout(this);
    layout->addWidget(frame, 0, 0, 1, 2);
    // The bot list lies over the team list; only one of them shows.
    layout->addWidget(m_teamList, 1, 0, 1, 2);
    layout->addWidget(m_botList, 1, 0, 1, 2);
    layout->addWidget(m_selectedTotal, 2, 0);
    layout->addWidget(m_selBotTotal, 2, 1);
    layout->addWidget(m_yourTeamLabel, 3, 0);
    layout->addWidget(m_yourTeam, 3, 1);
    layout->addWidget(m_ySelBotTotal, 4, 1);
    layout->addWidget(m_close, 5, 1, Qt::AlignRight);

    // Building: the lists in store order, "Your Team" with a blank entry last.
    const QStringList teams = teamNames(m_store);
    m_updating = true;
    fill(m_teamList, teams);
    fill(m_botList, botNames(m_store));
    m_yourTeam->addItems(teams);
    m_yourTeam->addItem(QStringLiteral(" "));
    // Adding the first entry to an empty combo box makes it current. Clearing index and text lets
    // the dialog open with no team of your own.
    m_yourTeam->setCurrentIndex(-1);
    m_yourTeam->setEditText(QString());
    m_updating = false;
    m_selectedTotal->setText(QStringLiteral("0/") + QString::number(m_store.TeamCount()));
    applyMode();

    // From here on changes reach the handlers; the filling above ran before any connection was
    // made.
    connectControls();
    connect(m_teamList, &QListWidget::itemChanged, this, &DeathmatchSpawnDialog::teamClicked);
    connect(m_botList, &QListWidget::itemChanged, this, &DeathmatchSpawnDialog::botClicked);
    // activated and textEdited report what the user does, not changes made by code, so setEditText
    // does not call either handler.
    connect(m_yourTeam, &QComboBox::activated, this, &DeathmatchSpawnDialog::yourTeamPicked);
    connect(m_yourTeam->lineEdit(), &QLineEdit::textEdited, this, &DeathmatchSpawnDialog::yourTeamTyped);
}

void DeathmatchSpawnDialog::applyMode()
{
    const bool teams = m_teamsOpt->isChecked();
    setShown(m_teamList, teams);
    setShown(m_yourTeam, teams);
    setShown(m_yourTeamLabel, teams);
    setShown(m_selBotTotal, teams);
    setShown(m_ySelBotTotal, teams);
    setShown(m_botList, !teams);
    // One label shows the ratio for both lists. The bot totals need no recount, as the team marks
    // cannot be changed by hand while their list is hidden.
    updateSelectedTotal();
}

void DeathmatchSpawnDialog::updateSelectedTotal()
{
    m_selectedTotal->setText(ratio(m_teamsOpt->isChecked() ? m_teamList : m_botList));
}

// Adds up the members of the marked teams, so marked teams of 3 and 4 give "7 bots". A bot in both
// teams is counted twice.
void DeathmatchSpawnDialog::updateTeamBots()
{
    m_selBotTotal->setText(botsText(botsOfRows(m_store, markedRows(m_teamList))));
}

// Runs for each change of a team row. A marked team whose name equals the text in Your Team is
// reported and unmarked.
void DeathmatchSpawnDialog::teamClicked(QListWidgetItem *item)
{
    if (m_updating || !item)
        return;
    const QString yours = m_yourTeam->currentText();
    // Looks through all marked rows, not just the changed one, because a name typed into Your Team
    // is not compared with the marks at the time of typing.
    for (int row : markedRows(m_teamList)) {
        QListWidgetItem *marked = m_teamList->item(row);
        if (marked->text() != yours)
            continue;
        m_seam.message(TeamTaken, marked->text() + QStringLiteral(" is already selected as your Team."),
                       UserSeam::Icon::Information);
        // Unmarking emits itemChanged again; without the flag this handler would run inside
        // itself.
        m_updating = true;
        marked->setCheckState(Qt::Unchecked);
        m_updating = false;
        return;
    }
    updateSelectedTotal();
    updateTeamBots();
}

void DeathmatchSpawnDialog::botClicked()
{
    if (!m_updating)
        updateSelectedTotal();
}

// Checks the choice against the marked teams and, when it is free, shows how many bots that team
// has.
void DeathmatchSpawnDialog::yourTeamPicked(int index)
{
    const QString picked = m_yourTeam->itemText(index);
    if (markedNames(m_teamList).contains(picked)) {
        m_seam.message(TeamTaken, picked + QStringLiteral(" is already selected as an opposing Team."),
                       UserSeam::Icon::Information);
        // A refused choice empties the box. That change by code emits no textEdited, so
        // yourTeamTyped is called by hand to set the count back to 0.
        m_yourTeam->setEditText(QString());
        yourTeamTyped();
        return;
    }
    qsizetype bots = 0;
    for (const TeamEntry &team : m_store.TeamTable())
        if (team.TeamName == picked)
            bots += team.memberCount();
    m_ySelBotTotal->setText(botsText(bots));
}

// Typed text is not looked up in the store, so the count of an earlier pick must not stay beside
// it.
void DeathmatchSpawnDialog::yourTeamTyped()
{
    m_ySelBotTotal->setText(botsText(0));
}

// The marks of the hidden list are ignored but not cleared, so they are back when the user
// switches mode. Your Team is passed as it stands in the box, picked or typed.
SpawnText DeathmatchSpawnDialog::keepSpawnText()
{
    const SpawnText spawn = m_botsOpt->isChecked()
                                ? DMBotsCommand(markedNames(m_botList))
                                : DMTeamsCommand(m_yourTeam->currentText(), markedNames(m_teamList));
    m_selection.setDMSpawnCommand(spawn.text);
    return spawn;
}

} // namespace kzm
