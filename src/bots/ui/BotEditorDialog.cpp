#include "bots/ui/BotEditorDialog.h"

#include "bots/BotsCfgNames.h"
#include "bots/BotsStore.h"
#include "bots/ui/EditorWidgets.h"
#include "bots/ui/SkinThumbnail.h"
#include "platform/UserSeam.h"
#include "platform/ui/CharacterLimit.h"
#include "profile/GameLocation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kzm {

namespace {

using editorwidgets::list;
using editorwidgets::button;
using editorwidgets::label;

const QStringList &weaponNames()
{
    static const QStringList names = {
        QStringLiteral("BFG"),
        QStringLiteral("Shotgun"),
        QStringLiteral("Super Shotgun"),
        QStringLiteral("Machinegun"),
        QStringLiteral("Chaingun"),
        QStringLiteral("Grenade Launcher"),
        QStringLiteral("Rocket Launcher"),
        QStringLiteral("Hyperblaster"),
        QStringLiteral("Railgun"),
    };
    return names;
}

// Item value - 1 of a 1-5 list; a value outside 1-5 selects nothing.
int oneToFiveIndex(qint16 value)
{
    return value >= 1 && value <= 5 ? value - 1 : -1;
}

// Slot 1 is never offered and shows as BFG like 0 and below.
int weaponIndex(qint16 value)
{
    if (value > 9)
        return -1;
    return value > 0 ? value - 1 : 0;
}

qint16 flagValue(const QCheckBox *box, const BotSetting &stored)
{
    switch (box->checkState()) {
    case Qt::Checked:
        return 1;
    case Qt::Unchecked:
        return 0;
    case Qt::PartiallyChecked:
        break;
    }
    // Untouched since shown: the value that was neither 0 nor 1 stays.
    return stored.value();
}

int indexOfIgnoringCase(const QStringList &items, const QString &text)
{
    for (int i = 0; i < items.size(); ++i)
        if (items[i].compare(text, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace

BotEditorDialog::BotEditorDialog(BotsStore &store, UserSeam &user, GameLocation &location,
                                 std::function<void()> discardSpawnDialogs, QWidget *parent)
    : QDialog(parent), m_store(store), m_user(user), m_location(location),
      m_discardSpawnDialogs(std::move(discardSpawnDialogs))
{
    setObjectName(QStringLiteral("frmBots"));
    setWindowTitle(QStringLiteral("Bot Configuration"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setModal(true);

    m_playerList = list(QStringLiteral("PlayerList"), QStringLiteral("Bots Name"), this);
    m_playerModel = list(QStringLiteral("PlayerModel"), QStringLiteral("Bots Model"), this);
    m_playerSkin = list(QStringLiteral("PlayerSkin"), QStringLiteral("Bots Skin"), this);
    m_firingAccuracy = list(QStringLiteral("FiringAccuracy"), QStringLiteral("Firing Accuracy"), this);
    m_aggression = list(QStringLiteral("Aggression"), QStringLiteral("Aggressiveness"), this);
    m_combatSkill = list(QStringLiteral("CombatSkill"), QStringLiteral("Combat Skills"), this);
    m_favoriteWeapon = list(QStringLiteral("FavoriteWeapon"), QStringLiteral("Favorite Weapon"), this);
    m_averagePing = new QLineEdit(this);
    m_averagePing->setObjectName(QStringLiteral("AveragePing"));
    m_averagePing->setToolTip(QStringLiteral("Average Ping"));
    m_pingLimit = new CharacterLimit(PingCharacters, m_averagePing);
    m_averagePing->setValidator(m_pingLimit);
    m_quadFreak = new QCheckBox(QStringLiteral("Quad Freak"), this);
    m_quadFreak->setObjectName(QStringLiteral("QuadFreak"));
    m_quadFreak->setToolTip(QStringLiteral("Quad Freak"));
    m_camper = new QCheckBox(QStringLiteral("Camper"), this);
    m_camper->setObjectName(QStringLiteral("Camper"));
    m_camper->setToolTip(QStringLiteral("Camper"));

    m_thumbnail = new QLabel(this);
    m_thumbnail->setObjectName(QStringLiteral("picThumbNail"));
    m_thumbnail->setFixedSize(ThumbnailSide, ThumbnailSide);
    m_thumbnail->setFrameShape(QFrame::Box);
    m_thumbnail->hide();

    m_numberOfBots = new QLabel(QStringLiteral("Total Bots: "), this);
    m_numberOfBots->setObjectName(QStringLiteral("lblNumberOfBots"));
    m_numberOfBots->setToolTip(QStringLiteral("Total Number of Bots that KZM has found"));

    m_new = button(QStringLiteral("BotNew"), QStringLiteral("&New"), QStringLiteral("New Bot"), this);
    m_edit = button(QStringLiteral("BotEdit"), QStringLiteral("&Edit"), QStringLiteral("Edit Bot"), this);
    m_delete =
        button(QStringLiteral("BotDel"), QStringLiteral("&Delete"), QStringLiteral("Delete Bot"), this);
    m_cancel =
        button(QStringLiteral("Cancel"), QStringLiteral("&Cancel"), QStringLiteral("Cancel Changes"), this);
    m_save = button(QStringLiteral("Savebut"), QStringLiteral("S&ave"), QStringLiteral("Save Changes"), this);
    m_close = button(QStringLiteral("Closebut"), QStringLiteral("Cl&ose"), QStringLiteral("Close"), this);
    m_close->setDefault(true);

    auto *fields = new QGridLayout;
    int row = 0;
    auto addRow = [&](const QString &name, const QString &caption, QWidget *field) {
        fields->addWidget(label(name, caption, field, this), row, 0);
        fields->addWidget(field, row, 1);
        ++row;
    };
    addRow(QStringLiteral("lblName"), QStringLiteral("Name:"), m_playerList);
    addRow(QStringLiteral("lblModel"), QStringLiteral("Model:"), m_playerModel);
    addRow(QStringLiteral("lblSkin"), QStringLiteral("Skin:"), m_playerSkin);
    addRow(QStringLiteral("lblFiringAccuracy"), QStringLiteral("Firing Accuracy:"), m_firingAccuracy);
    addRow(QStringLiteral("lblAggressiveness"), QStringLiteral("Aggressiveness:"), m_aggression);
    addRow(QStringLiteral("lblCombatSkill"), QStringLiteral("Combat Skill:"), m_combatSkill);
    addRow(QStringLiteral("lblFavoriteWeapon"), QStringLiteral("Favorite Weapon:"), m_favoriteWeapon);
    addRow(QStringLiteral("lblAveragePing"), QStringLiteral("Average Ping:"), m_averagePing);
    auto *flags = new QHBoxLayout;
    flags->addWidget(m_quadFreak);
    flags->addWidget(m_camper);
    flags->addStretch();
    fields->addLayout(flags, row, 1);

    auto *side = new QVBoxLayout;
    side->addWidget(m_thumbnail);
    side->addStretch();

    auto *top = new QHBoxLayout;
    top->addLayout(fields);
    top->addLayout(side);

    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {m_new, m_edit, m_delete, m_cancel, m_save, m_close})
        buttons->addWidget(b);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_numberOfBots);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The user's choices only; code that selects calls the handlers itself.
    connect(m_playerList, &QComboBox::activated, this, &BotEditorDialog::onPlayerChosen);
    connect(m_playerModel, &QComboBox::activated, this, &BotEditorDialog::onModelChosen);
    connect(m_playerSkin, &QComboBox::activated, this, &BotEditorDialog::onSkinChosen);
    for (QComboBox *box : {m_firingAccuracy, m_aggression, m_combatSkill, m_favoriteWeapon})
        connect(box, &QComboBox::activated, this, &BotEditorDialog::EnableSave);
    for (QCheckBox *box : {m_quadFreak, m_camper}) {
        connect(box, &QCheckBox::clicked, this, [this, box] {
            // A value other than 0 or 1 shows half ticked; once clicked the
            // box is an ordinary two-state box again.
            if (box->isTristate() && box->checkState() != Qt::PartiallyChecked)
                box->setTristate(false);
            EnableSave();
        });
    }
    // Typing into the ping box does not enable Save; clicking it does.
    m_averagePing->installEventFilter(this);

    connect(m_new, &QPushButton::clicked, this, &BotEditorDialog::newBot);
    connect(m_edit, &QPushButton::clicked, this, &BotEditorDialog::editBot);
    connect(m_delete, &QPushButton::clicked, this, &BotEditorDialog::deleteBot);
    connect(m_cancel, &QPushButton::clicked, this, &BotEditorDialog::cancelEdit);
    connect(m_save, &QPushButton::clicked, this, &BotEditorDialog::saveBot);
    connect(m_close, &QPushButton::clicked, this, &BotEditorDialog::close);

    // Opening.
    DisableEditing();
    m_preventSaveEnable = true;
    fillPlayerList();
    for (QComboBox *box : {m_firingAccuracy, m_aggression, m_combatSkill})
        box->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                       QStringLiteral("5")});
    m_favoriteWeapon->addItems(weaponNames());
    m_averagePing->clear();
    if (m_store.BotCount() > 0) {
        m_playerList->setCurrentIndex(0);
        onPlayerChosen();
    } else {
        showNoBot();
    }
    m_preventSaveEnable = false;
    updateBotCount();
}

void BotEditorDialog::selectBot(int index)
{
    if (m_editing || index < 0 || index >= m_playerList->count())
        return;
    m_playerList->setCurrentIndex(index);
    onPlayerChosen();
}

bool BotEditorDialog::hasCurrentBot() const
{
    return m_current >= 0 && m_current < m_store.BotCount();
}

void BotEditorDialog::fillPlayerList()
{
    m_playerList->clear();
    QStringList names;
    names.reserve(m_store.BotCount());
    for (const BotEntry &bot : m_store.BotTable())
        names.append(bot.BotName);
    m_playerList->addItems(names);
    m_playerList->setCurrentIndex(-1);
}

void BotEditorDialog::updateBotCount()
{
    m_numberOfBots->setText(QStringLiteral("Total Bots: ") + QString::number(m_store.BotCount()));
}

void BotEditorDialog::onPlayerChosen()
{
    const int index = m_playerList->currentIndex();
    if (index < 0 || index >= m_store.BotCount()) {
        showNoBot();
        return;
    }
    m_current = index;
    ShowBot();
}

void BotEditorDialog::showFlag(QCheckBox *box, qint16 value)
{
    box->setTristate(value != 0 && value != 1);
    box->setCheckState(value == 1 ? Qt::Checked : value == 0 ? Qt::Unchecked : Qt::PartiallyChecked);
}

void BotEditorDialog::ShowBot()
{
    if (!hasCurrentBot()) {
        showNoBot();
        return;
    }
    const BotEntry &bot = m_store.BotTable()[m_current];
    m_skinUpdate = false;
    m_preventSaveEnable = true;

    m_playerModel->clear();
    m_playerModel->addItem(bot.Model);
    m_playerModel->setCurrentIndex(0);
    onModelChosen();
    m_playerSkin->clear();
    m_playerSkin->addItem(bot.Skin);
    m_playerSkin->setCurrentIndex(0);
    onSkinChosen();

    m_firingAccuracy->setCurrentIndex(oneToFiveIndex(bot.FiringAccuracy.value()));
    m_aggression->setCurrentIndex(oneToFiveIndex(bot.Aggressiveness.value()));
    m_combatSkill->setCurrentIndex(oneToFiveIndex(bot.CombatSkills.value()));
    m_favoriteWeapon->setCurrentIndex(weaponIndex(bot.FavoriteWeapon.value()));
    showFlag(m_quadFreak, bot.QuadFreak.value());
    showFlag(m_camper, bot.Camper.value());
    // A longer ping read from the file is shown whole; typing stays limited.
    const QString ping = bot.AveragePing.text();
    m_pingLimit->setLimit(std::max<qsizetype>(PingCharacters, characterCount(ping)));
    m_averagePing->setText(ping);

    m_preventSaveEnable = false;
    m_skinUpdate = true;
}

void BotEditorDialog::showNoBot()
{
    m_current = -1;
    const bool prevent = m_preventSaveEnable;
    m_preventSaveEnable = true;
    m_playerModel->clear();
    m_playerSkin->clear();
    for (QComboBox *box : {m_firingAccuracy, m_aggression, m_combatSkill, m_favoriteWeapon})
        box->setCurrentIndex(-1);
    showFlag(m_quadFreak, 0);
    showFlag(m_camper, 0);
    m_averagePing->clear();
    m_thumbnail->clear();
    m_thumbnail->hide();
    m_preventSaveEnable = prevent;
}

void BotEditorDialog::FillModelList()
{
    m_preventSaveEnable = true;
    m_skinUpdate = true;
    m_playerModel->clear();
    QStringList folders;
    for (const ModelEntry &model : m_store.ModelTable()) {
        if (model.Folder.isEmpty())
            break;
        folders.append(model.Folder);
    }
    m_playerModel->addItems(folders);
    const QString model = hasCurrentBot() ? m_store.BotTable()[m_current].Model : QString();
    m_playerModel->setCurrentIndex(indexOfIgnoringCase(folders, model));
    // Even when nothing matches: the skin list is then emptied.
    onModelChosen();
    m_preventSaveEnable = false;
}

void BotEditorDialog::onModelChosen()
{
    EnableSave();
    if (!m_skinUpdate)
        return;
    m_preventSaveEnable = true;
    m_playerSkin->clear();
    QStringList skins;
    const int index = m_playerModel->currentIndex();
    if (index >= 0 && index < m_store.ModelCount()) {
        for (const QString &skin : m_store.ModelTable()[index].Skins) {
            if (skin.isEmpty())
                break;
            skins.append(skin);
        }
    }
    m_playerSkin->addItems(skins);
    const QString skin = hasCurrentBot() ? m_store.BotTable()[m_current].Skin : QString();
    const int match = indexOfIgnoringCase(skins, skin);
    m_playerSkin->setCurrentIndex(match);
    if (match >= 0) {
        onSkinChosen();
    } else {
        // No skin chosen: no picture of another skin stays on show.
        m_thumbnail->clear();
        m_thumbnail->hide();
    }
    m_preventSaveEnable = false;
}

void BotEditorDialog::onSkinChosen()
{
    EnableSave();
    showThumbnail();
}

void BotEditorDialog::showThumbnail()
{
    m_thumbnailPath = m_location.pathUnderGame({QStringLiteral("baseq2"), QStringLiteral("players"),
                                                m_playerModel->currentText(),
                                                m_playerSkin->currentText() + QStringLiteral("_i.pcx")});
    m_thumbnail->setToolTip(m_thumbnailPath);
    m_thumbnail->clear();
    m_thumbnail->show();
    const auto pixmap =
        loadSkinThumbnail(m_thumbnailPath, m_location.flavour(), QSize(ThumbnailSide, ThumbnailSide));
    if (!pixmap) {
        m_thumbnail->hide();
        return;
    }
    m_thumbnail->setPixmap(*pixmap);
}

void BotEditorDialog::SaveOldValues()
{
    if (!hasCurrentBot())
        return;
    const BotEntry &bot = m_store.BotTable()[m_current];
    m_old.model = bot.Model;
    m_old.skin = bot.Skin;
    m_old.firingAccuracy = bot.FiringAccuracy.value();
    m_old.aggressiveness = bot.Aggressiveness.value();
    m_old.combatSkills = bot.CombatSkills.value();
    m_old.favoriteWeapon = bot.FavoriteWeapon.value();
    m_old.quadFreak = bot.QuadFreak.value();
    m_old.camper = bot.Camper.value();
    m_old.averagePing = bot.AveragePing.value();
}

void BotEditorDialog::RestoreOldValues()
{
    if (!hasCurrentBot())
        return;
    BotEntry &bot = m_store.BotTable()[m_current];
    bot.Model = m_old.model;
    bot.Skin = m_old.skin;
    bot.FiringAccuracy = BotSetting::fromInteger(m_old.firingAccuracy);
    bot.Aggressiveness = BotSetting::fromInteger(m_old.aggressiveness);
    bot.CombatSkills = BotSetting::fromInteger(m_old.combatSkills);
    bot.FavoriteWeapon = BotSetting::fromInteger(m_old.favoriteWeapon);
    bot.QuadFreak = BotSetting::fromInteger(m_old.quadFreak);
    bot.Camper = BotSetting::fromInteger(m_old.camper);
    bot.AveragePing = BotSetting::fromInteger(m_old.averagePing);
}

void BotEditorDialog::EnableEditing()
{
    m_editing = true;
    m_playerList->setEnabled(false);
    for (QWidget *field : std::initializer_list<QWidget *>{m_playerModel, m_playerSkin, m_firingAccuracy,
                                                           m_aggression, m_combatSkill, m_favoriteWeapon,
                                                           m_averagePing, m_quadFreak, m_camper})
        field->setEnabled(true);
    m_cancel->setEnabled(true);
    for (QPushButton *b : {m_edit, m_new, m_delete, m_close})
        b->setEnabled(false);
}

void BotEditorDialog::DisableEditing()
{
    m_editing = false;
    m_playerList->setEnabled(true);
    for (QWidget *field : std::initializer_list<QWidget *>{m_playerModel, m_playerSkin, m_firingAccuracy,
                                                           m_aggression, m_combatSkill, m_favoriteWeapon,
                                                           m_averagePing, m_quadFreak, m_camper})
        field->setEnabled(false);
    m_cancel->setEnabled(false);
    for (QPushButton *b : {m_edit, m_new, m_delete, m_close})
        b->setEnabled(true);
    m_save->setEnabled(false);
}

void BotEditorDialog::EnableSave()
{
    if (!m_preventSaveEnable)
        m_save->setEnabled(true);
}

void BotEditorDialog::newBot()
{
    if (m_editing)
        return;
    const QString title = QStringLiteral("New Bot Name");
    const auto answer = m_user.askText(title, QStringLiteral("Enter name of new Bot:"), QString());
    if (!answer || answer->isEmpty())
        return;
    if (!fitsBotsCfg(*answer, BotsCfgField::BotName)) {
        m_user.message(title, botsCfgRefusedNameText(BotsCfgField::BotName), UserSeam::Icon::Warning);
        return;
    }
    if (!m_store.canHold(*answer)) {
        m_user.message(title, m_store.unheldTextMessage(*answer), UserSeam::Icon::Warning);
        return;
    }
    if (m_store.BotCount() >= MaxBots) {
        m_user.message(
            title,
            QStringLiteral("There is no room for another bot: KZM holds at most %1 bots.").arg(MaxBots),
            UserSeam::Icon::Warning);
        return;
    }
    if (m_discardSpawnDialogs)
        m_discardSpawnDialogs();
    m_edit->setEnabled(false);
    m_delete->setEnabled(false);
    m_save->setEnabled(true);
    m_close->setEnabled(false);

    BotEntry bot;
    bot.BotName = *answer;
    bot.Model = QStringLiteral("male");
    bot.Skin = QStringLiteral("grunt");
    for (BotSetting *setting : {&bot.FiringAccuracy, &bot.Aggressiveness, &bot.CombatSkills,
                                &bot.FavoriteWeapon, &bot.QuadFreak, &bot.Camper})
        *setting = BotSetting::fromInteger(1);
    bot.AveragePing = BotSetting::fromInteger(0);
    m_store.addBot(bot);

    fillPlayerList();
    m_playerList->setCurrentIndex(m_playerList->count() - 1);
    onPlayerChosen();
    SaveOldValues();
    FillModelList();
    EnableEditing();
    m_newBot = true;
}

void BotEditorDialog::editBot()
{
    if (m_editing || m_store.BotCount() < 1)
        return;
    const int index = m_playerList->currentIndex();
    if (index < 0 || index >= m_store.BotCount())
        return;
    m_current = index;
    SaveOldValues();
    FillModelList();
    EnableEditing();
}

void BotEditorDialog::saveBot()
{
    if (!m_editing || !hasCurrentBot())
        return;
    BotEntry &bot = m_store.BotTable()[m_current];
    const QString model = m_playerModel->currentText();
    const QString skin = m_playerSkin->currentText();
    bot.Model = model.isEmpty() ? m_old.model : model;
    bot.Skin = skin.isEmpty() ? m_old.skin : skin;
    bot.FiringAccuracy = BotSetting::fromInteger(qint16(m_firingAccuracy->currentIndex() + 1));
    bot.Aggressiveness = BotSetting::fromInteger(qint16(m_aggression->currentIndex() + 1));
    bot.CombatSkills = BotSetting::fromInteger(qint16(m_combatSkill->currentIndex() + 1));
    const int weapon = m_favoriteWeapon->currentIndex();
    bot.FavoriteWeapon = BotSetting::fromInteger(qint16(weapon <= 0 ? weapon : weapon + 1));
    bot.QuadFreak = BotSetting::fromInteger(flagValue(m_quadFreak, bot.QuadFreak));
    bot.Camper = BotSetting::fromInteger(flagValue(m_camper, bot.Camper));
    const QString ping = m_averagePing->text();
    bot.AveragePing = ping.isEmpty() ? BotSetting::fromInteger(0) : BotSetting::fromText(ping);

    m_newBot = false;
    DisableEditing();
    ShowBot();
    updateBotCount();
}

void BotEditorDialog::cancelEdit()
{
    if (!m_editing)
        return;
    if (m_newBot) {
        m_store.DeleteBot(m_current);
        fillPlayerList();
        if (m_store.BotCount() > 0) {
            m_playerList->setCurrentIndex(0);
            onPlayerChosen();
        } else {
            showNoBot();
        }
    } else {
        RestoreOldValues();
        ShowBot();
    }
    DisableEditing();
    m_newBot = false;
}

void BotEditorDialog::deleteBot()
{
    if (m_editing || m_store.BotCount() < 1 || !hasCurrentBot())
        return;
    const QString name = m_store.BotTable()[m_current].BotName;
    if (!m_user.askYesNo(QStringLiteral("Confirm Bot Delete"),
                         QStringLiteral("You are about to delete ") + name +
                             QStringLiteral(".  Are you sure?"),
                         UserSeam::Icon::Critical, true))
        return;
    m_store.DeleteBot(m_current);
    updateBotCount();
    fillPlayerList();
    if (m_store.BotCount() > 0) {
        m_playerList->setCurrentIndex(0);
        onPlayerChosen();
    } else {
        showNoBot();
    }
}

void BotEditorDialog::reject()
{
    // Close is off while editing; the title bar and Escape keep to that, so
    // an unsaved new bot is never left behind half made.
    if (m_editing)
        return;
    QDialog::reject();
}

bool BotEditorDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_averagePing && event->type() == QEvent::MouseButtonPress)
        EnableSave();
    return QDialog::eventFilter(watched, event);
}

} // namespace kzm
