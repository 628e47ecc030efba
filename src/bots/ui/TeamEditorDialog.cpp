/*
 * Supplies the team table, the controls and the checks for the shared browse and edit cycle. Two
 * lists take turns in one grid cell: m_playersList shows the team's members while browsing, and
 * m_playersCheck offers the named bots with tick boxes while editing. showFields() fills the
 * first, fillEditLists() the second, and editingChanged() swaps them. writeFields() does its
 * checks before it touches the TeamEntry, and falls back on the m_old snapshot for some boxes left
 * empty. A click on a member opens a menu that leads to the bot editor, which works on the same
 * store.
 */
#include "bots/ui/TeamEditorDialog.h"

#include "bots/BotsCfgNames.h"
#include "bots/BotsStore.h"
#include "bots/ui/BotEditorDialog.h"
#include "bots/ui/EditorWidgets.h"
#include "platform/UserSeam.h"

#include <QAction>
#include <QComboBox>
#include <QCursor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace kzm {

namespace {

using editorwidgets::label;
using editorwidgets::list;

const QString EditBotCaption = QStringLiteral("Edit Bot Settings in Editor...");

} // namespace

// The base class's hooks already reach the overrides below while this body runs, so the opening
// steps can use them. They come last because setEditing(false) needs the buttons, m_fields and
// both member lists.
TeamEditorDialog::TeamEditorDialog(BotsStore &store, UserSeam &user, GameLocation &location,
                                   std::function<void()> discardSpawnDialogs, QWidget *parent)
    : EntryEditorDialog(
          {QStringLiteral("Team"), QStringLiteral("Total Teams: "), MaxTeams, BotsCfgField::TeamName},
          QStringLiteral("frmTeams"), QStringLiteral("Team Configuration"), store, user, location,
          std::move(discardSpawnDialogs), parent),
      m_runBotEditor([](BotEditorDialog &editor) { editor.exec(); })
{
    // Qt's default tab order is the order of construction, so moving a control in this sequence
    // also moves it for the Tab key.
    m_names = list(QStringLiteral("TeamName"), QStringLiteral("Team Name"), this);
    m_teamAbbrev = new QLineEdit(this);
    m_teamAbbrev->setObjectName(QStringLiteral("TeamAbbrev"));
    m_teamAbbrev->setToolTip(QStringLiteral("Team Abbreviation"));
    m_model = list(QStringLiteral("TeamModel"), QStringLiteral("Teams Model"), this);
    m_skin = list(QStringLiteral("TeamSkin"), QStringLiteral("Default Team Skin"), this);
    m_playersList = new QListWidget(this);
    m_playersList->setObjectName(QStringLiteral("Players_List"));
    m_playersList->setToolTip(QStringLiteral("Players on Team"));
    // The lists have no caption; Qt names a list by no label anyway.
    m_playersList->setAccessibleName(QStringLiteral("Players on Team"));
    m_playersList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_playersCheck = new QListWidget(this);
    m_playersCheck->setObjectName(QStringLiteral("Players_Check"));
    m_playersCheck->setToolTip(QStringLiteral("Select or remove players on team."));
    m_playersCheck->setAccessibleName(QStringLiteral("Players to select for the team"));
    m_playersCheck->setSelectionMode(QAbstractItemView::SingleSelection);
    m_playersCheck->hide();
    // The first field gets the focus when editing starts. The member lists are left out because
    // editingChanged() enables and disables them itself.
    m_fields = {m_teamAbbrev, m_model, m_skin};

    m_count = new QLabel(QStringLiteral("Total Teams: "), this);
    m_count->setObjectName(QStringLiteral("lblNumberOfTeams"));
    m_numberOfPlayers = new QLabel(QStringLiteral("Total Bots on Team: "), this);
    m_numberOfPlayers->setObjectName(QStringLiteral("lblNumberOfPlayers"));

    QHBoxLayout *buttons = makeButtons();

    m_editMenu = new QMenu(this);
    m_editMenu->setObjectName(QStringLiteral("mnuEdit"));
    m_editBot = m_editMenu->addAction(EditBotCaption);
    m_editBot->setObjectName(QStringLiteral("mnuEditBot"));

    auto *fields = new QGridLayout;
    fields->addWidget(label(QStringLiteral("lblTeamName"), QStringLiteral("Team Name:"), m_names, this), 0,
                      0);
    fields->addWidget(m_names, 0, 1);
    fields->addWidget(
        label(QStringLiteral("lblAbbreviation"), QStringLiteral("Abbreviation:"), m_teamAbbrev, this), 1, 0);
    fields->addWidget(m_teamAbbrev, 1, 1);
    fields->addWidget(label(QStringLiteral("lblModel"), QStringLiteral("Model:"), m_model, this), 2, 0);
    fields->addWidget(m_model, 2, 1);
    fields->addWidget(label(QStringLiteral("lblSkin"), QStringLiteral("Skin:"), m_skin, this), 3, 0);
    fields->addWidget(m_skin, 3, 1);
    fields->addWidget(label(QStringLiteral("lblBots"), QStringLiteral("Bots:"), m_playersList, this), 4, 0,
                      Qt::AlignTop);
    // The two member lists share one place; only one shows at a time.
    fields->addWidget(m_playersList, 4, 1);
    fields->addWidget(m_playersCheck, 4, 1);

    auto *counts = new QHBoxLayout;
    counts->addWidget(m_count);
    counts->addStretch();
    counts->addWidget(m_numberOfPlayers);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(counts);
    layout->addLayout(buttons);
    // The dialog keeps to its layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connectControls();
    // itemChanged covers ticks made by mouse or keyboard and keeps the count current; itemClicked
    // lights Save even for a click that changes no tick.
    connect(m_playersCheck, &QListWidget::itemChanged, this, &TeamEditorDialog::onBotTicked);
    connect(m_playersCheck, &QListWidget::itemClicked, this, &TeamEditorDialog::EnableSave);
    connect(m_playersList, &QListWidget::itemClicked, this, &TeamEditorDialog::memberClicked);
    connect(m_editMenu, &QMenu::aboutToShow, this, &TeamEditorDialog::updateEditBotCaption);
    connect(m_editBot, &QAction::triggered, this, &TeamEditorDialog::editMemberBot);

    // Opening.
    setEditing(false);
    fillNames();
    if (m_store.TeamCount() == 0) {
        showNoEntry();
        m_user.message(QStringLiteral("Error finding Teams"),
                       QStringLiteral("There are no teams setup in your bots.cfg file."),
                       UserSeam::Icon::Warning);
    } else {
        m_names->setCurrentIndex(0);
        entryChosen();
        updateCount();
    }
}

