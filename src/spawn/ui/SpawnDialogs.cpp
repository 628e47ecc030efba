/*
 * Holds the spawn dialogs from list helpers to lifetime: a base dialog, a deathmatch and a
 * capture-the-flag dialog built on it, and the object that opens them. SpawnDialogs chooses a
 * dialog by game type and builds it on first use; the dialog lists the store's teams and bots and
 * recounts as rows are marked. Close turns the marks into a command text for the selection and
 * hides the dialog, so its marks last until the next opening. Closing by the window frame, or a
 * change in the store's entries, throws the dialog away. List rows must match the store's order,
 * as rows serve as indexes into it.
 */
#include "spawn/ui/SpawnDialogs.h"

#include "bots/BotsStore.h"
#include "launch/LaunchSettings.h"
#include "platform/UserSeam.h"
#include "platform/ui/ReadableColours.h"
#include "spawn/SpawnSelection.h"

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

namespace {

const QString TeamTaken = QStringLiteral("Team already taken");
const QString BotTaken = QStringLiteral("Bot already taken");

// SingleSelection limits the highlight to one row; it does not limit how many rows can be checked.
QListWidget *checkList(const QString &name, QWidget *parent)
{
    auto *list = new QListWidget(parent);
    list->setObjectName(name);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

// Starts the list afresh with nothing checked, in the order of names, so that row n of a list made
// from the store stands for entry n there.
void fill(QListWidget *list, const QStringList &names)
{
    list->clear();
    for (const QString &name : names) {
        auto *item = new QListWidgetItem(name, list);
        // These flags replace the item's defaults, which would also allow dragging. The names can
        // be checked but not edited.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        // Without a check state the row would be drawn with no check box.
        item->setCheckState(Qt::Unchecked);
    }
}

// Gives the checked rows from top to bottom, so the names and counts derived from them do not
// depend on the order of clicking.
QList<int> markedRows(const QListWidget *list)
{
    QList<int> rows;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked)
            rows.append(i);
    return rows;
}

// Returns the text of the checked rows in list order; equal names in different rows are all kept.
QStringList markedNames(const QListWidget *list)
{
    QStringList names;
    for (int row : markedRows(list))
        names.append(list->item(row)->text());
    return names;
}

// Reads both numbers from the list itself: three checks among eight rows give 3/8, and a list
// without rows gives 0/0.
QString ratio(const QListWidget *list)
{
    return QString::number(markedRows(list).size()) + QLatin1Char('/') + QString::number(list->count());
}

// The word does not change with the number, so a count of one reads "1 bots".
QString botsText(qsizetype count)
{
    return QString::number(count) + QStringLiteral(" bots");
}

QStringList botNames(const BotsStore &store)
{
    QStringList names;
    names.reserve(store.BotCount());
    for (const BotEntry &bot : store.BotTable())
        names.append(bot.BotName);
    return names;
}

QStringList teamNames(const BotsStore &store)
{
    QStringList names;
    names.reserve(store.TeamCount());
    for (const TeamEntry &team : store.TeamTable())
        names.append(team.TeamName);
    return names;
}

// The members of the team in a list row, up to its first empty slot; the
// rows are the store's order.
QStringList membersOfRow(const BotsStore &store, int row)
{
    // Guards the index below: a negative row, or one at or past the team count, yields no members.
    if (row < 0 || row >= store.TeamCount())
        return {};
    return store.TeamTable()[row].members();
}

// A bot that belongs to two of the teams counts once for each. Teams of 2 and 5 give 7, and an
// empty row list gives 0.
qsizetype botsOfRows(const BotsStore &store, const QList<int> &rows)
{
    qsizetype total = 0;
    for (int row : rows)
        total += membersOfRow(store, row).size();
    return total;
}

// An explicit setVisible(false) on a child lasts through the later show() of its dialog, so the
// mode can be set before the dialog is first seen.
void setShown(QWidget *widget, bool shown)
{
    widget->setVisible(shown);
    widget->setEnabled(shown);
}

// Callers can pass the list as it comes: an empty one shows nothing, otherwise all the names go
// into a single message.
void tellLeftOut(UserSeam &seam, const QString &title, const QStringList &leftOut)
{
    if (leftOut.isEmpty())
        return;
    seam.message(title,
                 QStringLiteral("These names hold a double quote, a line break or a NUL, which the game's "
                                "console cannot take, and were left out:") +
                     QStringLiteral("\r\n") + leftOut.join(QStringLiteral("\r\n")),
                 UserSeam::Icon::Information);
}

QLabel *label(const QString &name, const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

// A side's colour, made readable on a caption's background and a list's.
void colour(QWidget *widget, const QColor &color)
{
    // Labels paint with WindowText on Window, lists with Text on Base. Both pairs are set, so the
    // caller need not know which kind of widget it has.
    setReadableColour(widget, QPalette::WindowText, QPalette::Window, color);
    setReadableColour(widget, QPalette::Text, QPalette::Base, color);
}

} // namespace

// ---------------------------------------------------------------------------

SpawnDialog::SpawnDialog(BotsStore &store, SpawnSelection &selection, UserSeam &seam,
                         const QString &objectName, const QString &title, QWidget *parent)
    : QDialog(parent), m_store(store), m_selection(selection), m_seam(seam)
{
    // The object name identifies the dialog to code and style sheets; the title is seen by the
    // user and also heads the message about names left out.
    setObjectName(objectName);
    setWindowTitle(title);
    setModal(true);
}

// Creates the two choices that applyMode and the command builders read, so a derived constructor
// must call it before either of those runs.
QGroupBox *SpawnDialog::makeSpawnFrame()
{
    auto *frame = new QGroupBox(QStringLiteral("Spawn"), this);
    frame->setObjectName(QStringLiteral("fraSpawn"));
    // Both buttons have the frame as parent, which makes them exclude each other: checking one
    // unchecks the other.
    m_teamsOpt = new QRadioButton(QStringLiteral("Specific Teams"), frame);
    m_teamsOpt->setObjectName(QStringLiteral("TeamsOpt"));
    m_teamsOpt->setChecked(true);
    m_botsOpt = new QRadioButton(QStringLiteral("Specific Bots"), frame);
    m_botsOpt->setObjectName(QStringLiteral("Botsopt"));
    auto *layout = new QHBoxLayout(frame);
    layout->addWidget(m_teamsOpt);
    layout->addWidget(m_botsOpt);
    return frame;
}

// Sets m_close as well as returning it, and the derived constructors use the member. The button
// has no action until connectControls is called.
QPushButton *SpawnDialog::makeCloseButton()
{
    m_close = new QPushButton(QStringLiteral("&Close"), this);
    m_close->setObjectName(QStringLiteral("Close"));
    m_close->setToolTip(QStringLiteral("Close"));
    m_close->setDefault(true);
    m_close->setAutoDefault(true);
    return m_close;
}

void SpawnDialog::connectControls()
{
    for (QRadioButton *choice : {m_teamsOpt, m_botsOpt}) {
        connect(choice, &QRadioButton::toggled, this, [this](bool on) {
            // Each switch sends toggled twice, false from the button left and true from the one
            // chosen. Ignoring false avoids running applyMode twice.
            if (on)
                applyMode();
        });
    }
    connect(m_close, &QPushButton::clicked, this, &SpawnDialog::closeDialog);
}

// Stores the text while the dialog is still open, then hides it and reports names that could not
// go into the command. Since hide() is not a close, discardRequested is not emitted and the same
// marks show next time.
void SpawnDialog::closeDialog()
{
    const SpawnText spawn = keepSpawnText();
    hide();
    tellLeftOut(m_seam, windowTitle(), spawn.leftOut);
}

// Does not call keepSpawnText, so the selection keeps what an earlier Close gave it. QDialog's own
// handler is bypassed because it relies on reject(), which does nothing here and would leave the
// window open.
void SpawnDialog::closeEvent(QCloseEvent *event)
{
    event->accept();
    emit discardRequested();
}

// The base version would hide the dialog and keep its marks without building a text from them.
void SpawnDialog::reject()
{
    // Escape does nothing: only Close and the window frame leave the dialog.
}

// ---------------------------------------------------------------------------

LaunchDialog::LaunchDialog(BotsStore &store, SpawnSelection &selection, UserSeam &seam, QWidget *parent)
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
    // Pressing Enter after typing a name does not add it as an entry, so the box goes on offering
    // the names it was filled with.
    m_yourTeam->setInsertPolicy(QComboBox::NoInsert);
    // A buddy lets the label stand for the box, which gives the box its accessible name.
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
    // The first name added became the current one by itself. Undoing that keeps the first team of
    // the store from being taken as the user's own.
    m_yourTeam->setCurrentIndex(-1);
    m_yourTeam->setEditText(QString());
    m_updating = false;
    m_selectedTotal->setText(QStringLiteral("0/") + QString::number(m_store.TeamCount()));
    // Sets the first state from the radio buttons, with teams chosen, and must come after the
    // lists and labels it shows or hides exist.
    applyMode();

