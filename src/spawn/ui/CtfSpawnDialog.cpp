/*
 * Builds the capture-the-flag spawn dialog, in which a red and a blue side each mark teams or bots
 * and Close turns the marks into one command text. The constructor fills both sides from the same
 * name lists, so a row number means the same entry on either side, and itemClicked relies on that
 * to refuse an entry the other side holds. A change of mode runs applyMode, which swaps the lists
 * and recounts; an accepted mark runs updateSide. On Close the base dialog calls keepSpawnText,
 * which gathers the names of both sides and hands the text to the selection.
 */
#include "spawn/ui/CtfSpawnDialog.h"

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

CtfSpawnDialog::CtfSpawnDialog(BotsStore &store, SpawnSelection &selection, UserSeam &seam, QWidget *parent)
    : SpawnDialog(store, selection, seam, QStringLiteral("frmCTFLaunch"),
                  QStringLiteral("Spawn Specific Bots/Teams for CTF game"), parent)
{
    QGroupBox *frame = makeSpawnFrame();
    const QColor darkRed(128, 0, 0);
    const QColor darkBlue(0, 0, 128);

    QLabel *redHead = label(QStringLiteral("lblRedTeam"), QStringLiteral("Red Team"), this);
    QLabel *blueHead = label(QStringLiteral("lblBlueTeam"), QStringLiteral("Blue Team"), this);
    // The braces follow the field order of Side: team list, bot list, marked ratio, bot total. The
    // ratio starts empty and gets its text once the lists are filled.
    m_red = Side{checkList(QStringLiteral("TeamList"), this), checkList(QStringLiteral("BotList"), this),
                 label(QStringLiteral("lblRedSelectedTotal"), QString(), this),
                 label(QStringLiteral("lblRedSelBotTotal"), botsText(0), this)};
    m_blue = Side{checkList(QStringLiteral("TeamList2"), this), checkList(QStringLiteral("BotList2"), this),
                  label(QStringLiteral("lblBlueSelectedTotal"), QString(), this),
                  label(QStringLiteral("lblBlueSelBotTotal"), botsText(0), this)};
    // The lists have no caption; Qt names a list by no label anyway.
    m_red.teams->setAccessibleName(QStringLiteral("Red Team: teams"));
    m_red.bots->setAccessibleName(QStringLiteral("Red Team: bots"));
    m_blue.teams->setAccessibleName(QStringLiteral("Blue Team: teams"));
    m_blue.bots->setAccessibleName(QStringLiteral("Blue Team: bots"));
    for (QWidget *w : {static_cast<QWidget *>(redHead), static_cast<QWidget *>(m_red.teams),
                       static_cast<QWidget *>(m_red.bots)})
        colour(w, darkRed);
    for (QWidget *w : {static_cast<QWidget *>(blueHead), static_cast<QWidget *>(m_blue.teams),
                       static_cast<QWidget *>(m_blue.bots)})
        colour(w, darkBlue);
    QLabel *explain =
        label(QStringLiteral("lblExplain"),
              QStringLiteral("Pick the Teams or Bots you want to join the game. When Quake starts "
                             "you'll have the option of joining either the red or the blue team."),
              this);
    explain->setWordWrap(true);
    makeCloseButton();

    auto *layout = new QGridLayout(this);
    layout->addWidget(frame, 0, 0, 1, 2);
    layout->addWidget(redHead, 1, 0);
    layout->addWidget(blueHead, 1, 1);
    // The two lists of a side share one grid cell; applyMode hides one of them, so a change of
    // mode swaps them in place.
    layout->addWidget(m_red.teams, 2, 0);
    layout->addWidget(m_red.bots, 2, 0);
    layout->addWidget(m_blue.teams, 2, 1);
    layout->addWidget(m_blue.bots, 2, 1);
    layout->addWidget(m_red.selected, 3, 0);
    layout->addWidget(m_blue.selected, 3, 1);
    layout->addWidget(m_red.botTotal, 4, 0);
    layout->addWidget(m_blue.botTotal, 4, 1);
    layout->addWidget(explain, 5, 0, 1, 2);
    layout->addWidget(m_close, 6, 1, Qt::AlignRight);

    const QStringList teams = teamNames(m_store);
    const QStringList bots = botNames(m_store);
    m_updating = true;
    for (Side *side : {&m_red, &m_blue}) {
        fill(side->teams, teams);
        fill(side->bots, bots);
        side->selected->setText(QStringLiteral("0/") + QString::number(m_store.TeamCount()));
    }
    m_updating = false;
    applyMode();

    // Connected after the lists are filled and applyMode has run, so building the dialog sets off
    // none of these handlers.
    connectControls();
    // Each connection tells itemClicked which side changed, which side opposes it, whether the
    // changed side is red, and whether the list holds teams or bots.
    connect(m_red.teams, &QListWidget::itemChanged, this,
            [this](QListWidgetItem *item) { itemClicked(m_red, m_blue, true, true, item); });
    connect(m_blue.teams, &QListWidget::itemChanged, this,
            [this](QListWidgetItem *item) { itemClicked(m_blue, m_red, false, true, item); });
    connect(m_red.bots, &QListWidget::itemChanged, this,
            [this](QListWidgetItem *item) { itemClicked(m_red, m_blue, true, false, item); });
    connect(m_blue.bots, &QListWidget::itemChanged, this,
            [this](QListWidgetItem *item) { itemClicked(m_blue, m_red, false, false, item); });
}