int TeamEditorDialog::entryCount() const
{
    return m_store.TeamCount();
}

// This and the two readers below use the index unchecked. The base class calls them with a loop
// index under entryCount() or after hasCurrent() has held.
QString TeamEditorDialog::entryName(int index) const
{
    return m_store.TeamTable()[index].TeamName;
}

QString TeamEditorDialog::entryModel(int index) const
{
    return m_store.TeamTable()[index].TeamModel;
}

QString TeamEditorDialog::entrySkin(int index) const
{
    return m_store.TeamTable()[index].TeamSkin;
}

// Appends a team with a starting model and skin, which fillModelList() then selects if they are
// installed. If "male" is not in ModelTable, both boxes stay empty, and writeFields() takes the
// two values back from the snapshot.
void TeamEditorDialog::addEntry(const QString &name)
{
    TeamEntry team;
    team.TeamName = name;
    team.TeamModel = QStringLiteral("male");
    team.TeamSkin = QStringLiteral("grunt");
    m_store.addTeam(team);
}

void TeamEditorDialog::removeEntry(int index)
{
    m_store.DeleteTeam(index);
}

QString TeamEditorDialog::newEntryName(const QString &typed) const
{
    // Blanks alone make an empty name, and so no team.
    QString name = typed;
    // Inner blanks go as well, so "Red Team" becomes "RedTeam". Other white space stays.
    name.remove(QLatin1Char(' '));
    return name;
}

void TeamEditorDialog::updatePlayerCount(int count)
{
    m_numberOfPlayers->setText(QStringLiteral("Total Bots on Team: ") + QString::number(count));
}

int TeamEditorDialog::tickedCount() const
{
    int ticked = 0;
    for (int i = 0; i < m_playersCheck->count(); ++i)
        if (m_playersCheck->item(i)->checkState() == Qt::Checked)
            ++ticked;
    return ticked;
}

// Fills the browsing view and puts the member list in front. It does not depend on the editing
// state: cancelEdit() gets here before setEditing(false), saveEntry() after it.
void TeamEditorDialog::showFields()
{
    const TeamEntry &team = m_store.TeamTable()[m_current];
    m_teamAbbrev->setText(team.TeamAbbrev);
    {
        const QSignalBlocker blocker(m_playersCheck);
        m_playersCheck->clear();
    }
    m_playersCheck->hide();
    m_playersList->clear();
    m_playersList->show();
    m_playersList->addItems(team.members());
    updatePlayerCount(m_playersList->count());
}