    connectControls();
    connect(m_teamList, &QListWidget::itemChanged, this, &LaunchDialog::teamClicked);
    connect(m_botList, &QListWidget::itemChanged, this, &LaunchDialog::botClicked);
    connect(m_yourTeam, &QComboBox::activated, this, &LaunchDialog::yourTeamPicked);
    // textEdited fires for typing but not for text set by code; a pick from the entries arrives
    // through activated instead.
    connect(m_yourTeam->lineEdit(), &QLineEdit::textEdited, this, &LaunchDialog::yourTeamTyped);
}

void LaunchDialog::applyMode()
{
    const bool teams = m_teamsOpt->isChecked();
    setShown(m_teamList, teams);
    setShown(m_yourTeam, teams);
    setShown(m_yourTeamLabel, teams);
    setShown(m_selBotTotal, teams);
    setShown(m_ySelBotTotal, teams);
    setShown(m_botList, !teams);
    // The bot totals are left alone here: they depend on the team marks and on Your Team, and
    // neither can be changed by the user in bots mode.
    updateSelectedTotal();
}

void LaunchDialog::updateSelectedTotal()
{
    m_selectedTotal->setText(ratio(m_teamsOpt->isChecked() ? m_teamList : m_botList));
}

// Takes the checked rows as indexes into the store's teams, so it depends on the list still being
// in store order.
void LaunchDialog::updateTeamBots()
{
    m_selBotTotal->setText(botsText(botsOfRows(m_store, markedRows(m_teamList))));
}

