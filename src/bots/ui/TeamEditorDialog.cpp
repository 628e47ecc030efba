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

using editorwidgets::list;
using editorwidgets::button;
using editorwidgets::label;

const QString EditBotCaption = QStringLiteral("Edit Bot Settings in Editor...");

int indexOfIgnoringCase(const QStringList &items, const QString &text)
{
    for (int i = 0; i < items.size(); ++i)
        if (items[i].compare(text, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool containsIgnoringCase(const QStringList &items, const QString &text)
{
    return indexOfIgnoringCase(items, text) >= 0;
}

} // namespace

TeamEditorDialog::TeamEditorDialog(BotsStore &store, UserSeam &user, GameLocation &location,
                                   std::function<void()> discardSpawnDialogs, QWidget *parent)
    : QDialog(parent), m_store(store), m_user(user), m_location(location),
      m_discardSpawnDialogs(std::move(discardSpawnDialogs)),
      m_runBotEditor([](BotEditorDialog &editor) { editor.exec(); })
{
    setObjectName(QStringLiteral("frmTeams"));
    setWindowTitle(QStringLiteral("Team Configuration"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setModal(true);

    m_teamName = list(QStringLiteral("TeamName"), QStringLiteral("Team Name"), this);
    m_teamAbbrev = new QLineEdit(this);
    m_teamAbbrev->setObjectName(QStringLiteral("TeamAbbrev"));
    m_teamAbbrev->setToolTip(QStringLiteral("Team Abbreviation"));
    m_teamModel = list(QStringLiteral("TeamModel"), QStringLiteral("Teams Model"), this);
    m_teamSkin = list(QStringLiteral("TeamSkin"), QStringLiteral("Default Team Skin"), this);
    m_playersList = new QListWidget(this);
    m_playersList->setObjectName(QStringLiteral("Players_List"));
    m_playersList->setToolTip(QStringLiteral("Players on Team"));
    m_playersList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_playersCheck = new QListWidget(this);
    m_playersCheck->setObjectName(QStringLiteral("Players_Check"));
    m_playersCheck->setToolTip(QStringLiteral("Select or remove players on team."));
    m_playersCheck->setSelectionMode(QAbstractItemView::SingleSelection);
    m_playersCheck->hide();

    m_numberOfTeams = new QLabel(QStringLiteral("Total Teams: "), this);
    m_numberOfTeams->setObjectName(QStringLiteral("lblNumberOfTeams"));
    m_numberOfPlayers = new QLabel(QStringLiteral("Total Bots on Team: "), this);
    m_numberOfPlayers->setObjectName(QStringLiteral("lblNumberOfPlayers"));

    m_new = button(QStringLiteral("TeamNew"), QStringLiteral("&New"), QStringLiteral("New Team"), this);
    m_edit = button(QStringLiteral("TeamEdit"), QStringLiteral("&Edit"), QStringLiteral("Edit Team"), this);
    m_delete =
        button(QStringLiteral("TeamDel"), QStringLiteral("&Delete"), QStringLiteral("Delete Team"), this);
    m_cancel =
        button(QStringLiteral("Cancel"), QStringLiteral("&Cancel"), QStringLiteral("Cancel Changes"), this);
    m_save = button(QStringLiteral("Savebut"), QStringLiteral("S&ave"), QStringLiteral("Save Changes"), this);
    m_close = button(QStringLiteral("Closebut"), QStringLiteral("Cl&ose"), QStringLiteral("Close"), this);
    m_close->setDefault(true);

    m_editMenu = new QMenu(this);
    m_editMenu->setObjectName(QStringLiteral("mnuEdit"));
    m_editBot = m_editMenu->addAction(EditBotCaption);
    m_editBot->setObjectName(QStringLiteral("mnuEditBot"));

    auto *fields = new QGridLayout;
    fields->addWidget(label(QStringLiteral("lblTeamName"), QStringLiteral("Team Name:"), m_teamName, this), 0,
                      0);
    fields->addWidget(m_teamName, 0, 1);
    fields->addWidget(
        label(QStringLiteral("lblAbbreviation"), QStringLiteral("Abbreviation:"), m_teamAbbrev, this), 1, 0);
    fields->addWidget(m_teamAbbrev, 1, 1);
    fields->addWidget(label(QStringLiteral("lblModel"), QStringLiteral("Model:"), m_teamModel, this), 2, 0);
    fields->addWidget(m_teamModel, 2, 1);
    fields->addWidget(label(QStringLiteral("lblSkin"), QStringLiteral("Skin:"), m_teamSkin, this), 3, 0);
    fields->addWidget(m_teamSkin, 3, 1);
    fields->addWidget(label(QStringLiteral("lblBots"), QStringLiteral("Bots:"), m_playersList, this), 4, 0,
                      Qt::AlignTop);
    // The two member lists share one place; only one shows at a time.
    fields->addWidget(m_playersList, 4, 1);
    fields->addWidget(m_playersCheck, 4, 1);

    auto *counts = new QHBoxLayout;
    counts->addWidget(m_numberOfTeams);
    counts->addStretch();
    counts->addWidget(m_numberOfPlayers);

    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {m_new, m_edit, m_delete, m_cancel, m_save, m_close})
        buttons->addWidget(b);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(counts);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The user's choices only; code that selects calls the handlers itself.
    connect(m_teamName, &QComboBox::activated, this, &TeamEditorDialog::onTeamChosen);
    connect(m_teamModel, &QComboBox::activated, this, &TeamEditorDialog::onModelChosen);
    connect(m_teamSkin, &QComboBox::activated, this, &TeamEditorDialog::onSkinChosen);
    connect(m_playersCheck, &QListWidget::itemChanged, this, &TeamEditorDialog::onBotTicked);
    connect(m_playersCheck, &QListWidget::itemClicked, this, &TeamEditorDialog::EnableTeamSave);
    connect(m_playersList, &QListWidget::itemClicked, this, &TeamEditorDialog::memberClicked);
    connect(m_editMenu, &QMenu::aboutToShow, this, &TeamEditorDialog::updateEditBotCaption);
    connect(m_editBot, &QAction::triggered, this, &TeamEditorDialog::editMemberBot);

    connect(m_new, &QPushButton::clicked, this, &TeamEditorDialog::newTeam);
    connect(m_edit, &QPushButton::clicked, this, &TeamEditorDialog::editTeam);
    connect(m_delete, &QPushButton::clicked, this, &TeamEditorDialog::deleteTeam);
    connect(m_cancel, &QPushButton::clicked, this, &TeamEditorDialog::cancelEdit);
    connect(m_save, &QPushButton::clicked, this, &TeamEditorDialog::saveTeam);
    connect(m_close, &QPushButton::clicked, this, &TeamEditorDialog::close);

    // Opening.
    DisableTeamEditing();
    fillTeamNames();
    if (m_store.TeamCount() == 0) {
        showNoTeam();
        m_user.message(QStringLiteral("Error finding Teams"),
                       QStringLiteral("There are no teams setup in your bots.cfg file."),
                       UserSeam::Icon::Warning);
    } else {
        m_teamName->setCurrentIndex(0);
        onTeamChosen();
        updateTeamCount();
    }
}

bool TeamEditorDialog::hasCurrentTeam() const
{
    return m_current >= 0 && m_current < m_store.TeamCount();
}

void TeamEditorDialog::fillTeamNames()
{
    m_teamName->clear();
    QStringList names;
    names.reserve(m_store.TeamCount());
    for (const TeamEntry &team : m_store.TeamTable())
        names.append(team.TeamName);
    m_teamName->addItems(names);
    m_teamName->setCurrentIndex(-1);
}

void TeamEditorDialog::updateTeamCount()
{
    m_numberOfTeams->setText(QStringLiteral("Total Teams: ") + QString::number(m_store.TeamCount()));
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

void TeamEditorDialog::onTeamChosen()
{
    const int index = m_teamName->currentIndex();
    if (index < 0 || index >= m_store.TeamCount()) {
        showNoTeam();
        return;
    }
    m_current = index;
    ShowTeam();
    updatePlayerCount(m_playersList->count());
}

void TeamEditorDialog::ShowTeam()
{
    if (!hasCurrentTeam()) {
        showNoTeam();
        return;
    }
    const TeamEntry &team = m_store.TeamTable()[m_current];
    m_skinUpdate = false;
    m_preventSaveEnable = true;

    m_teamAbbrev->setText(team.TeamAbbrev);
    m_teamModel->clear();
    m_teamModel->addItem(team.TeamModel);
    m_teamModel->setCurrentIndex(0);
    onModelChosen();
    m_teamSkin->clear();
    m_teamSkin->addItem(team.TeamSkin);
    m_teamSkin->setCurrentIndex(0);
    onSkinChosen();

    {
        const QSignalBlocker blocker(m_playersCheck);
        m_playersCheck->clear();
    }
    m_playersCheck->hide();
    m_playersList->clear();
    m_playersList->show();
    m_playersList->addItems(team.members());

    m_preventSaveEnable = false;
    m_skinUpdate = true;
}

void TeamEditorDialog::showNoTeam()
{
    m_current = -1;
    m_teamAbbrev->clear();
    m_teamModel->clear();
    m_teamSkin->clear();
    m_playersList->clear();
}

void TeamEditorDialog::SaveTeamSnapshot()
{
    if (!hasCurrentTeam())
        return;
    const TeamEntry &team = m_store.TeamTable()[m_current];
    m_old.abbrev = team.TeamAbbrev;
    m_old.model = team.TeamModel;
    m_old.skin = team.TeamSkin;
    m_old.members = team.members();
}

void TeamEditorDialog::RestoreTeamSnapshot()
{
    if (!hasCurrentTeam())
        return;
    TeamEntry &team = m_store.TeamTable()[m_current];
    team.TeamAbbrev = m_old.abbrev;
    team.TeamModel = m_old.model;
    team.TeamSkin = m_old.skin;
    team.Members = m_old.members;
}

void TeamEditorDialog::FillTeamEditLists()
{
    m_preventSaveEnable = true;
    m_skinUpdate = true;
    m_teamModel->clear();
    QStringList folders;
    for (const ModelEntry &model : m_store.ModelTable()) {
        if (model.Folder.isEmpty())
            break;
        folders.append(model.Folder);
    }
    m_teamModel->addItems(folders);
    const QString model = hasCurrentTeam() ? m_store.TeamTable()[m_current].TeamModel : QString();
    m_teamModel->setCurrentIndex(indexOfIgnoringCase(folders, model));
    // Even when nothing matches: the skin list is then emptied.
    onModelChosen();

    m_preventSaveEnable = true;
    const QStringList members = hasCurrentTeam() ? m_store.TeamTable()[m_current].members() : QStringList();
    {
        const QSignalBlocker blocker(m_playersCheck);
        m_playersCheck->clear();
        // A bot without a name cannot be a member; the bots after it can.
        for (const BotEntry &bot : m_store.BotTable()) {
            if (bot.BotName.isEmpty())
                continue;
            auto *item = new QListWidgetItem(bot.BotName, m_playersCheck);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            item->setCheckState(containsIgnoringCase(members, bot.BotName) ? Qt::Checked : Qt::Unchecked);
        }
    }
    m_preventSaveEnable = false;
}

void TeamEditorDialog::onModelChosen()
{
    EnableTeamSave();
    if (!m_skinUpdate)
        return;
    m_preventSaveEnable = true;
    m_teamSkin->clear();
    QStringList skins;
    const int index = m_teamModel->currentIndex();
    if (index >= 0 && index < m_store.ModelCount()) {
        for (const QString &skin : m_store.ModelTable()[index].Skins) {
            if (skin.isEmpty())
                break;
            skins.append(skin);
        }
    }
    m_teamSkin->addItems(skins);
    const QString skin = hasCurrentTeam() ? m_store.TeamTable()[m_current].TeamSkin : QString();
    m_teamSkin->setCurrentIndex(indexOfIgnoringCase(skins, skin));
    m_preventSaveEnable = false;
}

void TeamEditorDialog::onSkinChosen()
{
    EnableTeamSave();
}

void TeamEditorDialog::onBotTicked()
{
    EnableTeamSave();
    updatePlayerCount(tickedCount());
}

void TeamEditorDialog::EnableTeamEditing()
{
    m_editing = true;
    m_teamName->setEnabled(false);
    for (QWidget *field : std::initializer_list<QWidget *>{m_teamAbbrev, m_teamModel, m_teamSkin, m_cancel})
        field->setEnabled(true);
    for (QPushButton *b : {m_edit, m_new, m_delete, m_close})
        b->setEnabled(false);
    m_playersList->clear();
    m_playersList->hide();
    m_playersList->setEnabled(false);
    {
        const QSignalBlocker blocker(m_playersCheck);
        m_playersCheck->clear();
    }
    m_playersCheck->show();
    m_playersCheck->setEnabled(true);
}

void TeamEditorDialog::DisableTeamEditing()
{
    m_editing = false;
    m_teamName->setEnabled(true);
    for (QWidget *field : std::initializer_list<QWidget *>{m_teamAbbrev, m_teamModel, m_teamSkin, m_cancel})
        field->setEnabled(false);
    for (QPushButton *b : {m_edit, m_new, m_delete, m_close})
        b->setEnabled(true);
    m_playersList->show();
    m_playersList->setEnabled(true);
    m_playersCheck->hide();
    m_playersCheck->setEnabled(false);
    m_save->setEnabled(false);
}

void TeamEditorDialog::EnableTeamSave()
{
    if (!m_preventSaveEnable)
        m_save->setEnabled(true);
}

void TeamEditorDialog::newTeam()
{
    if (m_editing)
        return;
    const QString title = QStringLiteral("New Team Name");
    const auto answer = m_user.askText(title, QStringLiteral("Enter name of new Team:"), QString());
    if (!answer || answer->isEmpty())
        return;
    QString name = *answer;
    name.remove(QLatin1Char(' '));
    // Blanks alone would make a team without a name.
    if (name.isEmpty())
        return;
    if (!fitsBotsCfg(name, BotsCfgField::TeamName)) {
        m_user.message(title, botsCfgRefusedNameText(BotsCfgField::TeamName), UserSeam::Icon::Warning);
        return;
    }
    if (!m_store.canHold(name)) {
        m_user.message(title, m_store.unheldTextMessage(name), UserSeam::Icon::Warning);
        return;
    }
    if (m_store.TeamCount() >= MaxTeams) {
        m_user.message(
            title,
            QStringLiteral("There is no room for another team: KZM holds at most %1 teams.").arg(MaxTeams),
            UserSeam::Icon::Warning);
        return;
    }
    if (m_discardSpawnDialogs)
        m_discardSpawnDialogs();
    m_edit->setEnabled(false);
    m_delete->setEnabled(false);
    m_save->setEnabled(true);
    m_close->setEnabled(false);

    TeamEntry team;
    team.TeamName = name;
    team.TeamModel = QStringLiteral("male");
    team.TeamSkin = QStringLiteral("grunt");
    m_store.addTeam(team);

    fillTeamNames();
    m_teamName->setCurrentIndex(m_teamName->count() - 1);
    onTeamChosen();
    SaveTeamSnapshot();
    EnableTeamEditing();
    FillTeamEditLists();
    m_newTeam = true;
}

void TeamEditorDialog::editTeam()
{
    if (m_editing || m_store.TeamCount() < 1)
        return;
    const int index = m_teamName->currentIndex();
    if (index < 0 || index >= m_store.TeamCount())
        return;
    m_current = index;
    SaveTeamSnapshot();
    EnableTeamEditing();
    FillTeamEditLists();
    updatePlayerCount(tickedCount());
}

void TeamEditorDialog::saveTeam()
{
    if (!m_editing || !hasCurrentTeam())
        return;
    const QString abbrevText = m_teamAbbrev->text();
    const QString modelText = m_teamModel->currentText();
    const QString skinText = m_teamSkin->currentText();
    QStringList members;
    for (int i = 0; i < m_playersCheck->count(); ++i)
        if (m_playersCheck->item(i)->checkState() == Qt::Checked)
            members.append(m_playersCheck->item(i)->text());

    // Refused before anything changes, so the user can put it right and save.
    if (!fitsBotsCfg(abbrevText, BotsCfgField::TeamAbbrev)) {
        m_user.message(QStringLiteral("Team Configuration"), botsCfgRefusedNameText(BotsCfgField::TeamAbbrev),
                       UserSeam::Icon::Warning);
        return;
    }
    if (!m_store.canHold(abbrevText)) {
        m_user.message(QStringLiteral("Team Configuration"), m_store.unheldTextMessage(abbrevText),
                       UserSeam::Icon::Warning);
        return;
    }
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
        return;
    }
    if (members.size() > MaxMembers) {
        m_user.message(QStringLiteral("Too many bots on team"),
                       QStringLiteral("A team can hold at most %1 bots, and %2 are ticked. "
                                      "Untick some of them, then save again.")
                           .arg(MaxMembers)
                           .arg(members.size()),
                       UserSeam::Icon::Warning);
        return;
    }

    TeamEntry &team = m_store.TeamTable()[m_current];
    team.TeamAbbrev = abbrevText.isEmpty() ? m_old.abbrev : abbrevText;
    team.TeamModel = modelText.isEmpty() ? m_old.model : modelText;
    if (modelText.compare(QStringLiteral("NONE"), Qt::CaseInsensitive) == 0 && skinText.isEmpty()) {
        team.TeamSkin = QStringLiteral("None");
    } else if (modelText.isEmpty() && skinText.isEmpty()) {
        // The team's model folder is gone, so no model or skin could be
        // chosen: the team keeps the skin it had, as it keeps its model.
        team.TeamSkin = m_old.skin;
    } else if (modelText.isEmpty() || !skinText.isEmpty()) {
        team.TeamSkin = skinText;
    } else {
        team.TeamModel = QStringLiteral("None");
        team.TeamSkin = QStringLiteral("None");
    }
    team.Members = members;

    updateTeamCount();
    m_newTeam = false;
    DisableTeamEditing();
    ShowTeam();
    updatePlayerCount(m_playersList->count());
    m_old.members.clear();
}

void TeamEditorDialog::cancelEdit()
{
    if (!m_editing)
        return;
    if (m_newTeam) {
        m_store.DeleteTeam(m_current);
        fillTeamNames();
        showNoTeam();
    } else {
        RestoreTeamSnapshot();
        ShowTeam();
    }
    DisableTeamEditing();
    m_newTeam = false;
    updatePlayerCount(m_playersList->count());
    m_old.members.clear();
}

void TeamEditorDialog::deleteTeam()
{
    if (m_editing || m_store.TeamCount() < 1 || !hasCurrentTeam())
        return;
    const QString name = m_store.TeamTable()[m_current].TeamName;
    if (!m_user.askYesNo(QStringLiteral("Confirm Team Delete"),
                         QStringLiteral("You are about to delete ") + name +
                             QStringLiteral(".  Are you sure?"),
                         UserSeam::Icon::Critical, true))
        return;
    m_store.DeleteTeam(m_current);
    updateTeamCount();
    fillTeamNames();
    if (m_store.TeamCount() > 0) {
        m_teamName->setCurrentIndex(0);
        onTeamChosen();
    } else {
        showNoTeam();
    }
}

QString TeamEditorDialog::selectedMember() const
{
    const QListWidgetItem *item = m_playersList->currentItem();
    return item && item->isSelected() ? item->text() : QString();
}

void TeamEditorDialog::updateEditBotCaption()
{
    const QString member = selectedMember();
    if (!member.isEmpty())
        m_editBot->setText(QStringLiteral("Edit ") + member + QStringLiteral("..."));
}

void TeamEditorDialog::memberClicked(QListWidgetItem *item)
{
    if (!item)
        return;
    m_editBot->setText(QStringLiteral("Edit ") + item->text() + QStringLiteral("..."));
    m_editMenu->popup(QCursor::pos());
}

void TeamEditorDialog::editMemberBot()
{
    const QString member = selectedMember();
    if (member.isEmpty())
        return;
    // The bot editor may delete bots; the walk checks the table afresh each step.
    for (int i = 0; i < m_store.BotCount(); ++i) {
        if (m_store.BotTable()[i].BotName != member)
            continue;
        BotEditorDialog editor(m_store, m_user, m_location, m_discardSpawnDialogs, this);
        editor.selectBot(i);
        m_runBotEditor(editor);
    }
}

void TeamEditorDialog::reject()
{
    // Close is off while editing; the title bar and Escape keep to that, so
    // an unsaved new team is never left behind half made.
    if (m_editing)
        return;
    QDialog::reject();
}

} // namespace kzm