void TeamEditorDialog::clearFields()
{
    m_teamAbbrev->clear();
    m_playersList->clear();
}

// Leaves no team chosen instead of going to the first one, so Edit and Delete do nothing until a
// name is picked. showNoEntry() has emptied m_playersList, so the count reads 0.
void TeamEditorDialog::showAfterCancelledNew()
{
    showNoEntry();
    updatePlayerCount(m_playersList->count());
}

// The name is not kept, because nothing changes it during editing. writeFields() reads this
// snapshot too, so it must be taken before editing starts and not just for Cancel.
void TeamEditorDialog::saveSnapshot()
{
    if (!hasCurrent())
        return;
    const TeamEntry &team = m_store.TeamTable()[m_current];
    m_old.abbrev = team.TeamAbbrev;
    m_old.model = team.TeamModel;
    m_old.skin = team.TeamSkin;
    m_old.members = team.members();
}

void TeamEditorDialog::restoreSnapshot()
{
    if (!hasCurrent())
        return;
    TeamEntry &team = m_store.TeamTable()[m_current];
    team.TeamAbbrev = m_old.abbrev;
    team.TeamModel = m_old.model;
    team.TeamSkin = m_old.skin;
    team.Members = m_old.members;
}

void TeamEditorDialog::fillEditLists()
{
    fillModelList();

    // fillModelList() lowers this flag on its way out, so it is raised again for the bot list.
    m_preventSaveEnable = true;
    const QStringList members = hasCurrent() ? m_store.TeamTable()[m_current].members() : QStringList();
    {
        // Inserting a row and then setting its flags and tick would emit itemChanged each time,
        // and onBotTicked() would recount a half-filled list. The count is set once at the end
        // instead.
        const QSignalBlocker blocker(m_playersCheck);
        m_playersCheck->clear();
        // A bot without a name cannot be a member; the bots after it can.
        for (const BotEntry &bot : m_store.BotTable()) {
            if (bot.BotName.isEmpty())
                continue;
            // Built with the list as parent, the item is inserted at the end and owned by the
            // list.
            auto *item = new QListWidgetItem(bot.BotName, m_playersCheck);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            // Case is ignored here, so a member "sarge" ticks the bot "Sarge"; saving then stores
            // the bot's spelling, because writeFields() takes the row's text.
            item->setCheckState(members.contains(bot.BotName, Qt::CaseInsensitive) ? Qt::Checked
                                                                                   : Qt::Unchecked);
        }
    }
    m_preventSaveEnable = false;
    updatePlayerCount(tickedCount());
}

void TeamEditorDialog::onBotTicked()
{
    EnableSave();
    updatePlayerCount(tickedCount());
}

// Starting to edit empties both lists, so fillEditLists() has to run afterwards to offer the bots.
// Going back empties nothing, which lets showFields() fill m_playersList either before or after
// this call.
void TeamEditorDialog::editingChanged(bool editing)
{
    if (editing) {
        m_playersList->clear();
        m_playersList->hide();
        m_playersList->setEnabled(false);
        {
            const QSignalBlocker blocker(m_playersCheck);
            m_playersCheck->clear();
        }
        m_playersCheck->show();
        m_playersCheck->setEnabled(true);
    } else {
        m_playersList->show();
        m_playersList->setEnabled(true);
        m_playersCheck->hide();
        m_playersCheck->setEnabled(false);
    }
}