// Keeps the user's own team out of the opposing ones. Names are compared exactly, so "Reds" in the
// box does not block a team called "reds".
void LaunchDialog::teamClicked(QListWidgetItem *item)
{
    if (m_updating || !item)
        return;
    const QString yours = m_yourTeam->currentText();
    // Goes over every checked row because text typed into the box was not compared with the marks
    // when it was typed.
    for (int row : markedRows(m_teamList)) {
        QListWidgetItem *marked = m_teamList->item(row);
        if (marked->text() != yours)
            continue;
        m_seam.message(TeamTaken, marked->text() + QStringLiteral(" is already selected as your Team."),
                       UserSeam::Icon::Information);
        // The flag is up just for this one change, whose itemChanged would otherwise start
        // teamClicked again.
        m_updating = true;
        marked->setCheckState(Qt::Unchecked);
        m_updating = false;
        return;
    }
    updateSelectedTotal();
    updateTeamBots();
}

// Bots have no team of the user's to clash with, so a change needs just the new ratio.
void LaunchDialog::botClicked()
{
    if (!m_updating)
        updateSelectedTotal();
}

// The counterpart of teamClicked: here the box gives way and the mark stays. A free choice shows
// its member count.
void LaunchDialog::yourTeamPicked(int index)
{
    const QString picked = m_yourTeam->itemText(index);
    if (markedNames(m_teamList).contains(picked)) {
        m_seam.message(TeamTaken, picked + QStringLiteral(" is already selected as an opposing Team."),
                       UserSeam::Icon::Information);
        // Empties the box after a refusal. Since text set by code sends no textEdited, the reset
        // to "0 bots" is called directly.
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

// Drops the count of the last pick as soon as the text is edited, because a typed name is not
// searched for in the store.
void LaunchDialog::yourTeamTyped()
{
    m_ySelBotTotal->setText(botsText(0));
}

// The chosen mode decides which controls count. Marks in the hidden list stay but do not reach the
// command, and the new text replaces the one the selection held.
SpawnText LaunchDialog::keepSpawnText()
{
    const SpawnText spawn = m_botsOpt->isChecked()
                                ? DMBotsCommand(markedNames(m_botList))
                                : DMTeamsCommand(m_yourTeam->currentText(), markedNames(m_teamList));
    m_selection.setDMSpawnCommand(spawn.text);
    return spawn;
}

// ---------------------------------------------------------------------------

CTFLaunchDialog::CTFLaunchDialog(BotsStore &store, SpawnSelection &selection, UserSeam &seam, QWidget *parent)
    : SpawnDialog(store, selection, seam, QStringLiteral("frmCTFLaunch"),
                  QStringLiteral("Spawn Specific Bots/Teams for CTF game"), parent)
{
    QGroupBox *frame = makeSpawnFrame();
    const QColor darkRed(128, 0, 0);
    const QColor darkBlue(0, 0, 128);

    QLabel *redHead = label(QStringLiteral("lblRedTeam"), QStringLiteral("Red Team"), this);
    QLabel *blueHead = label(QStringLiteral("lblBlueTeam"), QStringLiteral("Blue Team"), this);
    // The fields are given in order: teams, bots, selected, botTotal. Each side gets widgets of
    // its own with the dialog as parent, so the dialog deletes them.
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
    // Teams and bots of one side occupy the same cell, and applyMode leaves just one of the two
    // visible.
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
    // Both sides get the same two name lists in the same order. itemClicked depends on this when
    // it looks up the opposing entry by row number.
    for (Side *side : {&m_red, &m_blue}) {
        fill(side->teams, teams);
        fill(side->bots, bots);
        side->selected->setText(QStringLiteral("0/") + QString::number(m_store.TeamCount()));
    }
    m_updating = false;
    applyMode();

    connectControls();
    // The four connections differ in the side passed first and in two flags: the first is true for
    // red, the second for a team list.
    connect(m_red.teams, &QListWidget::itemChanged, this,
            [this](QListWidgetItem *item) { itemClicked(m_red, m_blue, true, true, item); });
    connect(m_blue.teams, &QListWidget::itemChanged, this,
            [this](QListWidgetItem *item) { itemClicked(m_blue, m_red, false, true, item); });
    connect(m_red.bots, &QListWidget::itemChanged, this,
            [this](QListWidgetItem *item) { itemClicked(m_red, m_blue, true, false, item); });
    connect(m_blue.bots, &QListWidget::itemChanged, this,
            [this](QListWidgetItem *item) { itemClicked(m_blue, m_red, false, false, item); });
}

void CTFLaunchDialog::applyMode()
{
    const bool teams = m_teamsOpt->isChecked();
    for (Side *side : {&m_red, &m_blue}) {
        setShown(side->teams, teams);
        setShown(side->botTotal, teams);
        setShown(side->bots, !teams);
        // Brings the labels in line with the list now shown, since the ratio label is used for
        // teams and bots alike.
        updateSide(*side);
    }
}

void CTFLaunchDialog::updateSide(Side &side)
{
    const bool teams = m_teamsOpt->isChecked();
    side.selected->setText(ratio(teams ? side.teams : side.bots));
    // In bots mode the total is hidden, so it is left as it was; the switch back to teams passes
    // through here and recounts it.
    if (teams)
        side.botTotal->setText(botsText(botsOfRows(m_store, markedRows(side.teams))));
}

// Lets a team or bot stand on one side at a time. The side marked first keeps it, and the later
// mark is taken back after a message.
void CTFLaunchDialog::itemClicked(Side &side, Side &other, bool red, bool teamList, QListWidgetItem *item)
{
    // The flag is set while code changes check states, so changes that do not come from the user
    // end here.
    if (m_updating || !item)
        return;
    QListWidget *mine = teamList ? side.teams : side.bots;
    QListWidget *theirs = teamList ? other.teams : other.bots;
    const int row = mine->row(item);
    QListWidgetItem *opposite = theirs->item(row);
    // The clash needs both rows checked, so removing a mark is never refused. Marking row 4 on red
    // while blue holds row 4 is undone; if blue holds row 5 instead, it stands.
    if (item->checkState() == Qt::Checked && opposite && opposite->checkState() == Qt::Checked) {
        m_seam.message(teamList ? TeamTaken : BotTaken,
                       item->text() + (red ? QStringLiteral(" is already selected to be on the Blue Team.")
                                           : QStringLiteral(" is already selected to be on the Red Team.")),
                       UserSeam::Icon::Information);
        m_updating = true;
        item->setCheckState(Qt::Unchecked);
        m_updating = false;
        // Leaves without a recount: the refused mark never reached the labels, which still match
        // the list.
        return;
    }
    updateSide(side);
}

// Gives bot names in either mode, so CTFCommand need not know about teams. Marked teams are opened
// into their members one after another; with teams of 2 and 3 members the list has 5 names,
// repeats included.
QStringList CTFLaunchDialog::sideNames(const Side &side) const
{
    if (m_botsOpt->isChecked())
        return markedNames(side.bots);
    QStringList names;
    for (int row : markedRows(side.teams))
        names += membersOfRow(m_store, row);
    return names;
}

SpawnText CTFLaunchDialog::keepSpawnText()
{
    // Red must come first: both arguments are plain name lists, and their order alone tells the
    // sides apart.
    const SpawnText spawn = CTFCommand(sideNames(m_red), sideNames(m_blue));
    m_selection.setCTFSpawnCommand(spawn.text);
    return spawn;
}

// ---------------------------------------------------------------------------

SpawnDialogs::SpawnDialogs(BotsStore &store, SpawnSelection &selection, const LaunchSettings &settings,
                           UserSeam &seam, QWidget *parentWindow)
    : QObject(parentWindow), m_store(store), m_selection(selection), m_settings(settings), m_seam(seam),
      m_parent(parentWindow)
{
    // A gained or lost entry would leave open lists out of step with the store, whose entries are
    // looked up by row. Dropping the dialogs forces new lists on the next opening.
    connect(&m_store, &BotsStore::entriesAdded, this, &SpawnDialogs::discard);
    connect(&m_store, &BotsStore::entriesRemoved, this, &SpawnDialogs::discard);
}

SpawnDialogs::~SpawnDialogs()
{
    // This object and the dialogs are all children of the window, which may delete them in either
    // order. A dialog already gone has left its QPointer null, and deleting null has no effect.
    delete m_dm.data();
    delete m_ctf.data();
}

// Deathmatch is asked for first, then capture the flag; with neither chosen no dialog opens.
void SpawnDialogs::show()
{
    if (m_settings.choice(FieldId::optDM))
        show(false);
    else if (m_settings.choice(FieldId::optCTF))
        show(true);
}

// The dialog kept in slot, built when it is not; it leaves the slot when it
// asks to be discarded.
template <typename Dialog> Dialog *SpawnDialogs::ensure(QPointer<Dialog> &slot)
{
    // A QPointer turns null when its dialog is destroyed, so this also rebuilds one that was
    // deleted from elsewhere.
    if (!slot) {
        auto *built = new Dialog(m_store, m_selection, m_seam, m_parent);
        slot = built;
        connect(built, &Dialog::discardRequested, this, [&slot, built] {
            // A dialog dropped earlier may still report while it waits to be deleted. The
            // comparison keeps it from clearing a slot that by then holds a newer dialog.
            if (slot == built)
                slot = nullptr;
            // The dialog is still inside closeEvent when this runs, so it must not be deleted on
            // the spot.
            built->deleteLater();
        });
    }
    return slot;
}

// show() returns at once, unlike exec(), so results arrive through the selection on Close and not
// as a return value. raise() and activateWindow() bring a dialog that is already open to the
// front.
void SpawnDialogs::show(bool ctf)
{
    QDialog *dialog = ctf ? static_cast<QDialog *>(ensure(m_ctf)) : ensure(m_dm);
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

// Marks not yet kept by Close are lost, while the text already in the selection is left alone.
void SpawnDialogs::discard()
{
    if (m_dm) {
        // deleteLater waits for the event loop, so the dialog is taken off the screen first.
        m_dm->hide();
        m_dm->deleteLater();
        // The pointer would stay set until the deletion runs; clearing it now makes the next show
        // build a new dialog.
        m_dm = nullptr;
    }
    if (m_ctf) {
        m_ctf->hide();
        m_ctf->deleteLater();
        m_ctf = nullptr;
    }
}

} // namespace kzm
