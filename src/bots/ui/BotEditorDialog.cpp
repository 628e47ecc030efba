/*
 * Shows one bot of the store at a time and carries the user's changes back into it. The base
 * dialog holds the name, model and skin lists and the current index, and reaches the bot table
 * through the overrides here. showFields turns stored numbers into list rows and ticks, and
 * writeFields turns them back, so the two mappings must stay exact opposites. saveSnapshot copies
 * the current bot into m_old, from which restoreSnapshot undoes edits and writeFields fills in an
 * empty model or skin. The skin picture follows the model and skin lists and is hidden when there
 * is nothing to draw.
 */
#include "bots/ui/BotEditorDialog.h"

#include "bots/BotsCfgNames.h"
#include "bots/BotsStore.h"
#include "bots/ui/EditorWidgets.h"
#include "bots/ui/SkinThumbnail.h"
#include "platform/ui/CharacterLimit.h"
#include "profile/GameLocation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace kzm {

namespace {

using editorwidgets::label;
using editorwidgets::list;

// The order is part of the stored format: row 0 stands for weapon 0 and every later row n for
// weapon n + 1. Shotgun in row 1 is therefore value 2, and Railgun in row 8 is value 9. A change
// here needs the same change in weaponIndex and writeFields.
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
    // The last row is 8, which belongs to value 9, so a larger value has no row to select.
    if (value > 9)
        return -1;
    // Value 2 gives row 1 and value 9 gives row 8, while 1, 0 and negative values all land on row
    // 0.
    return value > 0 ? value - 1 : 0;
}

// Turns a tick box back into the number to store. The stored setting must be the one that showFlag
// last displayed, since a half tick carries no number of its own.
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

} // namespace

// Builds the controls first, then the layout, then the connections, and shows the first bot last.
// The opening steps belong in this constructor because the overrides of this class are not yet in
// force while the base constructor runs.
BotEditorDialog::BotEditorDialog(BotsStore &store, UserSeam &user, GameLocation &location,
                                 std::function<void()> discardSpawnDialogs, QWidget *parent)
    : EntryEditorDialog(
          {QStringLiteral("Bot"), QStringLiteral("Total Bots: "), MaxBots, BotsCfgField::BotName},
          QStringLiteral("frmBots"), QStringLiteral("Bot Configuration"), store, user, location,
          std::move(discardSpawnDialogs), parent)
{
    m_names = list(QStringLiteral("PlayerList"), QStringLiteral("Bots Name"), this);
    m_model = list(QStringLiteral("PlayerModel"), QStringLiteral("Bots Model"), this);
    m_skin = list(QStringLiteral("PlayerSkin"), QStringLiteral("Bots Skin"), this);
    m_firingAccuracy = list(QStringLiteral("FiringAccuracy"), QStringLiteral("Firing Accuracy"), this);
    m_aggression = list(QStringLiteral("Aggression"), QStringLiteral("Aggressiveness"), this);
    m_combatSkill = list(QStringLiteral("CombatSkill"), QStringLiteral("Combat Skills"), this);
    m_favoriteWeapon = list(QStringLiteral("FavoriteWeapon"), QStringLiteral("Favorite Weapon"), this);
    m_averagePing = new QLineEdit(this);
    m_averagePing->setObjectName(QStringLiteral("AveragePing"));
    m_averagePing->setToolTip(QStringLiteral("Average Ping"));
    // Kept as a member because showFields changes the limit for each bot it shows.
    m_pingLimit = new CharacterLimit(PingCharacters, m_averagePing);
    m_averagePing->setValidator(m_pingLimit);
    m_quadFreak = new QCheckBox(QStringLiteral("Quad Freak"), this);
    m_quadFreak->setObjectName(QStringLiteral("QuadFreak"));
    m_quadFreak->setToolTip(QStringLiteral("Quad Freak"));
    m_camper = new QCheckBox(QStringLiteral("Camper"), this);
    m_camper->setObjectName(QStringLiteral("Camper"));
    m_camper->setToolTip(QStringLiteral("Camper"));
    // The fields of a bot, without the name list, which chooses the bot and is not one of its
    // settings.
    m_fields = {m_model,          m_skin,        m_firingAccuracy, m_aggression, m_combatSkill,
                m_favoriteWeapon, m_averagePing, m_quadFreak,      m_camper};

    m_thumbnail = new QLabel(this);
    m_thumbnail->setObjectName(QStringLiteral("picThumbNail"));
    m_thumbnail->setFixedSize(ThumbnailSide, ThumbnailSide);
    m_thumbnail->setFrameShape(QFrame::Box);
    m_thumbnail->hide();

    m_count = new QLabel(QStringLiteral("Total Bots: "), this);
    m_count->setObjectName(QStringLiteral("lblNumberOfBots"));
    m_count->setToolTip(QStringLiteral("Total Number of Bots that KZM has found"));

    QHBoxLayout *buttons = makeButtons();

    auto *fields = new QGridLayout;
    int row = 0;
    // The label is given its field, and both go into the same grid row. The row counter is
    // captured by reference, so after the last call it already points at the free row that takes
    // the tick boxes.
    auto addRow = [&](const QString &name, const QString &caption, QWidget *field) {
        fields->addWidget(label(name, caption, field, this), row, 0);
        fields->addWidget(field, row, 1);
        ++row;
    };
    addRow(QStringLiteral("lblName"), QStringLiteral("Name:"), m_names);
    addRow(QStringLiteral("lblModel"), QStringLiteral("Model:"), m_model);
    addRow(QStringLiteral("lblSkin"), QStringLiteral("Skin:"), m_skin);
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

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_count);
    layout->addLayout(buttons);
    // Ties the window to the size its layout asks for: the user cannot resize it, and it adapts
    // when the picture appears or disappears.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connectControls();
    // QComboBox emits activated only when the user picks an item, so the setCurrentIndex calls in
    // showFields do not reach EnableSave through this connection.
    for (QComboBox *box : {m_firingAccuracy, m_aggression, m_combatSkill, m_favoriteWeapon})
        connect(box, &QComboBox::activated, this, &BotEditorDialog::EnableSave);
    for (QCheckBox *box : {m_quadFreak, m_camper}) {
        // The clicked signal comes from the user alone, so ticks set by showFlag do not run this.
        // A click on a half-ticked box moves it to ticked, and from then on it can be saved only
        // as 1 or 0.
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

    // Opening.
    setEditing(false);
    // Raised while the lists are filled and the first bot is shown, and lowered again once the
    // dialog matches the store.
    m_preventSaveEnable = true;
    fillNames();
    // The rows must exist before the first bot is shown, because setCurrentIndex cannot select
    // anything in an empty list.
    for (QComboBox *box : {m_firingAccuracy, m_aggression, m_combatSkill})
        box->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                       QStringLiteral("5")});
    m_favoriteWeapon->addItems(weaponNames());
    m_averagePing->clear();
    showFirstEntry();
    m_preventSaveEnable = false;
    updateCount();
}