// Works in two halves: every refusal returns false with the team untouched, and once the table
// entry is fetched nothing can refuse any more. saveEntry() has made sure that m_current is valid.
bool TeamEditorDialog::writeFields()
{
    const QString abbrevText = m_teamAbbrev->text();
    const QString modelText = m_model->currentText();
    const QString skinText = m_skin->currentText();
    // Collected from the rows, so the members are saved in the order of BotTable, whatever order
    // the team had before.
    QStringList members;
    for (int i = 0; i < m_playersCheck->count(); ++i)
        if (m_playersCheck->item(i)->checkState() == Qt::Checked)
            members.append(m_playersCheck->item(i)->text());

    // Refused before anything changes, so the user can put it right and save.
    if (!fitsBotsCfg(abbrevText, BotsCfgField::TeamAbbrev)) {
        m_user.message(QStringLiteral("Team Configuration"), botsCfgRefusedNameText(BotsCfgField::TeamAbbrev),
                       UserSeam::Icon::Warning);
        return false;
    }
    if (!m_store.canHold(abbrevText)) {
        m_user.message(QStringLiteral("Team Configuration"), m_store.unheldTextMessage(abbrevText),
                       UserSeam::Icon::Warning);
        return false;
    }
    // Gathers all the unfit names first, so one message can list every bot to untick.
    QStringList unfit;
    for (const QString &member : members)
        if (!fitsBotsCfg(member, BotsCfgField::BotName))
            unfit.append(member);
    if (!unfit.isEmpty()) {
        // Read from a file, such a bot's line stands; as a member it would
        // not read back (a "/" would be taken for the team's model).
        m_user.message(QStringLiteral("Team Configuration"),
                       botsCfgRefusedNameText(BotsCfgField::BotName) +
                           QStringLiteral("\r\nUntick these bots, then save again:\r\n") +
                           unfit.join(QStringLiteral("\r\n")),
                       UserSeam::Icon::Warning);
        return false;
    }
    // Exactly MaxMembers ticks are still accepted.
    if (members.size() > MaxMembers) {
        m_user.message(QStringLiteral("Too many bots on team"),
                       QStringLiteral("A team can hold at most %1 bots, and %2 are ticked. "
                                      "Untick some of them, then save again.")
                           .arg(MaxMembers)
                           .arg(members.size()),
                       UserSeam::Icon::Warning);
        return false;
    }

    TeamEntry &team = m_store.TeamTable()[m_current];
    // An empty box means "keep": clearing the abbreviation, or having no model selected, stores
    // the value from the snapshot.
    team.TeamAbbrev = abbrevText.isEmpty() ? m_old.abbrev : abbrevText;
    team.TeamModel = modelText.isEmpty() ? m_old.model : modelText;
    // Settles the skin from which of the two texts are empty. Model "NONE" without a skin gives
    // the skin "None", two empty texts keep the old skin, and a chosen skin is stored as it
    // stands.
    if (modelText.compare(QStringLiteral("NONE"), Qt::CaseInsensitive) == 0 && skinText.isEmpty()) {
        team.TeamSkin = QStringLiteral("None");
    } else if (modelText.isEmpty() && skinText.isEmpty()) {
        // The team's model folder is gone, so no model or skin could be
        // chosen: the team keeps the skin it had, as it keeps its model.
        team.TeamSkin = m_old.skin;
    } else if (modelText.isEmpty() || !skinText.isEmpty()) {
        team.TeamSkin = skinText;
    } else {
        // A real model without a skin ends here. If a team with skin "grunt" is switched to a
        // model that lacks it, onModelChosen() leaves the skin empty; saved like that, both values
        // become "None", replacing the model stored a few lines above.
        team.TeamModel = QStringLiteral("None");
        team.TeamSkin = QStringLiteral("None");
    }
    team.Members = members;
    return true;
}

// A list can have a current item that is not selected, so both are checked. An empty result stands
// for no member.
QString TeamEditorDialog::selectedMember() const
{
    const QListWidgetItem *item = m_playersList->currentItem();
    return item && item->isSelected() ? item->text() : QString();
}

void TeamEditorDialog::updateEditBotCaption()
{
    // Runs each time the menu is about to show; with no member selected the caption stays as it
    // was.
    const QString member = selectedMember();
    if (!member.isEmpty())
        m_editBot->setText(QStringLiteral("Edit ") + member + QStringLiteral("..."));
}

void TeamEditorDialog::memberClicked(QListWidgetItem *item)
{
    if (!item)
        return;
    m_editBot->setText(QStringLiteral("Edit ") + item->text() + QStringLiteral("..."));
    // popup() returns at once, so the choice arrives later through editMemberBot(), which reads
    // the selection again and is not handed this item.
    m_editMenu->popup(QCursor::pos());
}

void TeamEditorDialog::editMemberBot()
{
    // A copy of the name, so the walk below does not depend on the list item staying in place.
    const QString member = selectedMember();
    if (member.isEmpty())
        return;
    // The bot editor may delete bots; the walk checks the table afresh each step.
    for (int i = 0; i < m_store.BotCount(); ++i) {
        // Case counts here, unlike in the ticking: a member "sarge" does not open the bot "Sarge".
        if (m_store.BotTable()[i].BotName != member)
            continue;
        // A fresh editor for each match, destroyed at the end of the step, so the runner must be
        // finished with it when it returns. The default exec() blocks until the user closes it,
        // and so two bots of one name are edited one after the other.
        BotEditorDialog editor(m_store, m_user, m_location, m_discardSpawnDialogs, this);
        editor.selectBot(i);
        m_runBotEditor(editor);
    }
}

} // namespace kzm