void CtfSpawnDialog::applyMode()
{
    const bool teams = m_teamsOpt->isChecked();
    for (Side *side : {&m_red, &m_blue}) {
        setShown(side->teams, teams);
        setShown(side->botTotal, teams);
        setShown(side->bots, !teams);
        // The ratio label serves both modes, so it is recounted after a switch: 2/5 for teams may
        // become 0/12 for bots.
        updateSide(*side);
    }
}

void CtfSpawnDialog::updateSide(Side &side)
{
    const bool teams = m_teamsOpt->isChecked();
    side.selected->setText(ratio(teams ? side.teams : side.bots));
    // The bot total belongs to teams mode. In bots mode the label is hidden and keeps its old text
    // until applyMode comes back here with teams chosen.
    if (teams)
        side.botTotal->setText(botsText(botsOfRows(m_store, markedRows(side.teams))));
}

// Refuses a mark whose row is already marked in the opposing list of the same kind; any other
// change just recounts the changed side. The other side is never altered, so its labels stay
// right.
void CtfSpawnDialog::itemClicked(Side &side, Side &other, bool red, bool teamList, QListWidgetItem *item)
{
    if (m_updating || !item)
        return;
    QListWidget *mine = teamList ? side.teams : side.bots;
    QListWidget *theirs = teamList ? other.teams : other.bots;
    // Entries are matched by row, not by name, so two teams with the same name are still told
    // apart. This holds as long as both sides are filled from the same list in the same order.
    const int row = mine->row(item);
    QListWidgetItem *opposite = theirs->item(row);
    // Taking a mark away passes this test and goes on to the recount. With row 2 marked on red,
    // marking row 2 on blue is refused, while row 3 is accepted.
    if (item->checkState() == Qt::Checked && opposite && opposite->checkState() == Qt::Checked) {
        m_seam.message(teamList ? TeamTaken : BotTaken,
                       item->text() + (red ? QStringLiteral(" is already selected to be on the Blue Team.")
                                           : QStringLiteral(" is already selected to be on the Red Team.")),
                       UserSeam::Icon::Information);
        // setCheckState emits itemChanged again, and the flag makes that nested call return at
        // once. The labels were not yet updated for the refused mark, so they already show the
        // right counts.
        m_updating = true;
        item->setCheckState(Qt::Unchecked);
        m_updating = false;
        return;
    }
    updateSide(side);
}

// In teams mode the marked teams are replaced by their members in row order: rows 0 and 3 with
// members a, b and c give a, b, c. Duplicates are not removed here, so a bot in two marked teams
// is listed twice.
QStringList CtfSpawnDialog::sideNames(const Side &side) const
{
    if (m_botsOpt->isChecked())
        return markedNames(side.bots);
    QStringList names;
    for (int row : markedRows(side.teams))
        names += membersOfRow(m_store, row);
    return names;
}

// Replaces the text in the selection on each Close, even when nothing is marked. The result is
// also returned because closeDialog needs its list of names left out.
SpawnText CtfSpawnDialog::keepSpawnText()
{
    const SpawnText spawn = CTFCommand(sideNames(m_red), sideNames(m_blue));
    m_selection.setCTFSpawnCommand(spawn.text);
    return spawn;
}

} // namespace kzm