// Does nothing while a bot is being edited or when the index has no row, so unsaved edits are not
// swapped for another bot. Setting the row in code does not emit activated, which is why
// entryChosen is called directly.
void BotEditorDialog::selectBot(int index)
{
    if (m_editing || index < 0 || index >= m_names->count())
        return;
    m_names->setCurrentIndex(index);
    entryChosen();
}

int BotEditorDialog::entryCount() const
{
    return m_store.BotCount();
}

// Like the model and skin getters below, this reads the table without checking the index, so
// callers must stay within 0 and entryCount() - 1.
QString BotEditorDialog::entryName(int index) const
{
    return m_store.BotTable()[index].BotName;
}

QString BotEditorDialog::entryModel(int index) const
{
    return m_store.BotTable()[index].Model;
}

QString BotEditorDialog::entrySkin(int index) const
{
    return m_store.BotTable()[index].Skin;
}

// Gives the new bot a full set of values before it joins the store, so it can be shown at once.
// The flags start at 1 and therefore show as ticked, and the favorite weapon 1 shows as BFG.
void BotEditorDialog::addEntry(const QString &name)
{
    BotEntry bot;
    bot.BotName = name;
    bot.Model = QStringLiteral("male");
    bot.Skin = QStringLiteral("grunt");
    // Every setting 1, the ping 0.
    for (BotSetting BotEntry::*setting : BotLineSettings)
        bot.*setting = BotSetting::fromInteger(setting == &BotEntry::AveragePing ? 0 : 1);
    m_store.addBot(bot);
}

void BotEditorDialog::removeEntry(int index)
{
    m_store.DeleteBot(index);
}

// Shows 1 as ticked, 0 as unticked and anything else, such as 7, as half ticked. Setting the
// tristate mode anew each time keeps the mode of one bot from carrying over to the next.
void BotEditorDialog::showFlag(QCheckBox *box, qint16 value)
{
    box->setTristate(value != 0 && value != 1);
    box->setCheckState(value == 1 ? Qt::Checked : value == 0 ? Qt::Unchecked : Qt::PartiallyChecked);
}

// Needs m_current to be a valid index into the table. Model and skin are not set here; this covers
// the numeric settings and the flags.
void BotEditorDialog::showFields()
{
    const BotEntry &bot = m_store.BotTable()[m_current];
    m_firingAccuracy->setCurrentIndex(oneToFiveIndex(bot.FiringAccuracy.value()));
    m_aggression->setCurrentIndex(oneToFiveIndex(bot.Aggressiveness.value()));
    m_combatSkill->setCurrentIndex(oneToFiveIndex(bot.CombatSkills.value()));
    m_favoriteWeapon->setCurrentIndex(weaponIndex(bot.FavoriteWeapon.value()));
    showFlag(m_quadFreak, bot.QuadFreak.value());
    showFlag(m_camper, bot.Camper.value());
    // A longer ping read from the file is shown whole; typing stays limited.
    const QString ping = bot.AveragePing.text();
    // The limit is the larger of 3 and the length of the stored text: a ping of 12345 raises it to
    // 5, and the next bot with 40 brings it back to 3.
    m_pingLimit->setLimit(std::max<qsizetype>(PingCharacters, characterCount(ping)));
    m_averagePing->setText(ping);
}

// Row -1 leaves a list without a selection. The flags go through showFlag so that a half-tick mode
// left by the last bot is ended as well.
void BotEditorDialog::clearFields()
{
    for (QComboBox *box : {m_firingAccuracy, m_aggression, m_combatSkill, m_favoriteWeapon})
        box->setCurrentIndex(-1);
    showFlag(m_quadFreak, 0);
    showFlag(m_camper, 0);
    m_averagePing->clear();
    m_thumbnail->clear();
    m_thumbnail->hide();
}

void BotEditorDialog::skinChanged(bool chosen)
{
    if (chosen) {
        showThumbnail();
    } else {
        // No skin chosen: no picture of another skin stays on show.
        m_thumbnail->clear();
        m_thumbnail->hide();
    }
}

// Draws the picture for the texts now in the model and skin lists. Model male with skin grunt
// gives baseq2, players, male and grunt_i.pcx under the game directory.
void BotEditorDialog::showThumbnail()
{
    m_thumbnailPath =
        m_location.pathUnderGame({QStringLiteral("baseq2"), QStringLiteral("players"), m_model->currentText(),
                                  m_skin->currentText() + QStringLiteral("_i.pcx")});
    m_thumbnail->setToolTip(m_thumbnailPath);
    // The old picture goes before the new one is loaded, so a failed load cannot leave another
    // skin on show.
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

// Must run before the bot is changed, since restoreSnapshot can only bring back what was copied
// here. Without a current bot the earlier snapshot stays as it was.
void BotEditorDialog::saveSnapshot()
{
    if (!hasCurrent())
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

// Writes the snapshot into whichever bot is current, so m_current must still be the bot it was
// taken from.
void BotEditorDialog::restoreSnapshot()
{
    if (!hasCurrent())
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

// Needs a valid m_current and a snapshot of that same bot. The changes go directly into the
// store's table, and no input is refused here, so the result is always true.
bool BotEditorDialog::writeFields()
{
    BotEntry &bot = m_store.BotTable()[m_current];
    const QString model = m_model->currentText();
    const QString skin = m_skin->currentText();
    // An empty list text means that no choice was made, so the name from the snapshot is kept
    // instead of storing a blank.
    bot.Model = model.isEmpty() ? m_old.model : model;
    bot.Skin = skin.isEmpty() ? m_old.skin : skin;
    // Rows 0 to 4 become 1 to 5, the reverse of oneToFiveIndex.
    bot.FiringAccuracy = BotSetting::fromInteger(qint16(m_firingAccuracy->currentIndex() + 1));
    bot.Aggressiveness = BotSetting::fromInteger(qint16(m_aggression->currentIndex() + 1));
    bot.CombatSkills = BotSetting::fromInteger(qint16(m_combatSkill->currentIndex() + 1));
    const int weapon = m_favoriteWeapon->currentIndex();
    // The reverse of weaponIndex, skipping slot 1: row 0 is stored as 0, row 1 as 2 and row 8 as
    // 9.
    bot.FavoriteWeapon = BotSetting::fromInteger(qint16(weapon <= 0 ? weapon : weapon + 1));
    // The stored flag is read before the assignment replaces it, so a half-ticked box writes its
    // own old value back.
    bot.QuadFreak = BotSetting::fromInteger(flagValue(m_quadFreak, bot.QuadFreak));
    bot.Camper = BotSetting::fromInteger(flagValue(m_camper, bot.Camper));
    const QString ping = m_averagePing->text();
    // An emptied box counts as ping 0; other text is handed over as typed.
    bot.AveragePing = ping.isEmpty() ? BotSetting::fromInteger(0) : BotSetting::fromText(ping);
    return true;
}

// Watches for mouse presses on the ping box. The event is handed on and not consumed here, so the
// click still places the cursor.
bool BotEditorDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_averagePing && event->type() == QEvent::MouseButtonPress)
        EnableSave();
    return QDialog::eventFilter(watched, event);
}

} // namespace kzm
