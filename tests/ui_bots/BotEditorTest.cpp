/*
 * Drives the bot editor through its own widgets and checks what it shows, which controls it
 * enables and what reaches the bot table and bots.cfg. A test fills m_store with load() or
 * onlyBot(), queues the user's answers in m_seam, opens the dialog and clicks; afterwards it reads
 * the store, the recorded boxes and the widgets. Answers have to be queued before the click that
 * asks for them, because the seam replies on the spot. The dialog switches between browsing and
 * editing, and expectBrowsing() and expectEditing() describe these two states for the tests.
 */
#include "bots/ui/BotEditorDialog.h"
#include "support/EightBitText.h"
#include "support/EntryKinds.h"

#include "EditorFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <memory>

namespace kzm {
namespace {

using test::ScriptedUserSeam;

class BotEditor : public test::EditorFixture
{
protected:
    // The dialog is shown without a modal loop, so the test goes on at once and can click in it.
    // The callback counts in m_discarded how often the dialog reports a discard; tests compare
    // that count after New.
    std::unique_ptr<BotEditorDialog> open()
    {
        auto dialog =
            std::make_unique<BotEditorDialog>(m_store, m_seam, m_location, [this] { ++m_discarded; });
        dialog->show();
        return dialog;
    }

    // Plain pointers into one dialog, which owns the widgets: they are good only as long as that
    // dialog lives, so a test that opens another one has to collect them again.
    struct Controls
    {
        QComboBox *playerList, *playerModel, *playerSkin, *firingAccuracy, *aggression, *combatSkill,
            *favoriteWeapon;
        QLineEdit *averagePing;
        QCheckBox *quadFreak, *camper;
        QLabel *thumbnail, *numberOfBots;
        QPushButton *botNew, *botEdit, *botDel, *cancel, *save, *close;
    };

    // The values are matched to the fields of Controls by position, not by name. A new control has
    // to go into the same place in both lists; two swapped neighbours of one type would still
    // compile and make the tests click the wrong widget.
    Controls controls(BotEditorDialog &d)
    {
        return {child<QComboBox>(d, "PlayerList"),     child<QComboBox>(d, "PlayerModel"),
                child<QComboBox>(d, "PlayerSkin"),     child<QComboBox>(d, "FiringAccuracy"),
                child<QComboBox>(d, "Aggression"),     child<QComboBox>(d, "CombatSkill"),
                child<QComboBox>(d, "FavoriteWeapon"), child<QLineEdit>(d, "AveragePing"),
                child<QCheckBox>(d, "QuadFreak"),      child<QCheckBox>(d, "Camper"),
                child<QLabel>(d, "picThumbNail"),      child<QLabel>(d, "lblNumberOfBots"),
                child<QPushButton>(d, "BotNew"),       child<QPushButton>(d, "BotEdit"),
                child<QPushButton>(d, "BotDel"),       child<QPushButton>(d, "Cancel"),
                child<QPushButton>(d, "Savebut"),      child<QPushButton>(d, "Closebut")};
    }

    // Browsing leaves only the bot list and the buttons that start something usable. The object
    // name is printed on failure, since the loop alone would not tell which widget was wrong.
    static void expectBrowsing(const Controls &c)
    {
        EXPECT_TRUE(c.playerList->isEnabled());
        for (QWidget *w : std::initializer_list<QWidget *>{
                 c.playerModel, c.playerSkin, c.firingAccuracy, c.aggression, c.combatSkill, c.favoriteWeapon,
                 c.averagePing, c.quadFreak, c.camper, c.cancel, c.save})
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        for (QWidget *w : std::initializer_list<QWidget *>{c.botNew, c.botEdit, c.botDel, c.close})
            EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    }

    // Save is left out on purpose of the lists below: it is enabled at once for a new bot, but for
    // an existing one only after a field has been clicked. Tests check it themselves where it
    // matters.
    static void expectEditing(const Controls &c)
    {
        EXPECT_FALSE(c.playerList->isEnabled());
        for (QWidget *w : std::initializer_list<QWidget *>{c.playerModel, c.playerSkin, c.firingAccuracy,
                                                           c.aggression, c.combatSkill, c.favoriteWeapon,
                                                           c.averagePing, c.quadFreak, c.camper, c.cancel})
            EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
        for (QWidget *w : std::initializer_list<QWidget *>{c.botNew, c.botEdit, c.botDel, c.close})
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    }

    // Makes a bot whose settings are held as text, so that a test can tell a setting the editor
    // rewrote as an integer from one it left alone. The numbers go in the order of the array
    // below, at most seven of them: {3, 4, 2, 7, 0, 1, 100} means accuracy 3, aggression 4, combat
    // skill 2, weapon 7, no quad freak, camper, ping 100. A shorter list leaves the remaining
    // settings at their defaults.
    static BotEntry bot(const QString &name, const QString &model, const QString &skin,
                        std::initializer_list<int> settings)
    {
        BotEntry b;
        b.BotName = name;
        b.Model = model;
        b.Skin = skin;
        BotSetting *fields[] = {&b.FiringAccuracy, &b.Aggressiveness, &b.CombatSkills, &b.FavoriteWeapon,
                                &b.QuadFreak,      &b.Camper,         &b.AveragePing};
        int i = 0;
        for (int v : settings)
            *fields[i++] = BotSetting::fromText(QString::number(v));
        return b;
    }

    // Gives the settings as bare numbers in the order bot() takes them, for comparing two bots
    // when one may hold a number as text and the other as an integer.
    static QList<int> settingValues(const BotEntry &b)
    {
        return {b.FiringAccuracy.value(), b.Aggressiveness.value(), b.CombatSkills.value(),
                b.FavoriteWeapon.value(), b.QuadFreak.value(),      b.Camper.value(),
                b.AveragePing.value()};
    }

    // The file loaded first has empty sections; the bot is then put into the table directly. It
    // does not pass through the parser, so odd values arrive exactly as the test made them.
    void onlyBot(const BotEntry &b)
    {
        load(QByteArrayLiteral("[bots]\r\n[teams]\r\n[view weapons]\r\n"));
        m_store.setTables({b}, {}, {});
    }
};

TEST_F(BotEditor, OpensBrowsingWithTheOnlyBotShown)
{
    onlyBot(bot(QStringLiteral("Alpha"), QStringLiteral("male"), QStringLiteral("grunt"),
                {3, 4, 2, 7, 0, 1, 100}));
    auto d = open();
    const Controls c = controls(*d);

    EXPECT_EQ(d->windowTitle(), QStringLiteral("Bot Configuration"));
    EXPECT_EQ(d->objectName(), QStringLiteral("frmBots"));
    EXPECT_EQ(c.playerList->currentIndex(), 0);
    EXPECT_EQ(d->currentBotIndex(), 0);
    // While browsing, the model and skin boxes list just the bot's own entry. The full lists come
    // with editing, which is why tests click Edit or New before they choose another model or skin.
    EXPECT_EQ(items(c.playerModel), QStringList{QStringLiteral("male")});
    EXPECT_EQ(items(c.playerSkin), QStringList{QStringLiteral("grunt")});
    EXPECT_EQ(c.firingAccuracy->currentText(), QStringLiteral("3"));
    EXPECT_EQ(c.aggression->currentText(), QStringLiteral("4"));
    EXPECT_EQ(c.combatSkill->currentText(), QStringLiteral("2"));
    // The stored weapon 7 is the seventh entry of the list checked further down, at index 6.
    EXPECT_EQ(c.favoriteWeapon->currentText(), QStringLiteral("Rocket Launcher"));
    EXPECT_FALSE(c.quadFreak->isChecked());
    EXPECT_TRUE(c.camper->isChecked());
    EXPECT_EQ(c.averagePing->text(), QStringLiteral("100"));
    EXPECT_EQ(c.numberOfBots->text(), QStringLiteral("Total Bots: 1"));
    EXPECT_EQ(c.numberOfBots->toolTip(), QStringLiteral("Total Number of Bots that KZM has found"));
    EXPECT_EQ(c.close->text(), QStringLiteral("Cl&ose"));
    EXPECT_TRUE(c.close->isDefault());
    EXPECT_EQ(items(c.favoriteWeapon),
              (QStringList{"BFG", "Shotgun", "Super Shotgun", "Machinegun", "Chaingun", "Grenade Launcher",
                           "Rocket Launcher", "Hyperblaster", "Railgun"}));
    expectBrowsing(c);
    EXPECT_TRUE(m_seam.boxes().isEmpty());
}

TEST_F(BotEditor, ShowsTheSkinScaledIntoTheThumbnailWithItsPathAsTip)
{
    load();
    auto d = open();
    const Controls c = controls(*d);
    const QString expected =
        m_location.pathUnderGame({QStringLiteral("baseq2"), QStringLiteral("players"), QStringLiteral("male"),
                                  QStringLiteral("grunt_i.pcx")});
    EXPECT_EQ(c.thumbnail->toolTip(), expected);
    EXPECT_FALSE(c.thumbnail->isHidden());
    ASSERT_FALSE(c.thumbnail->pixmap().isNull());
    EXPECT_EQ(c.thumbnail->pixmap().size(), QSize(93, 93));

    // A picture that cannot be decoded hides the box without a message.
    m_tree.addFile(QStringLiteral("baseq2/players/male/major_i.pcx"), QByteArrayLiteral("not a picture"));
    // The skin can be changed only while editing. The grunt picture is still on show at this
    // point, so the test also proves that a failed picture does not leave the former one standing.
    c.botEdit->click();
    choose(c.playerSkin, QStringLiteral("major"));
    EXPECT_TRUE(c.thumbnail->isHidden());
    EXPECT_TRUE(d->thumbnailPath().endsWith(QStringLiteral("major_i.pcx")));
    EXPECT_TRUE(m_seam.boxes().isEmpty());
}

// Cancel after New has to take the added bot out again and put the selection back: to the first
// bot when others remain, to no selection (-1) when the table is empty once more.
TEST_F(BotEditor, NewThenCancelRemovesTheBot)
{
    struct Case
    {
        const char *name;
        bool otherBots;
    };
    load();
    for (const Case &k : {Case{"with other bots", true}, Case{"alone", false}}) {
        SCOPED_TRACE(k.name);
        BotsStore &store = m_store;
        store.setTables(k.otherBots ? QList<BotEntry>{bot("Alpha", "male", "grunt", {1, 1, 1, 1, 0, 0, 9})}
                                    : QList<BotEntry>{},
                        {}, {});
        auto d = open();
        const Controls c = controls(*d);
        m_seam.answerText(QStringLiteral("Zed"));
        c.botNew->click();
        EXPECT_EQ(store.BotCount(), k.otherBots ? 2 : 1);
        EXPECT_TRUE(d->isNewBot());
        // A new bot can be saved as it is, without a click in a field first.
        EXPECT_TRUE(c.save->isEnabled());
        expectEditing(c);

        c.cancel->click();
        EXPECT_EQ(store.BotCount(), k.otherBots ? 1 : 0);
        EXPECT_EQ(c.playerList->currentIndex(), k.otherBots ? 0 : -1);
        EXPECT_FALSE(d->isNewBot());
        expectBrowsing(c);
    }
}

// The bot table holds 5001 bots: New on a full one says so, opens nothing,
// and the Cancel after it deletes nothing. One short of full takes one more.
TEST_F(BotEditor, NewOnAFullTableSaysThereIsNoRoomAndCancelThenDeletesNothing)
{
    load();
    QList<BotEntry> bots;
    // The names run from b0 to b5000, so the name of the last bot shows later on whether Cancel
    // took an entry off the end.
    for (int i = 0; i < 5001; ++i)
        bots << bot(QStringLiteral("b%1").arg(i), "male", "grunt", {1, 1, 1, 1, 0, 0, 9});
    m_store.setTables(bots, {}, {});
    auto d = open();
    const Controls c = controls(*d);
    m_seam.answerText(QStringLiteral("Zed"));
    c.botNew->click();
    // The name asked for, then the refusal.
    ASSERT_EQ(m_seam.boxes().size(), 2) << m_seam.titles().join(u',').toStdString();
    EXPECT_EQ(m_seam.boxes()[1].text, QStringLiteral("There is no room for another bot: KZM holds at most 5001 bots."));
    EXPECT_EQ(m_store.BotCount(), 5001);
    EXPECT_FALSE(d->isNewBot());
    expectBrowsing(c);
    // Cancel is disabled here, as just checked, and click() on a disabled button does nothing. The
    // count and the last name would change if the refused New had left the dialog in its new-bot
    // state.
    c.cancel->click();
    EXPECT_EQ(m_store.BotCount(), 5001);
    EXPECT_EQ(m_store.BotTable().last().BotName, QStringLiteral("b5000"));

    // With 5000 bots the new one makes 5001, the highest count that fits, so the limit is tested
    // from both sides.
    bots.removeLast();
    m_store.setTables(bots, {}, {});
    auto again = open();
    const Controls more = controls(*again);
    m_seam.answerText(QStringLiteral("Zed"));
    more.botNew->click();
    EXPECT_EQ(m_store.BotCount(), 5001);
    EXPECT_TRUE(again->isNewBot());
}

// Follows New from the question for the name to the editing state. The loaded file has two bots,
// so the new one is the third, at index 2, and is selected in the list.
TEST_F(BotEditor, NewBotIsMadeWithTheStartingValues)
{
    load();
    auto d = open();
    const Controls c = controls(*d);
    m_seam.answerText(QStringLiteral("Zed Two"));
    c.botNew->click();

    ASSERT_EQ(m_seam.boxes().size(), 1);
    EXPECT_EQ(m_seam.boxes()[0].kind, ScriptedUserSeam::Kind::Input);
    EXPECT_EQ(m_seam.boxes()[0].title, QStringLiteral("New Bot Name"));
    EXPECT_EQ(m_seam.boxes()[0].text, QStringLiteral("Enter name of new Bot:"));
    // The discard callback runs once when a bot is really made; the test of refused names expects
    // it not to run at all.
    EXPECT_EQ(m_discarded, 1);
    ASSERT_EQ(m_store.BotCount(), 3);
    const BotEntry &made = m_store.BotTable()[2];
    EXPECT_EQ(made.BotName, QStringLiteral("Zed Two"));
    EXPECT_EQ(made.FiringAccuracy, BotSetting::fromInteger(1));
    EXPECT_EQ(made.Camper, BotSetting::fromInteger(1));
    EXPECT_EQ(made.AveragePing, BotSetting::fromInteger(0));
    EXPECT_EQ(c.playerList->currentIndex(), 2);
    // Editing begins at once, on every model, with the bot's model and skin chosen.
    EXPECT_EQ(c.playerModel->count(), m_store.ModelCount());
    EXPECT_EQ(c.playerModel->itemText(c.playerModel->count() - 1), QStringLiteral("None"));
    EXPECT_EQ(c.playerModel->currentText(), QStringLiteral("male"));
    EXPECT_EQ(c.playerSkin->currentText(), QStringLiteral("grunt"));
}

// No name, an empty name and a name with a forbidden character all leave the table at its two
// bots. The first two end silently; only the forbidden characters are explained in a message.
TEST_F(BotEditor, EmptyOrCancelledOrUnsafeNamesMakeNoBot)
{
    load();
    auto d = open();
    const Controls c = controls(*d);
    m_seam.answerText(std::nullopt);
    c.botNew->click();
    m_seam.answerText(QString());
    c.botNew->click();
    // A "/" too: as the member of a team without a model it would be taken
    // for the team's model and skin.
    for (const char *name : {"Bad\"Name", "Hash#Bot", "Back\\Slash", "Star*", "Sl/ash"}) {
        m_seam.answerText(QString::fromLatin1(name));
        c.botNew->click();
    }
    EXPECT_EQ(m_store.BotCount(), 2);
    EXPECT_EQ(m_discarded, 0);
    // Seven names are asked for: one cancelled, one empty and five forbidden. Only the five give a
    // refusal, and counting by kind of box keeps the questions apart from the messages.
    int inputs = 0;
    int refusals = 0;
    for (const ScriptedUserSeam::Box &box : m_seam.boxes()) {
        inputs += box.kind == ScriptedUserSeam::Kind::Input;
        if (box.kind == ScriptedUserSeam::Kind::Message && box.title == QStringLiteral("New Bot Name")) {
            ++refusals;
            EXPECT_EQ(box.text, QStringLiteral("A bot name cannot hold a tab, a line break or any of the "
                                               "characters \" # \\ * /, because the bots.cfg file could not "
                                               "be read back."));
        }
    }
    EXPECT_EQ(inputs, 7);
    EXPECT_EQ(refusals, 5);
    expectBrowsing(c);
}

TEST_F(BotEditor, ModelsAndSkinsBotsCfgCannotHoldAreNotOffered)
{
    for (const QString &folder : test::nameableHere({"my#model", "st*r", "[x]", "ta\tb"}))
        m_tree.addSkin(folder, QStringLiteral("grunt"));
    // These two skins belong to a model that can be offered, so they test the skin names by
    // themselves, apart from the folder names above.
    m_tree.addSkin(QStringLiteral("male"), QStringLiteral("x#y"))
        .addSkin(QStringLiteral("male"), QStringLiteral("a[b"));
    load();
    auto d = open();
    const Controls c = controls(*d);
    c.botEdit->click();
    QStringList models = items(c.playerModel);
    // Sorted because the order of the list is not what is tested. The comparison minds letter
    // case, so "None" comes before the lower-case names.
    models.sort();
    EXPECT_EQ(models,
              (QStringList{QStringLiteral("None"), QStringLiteral("female"), QStringLiteral("male")}));
    choose(c.playerModel, QStringLiteral("male"));
    QStringList skins = items(c.playerSkin);
    skins.sort();
    EXPECT_EQ(skins, (QStringList{QStringLiteral("grunt"), QStringLiteral("major")}));
    choose(c.playerSkin, QStringLiteral("major"));
    c.save->click();

    // What can be picked reads back at the next start.
    const QByteArray saved = savedBotsCfg();
    QList<BotEntry> bots;
    QList<TeamEntry> teams;
    QString vwep;
    EXPECT_FALSE(parseBotsCfg(saved, bots, teams, vwep));
    ASSERT_EQ(bots.size(), 2);
    EXPECT_EQ(bots[0].Model, QStringLiteral("male"));
    EXPECT_EQ(bots[0].Skin, QStringLiteral("major"));
}

// After Save the bot is no longer a new one, so a Cancel of a later edit has to restore it and
// must not remove it as it would right after New.
TEST_F(BotEditor, NewSaveEditCancelKeepsTheBot)
{
    load();
    auto d = open();
    const Controls c = controls(*d);
    m_seam.answerText(QStringLiteral("Zed"));
    c.botNew->click();
    // The model goes first, because the skin box offers the skins of the chosen model; "athena"
    // could not be picked while "male" was selected.
    choose(c.playerModel, QStringLiteral("female"));
    choose(c.playerSkin, QStringLiteral("athena"));
    choose(c.firingAccuracy, QStringLiteral("4"));
    c.save->click();
    expectBrowsing(c);
    ASSERT_EQ(m_store.BotCount(), 3);
    // A copy, not a reference: the edit and its Cancel work on the same table entry, and a
    // reference would compare that entry with itself.
    const BotEntry saved = m_store.BotTable()[2];
    EXPECT_EQ(saved.Model, QStringLiteral("female"));
    EXPECT_EQ(saved.Skin, QStringLiteral("athena"));
    EXPECT_EQ(saved.FiringAccuracy, BotSetting::fromInteger(4));
    EXPECT_EQ(c.numberOfBots->text(), QStringLiteral("Total Bots: 3"));

    c.botEdit->click();
    choose(c.playerModel, QStringLiteral("male"));
    choose(c.combatSkill, QStringLiteral("5"));
    c.cancel->click();
    ASSERT_EQ(m_store.BotCount(), 3);
    // The values it had when Edit began, the settings now held as integers.
    const BotEntry &kept = m_store.BotTable()[2];
    EXPECT_EQ(kept.BotName, saved.BotName);
    EXPECT_EQ(kept.Model, saved.Model);
    EXPECT_EQ(kept.Skin, saved.Skin);
    EXPECT_EQ(settingValues(kept), settingValues(saved));
    EXPECT_TRUE(kept.AveragePing.isInteger());
    EXPECT_EQ(c.playerModel->currentText(), QStringLiteral("female"));
    expectBrowsing(c);
}

// The accuracy goes from 3 to 1 in the box and is back at 3 after Cancel. The ping was not
// touched, yet it too is written back, and its 100 read from the file becomes an integer.
TEST_F(BotEditor, CancelOfAnEditWritesTheSnapshotBackAsIntegers)
{
    load();
    auto d = open();
    const Controls c = controls(*d);
    c.botEdit->click();
    choose(c.firingAccuracy, QStringLiteral("1"));
    c.cancel->click();
    const BotEntry &alpha = m_store.BotTable()[0];
    EXPECT_EQ(alpha.FiringAccuracy, BotSetting::fromInteger(3));
    EXPECT_EQ(alpha.AveragePing, BotSetting::fromInteger(100));
    EXPECT_EQ(alpha.Skin, QStringLiteral("grunt"));
}

TEST_F(BotEditor, SaveLeavesUntouchedFieldsAsTheyWere)
{
    load();
    auto d = open();
    const Controls c = controls(*d);
    c.botEdit->click();
    // Nothing has been clicked yet, so there is nothing to save. Opening the editor and filling
    // its boxes does not count as a change.
    EXPECT_FALSE(c.save->isEnabled());
    choose(c.aggression, QStringLiteral("4")); // the value it has: a click all the same
    ASSERT_TRUE(c.save->isEnabled());
    c.save->click();

    // The untouched boxes hand back the numbers they were filled with: accuracy 3, weapon 7, quad
    // freak 0 and camper 1.
    const BotEntry &alpha = m_store.BotTable()[0];
    EXPECT_EQ(alpha.Model, QStringLiteral("male"));
    EXPECT_EQ(alpha.Skin, QStringLiteral("grunt"));
    EXPECT_EQ(alpha.FiringAccuracy, BotSetting::fromInteger(3));
    EXPECT_EQ(alpha.FavoriteWeapon, BotSetting::fromInteger(7));
    EXPECT_EQ(alpha.QuadFreak, BotSetting::fromInteger(0));
    EXPECT_EQ(alpha.Camper, BotSetting::fromInteger(1));
    // The ping box's text is kept as text.
    EXPECT_EQ(alpha.AveragePing, BotSetting::fromText(QStringLiteral("100")));
}

// The bot has quad freak 2 and camper 7, which a plain tick box could not show. Both appear half
// ticked, and a box left in that state keeps its number, whereas a clicked one saves its new tick.
TEST_F(BotEditor, FlagsOtherThanZeroOrOneSurviveAnUntouchedSave)
{
    onlyBot(
        bot(QStringLiteral("Odd"), QStringLiteral("male"), QStringLiteral("grunt"), {1, 1, 1, 1, 2, 7, 5}));
    auto d = open();
    const Controls c = controls(*d);
    EXPECT_EQ(c.quadFreak->checkState(), Qt::PartiallyChecked);
    c.botEdit->click();
    c.camper->click(); // half ticked -> ticked, an ordinary box from now on
    EXPECT_EQ(c.camper->checkState(), Qt::Checked);
    EXPECT_TRUE(c.save->isEnabled());
    c.save->click();
    // The 2 is still there because its box was not clicked; the 7 has become 1 through the click
    // on the other one.
    EXPECT_EQ(m_store.BotTable()[0].QuadFreak, BotSetting::fromInteger(2));
    EXPECT_EQ(m_store.BotTable()[0].Camper, BotSetting::fromInteger(1));
}

TEST_F(BotEditor, TypingIntoThePingBoxDoesNotEnableSaveButClickingDoes)
{
    load();
    auto d = open();
    const Controls c = controls(*d);
    c.botEdit->click();
    c.averagePing->setFocus();
    // The cursor stands at the end of "100": Backspace leaves "10" and the 7 makes it "107".
    QTest::keyClick(c.averagePing, Qt::Key_Backspace);
    QTest::keyClicks(c.averagePing, QStringLiteral("7"));
    EXPECT_EQ(c.averagePing->text(), QStringLiteral("107"));
    EXPECT_FALSE(c.save->isEnabled());
    // The mouse click enables Save, not the changed text. Other tests that fill this box therefore
    // click it before they save.
    QTest::mouseClick(c.averagePing, Qt::LeftButton);
    EXPECT_TRUE(c.save->isEnabled());
}

TEST_F(BotEditor, TheLastSkinOfAModelIsSelectedWhenEditingBegins)
{
    load();
    const ModelEntry *male = model(QStringLiteral("male"));
    ASSERT_NE(male, nullptr);
    // At least two skins are needed, or the last one would also be the first and a search that
    // stopped too early would go unnoticed.
    ASSERT_GE(male->Skins.size(), 2);
    const QString last = male->Skins.toList().last();
    m_store.BotTable()[0].Skin = last.toUpper(); // letter case does not count
    auto d = open();
    const Controls c = controls(*d);
    c.botEdit->click();
    // The last valid index is the count less one. The box shows the spelling of the model's own
    // list, not the upper-case one stored with the bot.
    EXPECT_EQ(c.playerSkin->currentIndex(), male->Skins.size() - 1);
    EXPECT_EQ(c.playerSkin->currentText(), last);
    EXPECT_FALSE(c.save->isEnabled());
}

// The bot names a model that is not among the loaded ones. Its boxes are then empty, and Save must
// not take that emptiness for a choice: the old names stay while the changed accuracy is stored.
TEST_F(BotEditor, AMissingModelFolderKeepsTheOldModelAndSkin)
{
    load();
    m_store.BotTable()[0].Model = QStringLiteral("ghost");
    m_store.BotTable()[0].Skin = QStringLiteral("boo");
    auto d = open();
    const Controls c = controls(*d);
    EXPECT_TRUE(c.thumbnail->isHidden());
    c.botEdit->click();
    // No selection, rather than the first model, which Save would otherwise write over "ghost".
    EXPECT_EQ(c.playerModel->currentIndex(), -1);
    EXPECT_EQ(c.playerSkin->count(), 0);
    choose(c.firingAccuracy, QStringLiteral("5"));
    c.save->click();
    EXPECT_EQ(m_store.BotTable()[0].Model, QStringLiteral("ghost"));
    EXPECT_EQ(m_store.BotTable()[0].Skin, QStringLiteral("boo"));
    EXPECT_EQ(m_store.BotTable()[0].FiringAccuracy, BotSetting::fromInteger(5));
}

// The game's weapon numbers and the list positions differ: BFG at index 0 is stored as 0, while
// the entries after it are stored as their index plus one, so Railgun at index 8 is 9.
TEST_F(BotEditor, FavoriteWeaponShowsAndSavesAsTheGameNumbersIt)
{
    struct Case
    {
        int stored;
        QString shown; // empty: nothing selected
        int saved;
    };
    // 1 and -3 show as BFG and are saved as 0, so saving changes them. 10 lies past the end of the
    // list: nothing is selected, the text is empty and -1 is saved.
    const Case cases[] = {
        {0, "BFG", 0},     {1, "BFG", 0}, {-3, "BFG", 0}, {2, "Shotgun", 2}, {7, "Rocket Launcher", 7},
        {9, "Railgun", 9}, {10, "", -1},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.stored);
        onlyBot(bot(QStringLiteral("W"), QStringLiteral("male"), QStringLiteral("grunt"),
                    {1, 1, 1, k.stored, 0, 0, 5}));
        auto d = open();
        const Controls c = controls(*d);
        EXPECT_EQ(c.favoriteWeapon->currentText(), k.shown);
        c.botEdit->click();
        // Accuracy is 1 already. The choice is made only to enable Save, so that the weapon is
        // written without having been touched.
        choose(c.firingAccuracy, QStringLiteral("1"));
        c.save->click();
        EXPECT_EQ(m_store.BotTable()[0].FavoriteWeapon, BotSetting::fromInteger(qint16(k.saved)));
    }
}

TEST_F(BotEditor, PingBoxIsStoredAsTypedOrAsIntegerZeroWhenEmpty)
{
    struct Case
    {
        QString typed;
        BotSetting stored;
    };
    const Case cases[] = {
        {QStringLiteral("abc"), BotSetting::fromText(QStringLiteral("abc"))},
        {QStringLiteral("75"), BotSetting::fromText(QStringLiteral("75"))},
        {QString(), BotSetting::fromInteger(0)},
    };
    load();
    for (const Case &k : cases) {
        SCOPED_TRACE(k.typed.toStdString());
        // A new dialog for each case, on the same store: it starts with the ping that the case
        // before has saved.
        auto d = open();
        const Controls c = controls(*d);
        c.botEdit->click();
        c.averagePing->clear();
        QTest::keyClicks(c.averagePing, k.typed);
        // Typing alone leaves Save disabled, and the click below would then store nothing.
        QTest::mouseClick(c.averagePing, Qt::LeftButton);
        c.save->click();
        EXPECT_EQ(m_store.BotTable()[0].AveragePing, k.stored);
    }
    // The writer prints the integer with a blank on either side.
    EXPECT_TRUE(botLine(m_store.BotTable()[0]).endsWith(QByteArrayLiteral("  0 ")));
}

TEST_F(BotEditor, PingBoxTakesThreeCharactersAndACharacterOutsideTheBmpIsOne)
{
    // One character, but four bytes in UTF-8 and two units in a QString. A limit that counted
    // units would stop one character too early or cut the pair in half.
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");
    if (!test::filesCanHold(smile))
        GTEST_SKIP() << "this system's text files cannot hold a character outside the basic plane";
    struct Case
    {
        QString held;   // in the box before
        QString put;    // typed or pasted at the end
        QString result; // in the box after
    };
    // "12" and the smile are four units but three characters, so they fit and a following 9 does
    // not. Four smiles are cut to three, which are six units.
    const Case cases[] = {
        {QString(), QStringLiteral("1234"), QStringLiteral("123")},
        {QString(), QStringLiteral("12") + smile, QStringLiteral("12") + smile},
        {QStringLiteral("12"), smile, QStringLiteral("12") + smile},
        {QStringLiteral("12") + smile, QStringLiteral("9"), QStringLiteral("12") + smile},
        {QString(), smile + smile + smile + smile, smile + smile + smile},
        {QString(), QStringLiteral("1") + smile + smile + QStringLiteral("x"),
         QStringLiteral("1") + smile + smile},
        {QStringLiteral("123"), smile, QStringLiteral("123")},
    };
    load();
    auto d = open();
    const Controls c = controls(*d);
    c.botEdit->click();
    for (const Case &k : cases) {
        SCOPED_TRACE((k.held + QLatin1Char('|') + k.put).toStdString());
        c.averagePing->setText(k.held);
        // Moves the cursor to the end without selecting anything; a selection would be replaced by
        // the insertion and make room in a full box.
        c.averagePing->end(false);
        // What a paste or a typed key does: the text goes in at the cursor.
        c.averagePing->insert(k.put);
        EXPECT_EQ(c.averagePing->text(), k.result);
        // Half a surrogate pair left behind by a wrong cut would fail here.
        EXPECT_TRUE(c.averagePing->text().isValidUtf16());
    }
    // Typing into the middle of a full box changes nothing.
    c.averagePing->setText(QStringLiteral("1") + smile + QStringLiteral("2"));
    // The cursor stands between the 1 and the smile, so an insertion that pushed the last
    // character out would show as "1x" and the smile.
    c.averagePing->setCursorPosition(1);
    c.averagePing->insert(QStringLiteral("x"));
    EXPECT_EQ(c.averagePing->text(), QStringLiteral("1") + smile + QStringLiteral("2"));

    // Saved as typed, the character comes out whole.
    c.averagePing->setText(QStringLiteral("12") + smile);
    QTest::mouseClick(c.averagePing, Qt::LeftButton);
    c.save->click();
    EXPECT_EQ(m_store.BotTable()[0].AveragePing, BotSetting::fromText(QStringLiteral("12") + smile));
    EXPECT_TRUE(botLine(m_store.BotTable()[0]).endsWith(QByteArrayLiteral("12\xF0\x9F\x98\x80")));
}

// The limit of three holds for what the user puts in, not for what was read: six characters are
// shown uncut, so that saving does not shorten them. The box counts as full, and a further 6 is
// refused.
TEST_F(BotEditor, APingReadLongerThanTheBoxIsShownWhole)
{
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");
    BotEntry b =
        bot(QStringLiteral("Alpha"), QStringLiteral("male"), QStringLiteral("grunt"), {3, 4, 2, 7, 0, 1, 0});
    // Set afterwards, because bot() takes numbers only; the 0 above merely fills the place of the
    // ping.
    b.AveragePing = BotSetting::fromText(smile + QStringLiteral("12345"));
    onlyBot(b);
    auto d = open();
    const Controls c = controls(*d);
    EXPECT_EQ(c.averagePing->text(), smile + QStringLiteral("12345"));
    c.botEdit->click();
    c.averagePing->end(false);
    c.averagePing->insert(QStringLiteral("6"));
    EXPECT_EQ(c.averagePing->text(), smile + QStringLiteral("12345"));
}

// Answers the question first with No and then with Yes, down to the empty table, and checks that
// the selection follows what is left.
TEST_F(BotEditor, DeleteAsksWithNoAsTheDefault)
{
    load();
    auto d = open();
    const Controls c = controls(*d);
    m_seam.answerNo();
    c.botDel->click();
    ASSERT_EQ(m_seam.boxes().size(), 1);
    // A copy, since the later clicks add boxes to the list it comes from.
    const ScriptedUserSeam::Box box = m_seam.boxes()[0];
    EXPECT_EQ(box.kind, ScriptedUserSeam::Kind::Question);
    EXPECT_EQ(box.title, QStringLiteral("Confirm Bot Delete"));
    EXPECT_EQ(box.text, QStringLiteral("You are about to delete Alpha.  Are you sure?"));
    EXPECT_EQ(box.icon, UserSeam::Icon::Critical);
    EXPECT_TRUE(box.defaultNo);
    EXPECT_EQ(m_store.BotCount(), 2);

    // With Alpha gone, Bravo moves up to index 0 and is selected, so the next click on Delete
    // concerns Bravo.
    m_seam.answerYes();
    c.botDel->click();
    ASSERT_EQ(m_store.BotCount(), 1);
    EXPECT_EQ(m_store.BotTable()[0].BotName, QStringLiteral("Bravo"));
    EXPECT_EQ(c.playerList->currentIndex(), 0);
    EXPECT_EQ(c.numberOfBots->text(), QStringLiteral("Total Bots: 1"));

    m_seam.answerYes();
    c.botDel->click();
    EXPECT_EQ(m_store.BotCount(), 0);
    EXPECT_EQ(c.playerList->currentIndex(), -1);
    EXPECT_EQ(c.playerList->count(), 0);
}

TEST_F(BotEditor, TheWindowCannotBeClosedWhileEditing)
{
    load();
    auto d = open();
    const Controls c = controls(*d);
    c.botEdit->click();
    // The Close button is disabled while editing, so the window itself is asked to close, as its
    // title bar would do. It has to refuse until Save or Cancel has ended the edit.
    d->close();
    EXPECT_TRUE(d->isVisible());
    c.cancel->click();
    c.close->click();
    EXPECT_FALSE(d->isVisible());
}

// Compares the whole written file after one bot was edited. Bravo was not edited, yet its line is
// laid out anew too: the single blanks it was read with become padded columns.
TEST_F(BotEditor, AnEditedBotIsWrittenToBotsCfgByteForByte)
{
    load(QByteArrayLiteral("[bots]\r\n"
                           "\"Alpha\" \"male/grunt\" 3 4 2 7 0 1 100\r\n"
                           "\"Bravo\" \"male/major\" 1 1 1 1 1 0 50\r\n"
                           "[teams]\r\n"
                           "[view weapons]\r\n"
                           "\"male\"\r\n"));
    auto d = open();
    const Controls c = controls(*d);
    c.botEdit->click();
    choose(c.playerSkin, QStringLiteral("major"));
    choose(c.firingAccuracy, QStringLiteral("5"));
    c.quadFreak->click();
    c.save->click();

    // Columns are 14 characters wide: "Alpha" in quotes has 7 and gets 7 blanks, "male/major" in
    // quotes has 12 and gets 2. An integer carries a blank on either side, so " 5 " gets 11, while
    // Bravo's settings, still text, are one character and get 13. The ping comes last and is not
    // padded; Alpha's is text as well, since it was saved from the box.
    const auto pad = [](int n) { return QByteArray(n, ' '); };
    const QByteArray alpha = "\"Alpha\"" + pad(7) + "\"male/major\"" + pad(2) + " 5 " + pad(11) + " 4 " +
                             pad(11) + " 2 " + pad(11) + " 7 " + pad(11) + " 1 " + pad(11) + " 1 " + pad(11) +
                             "100";
    const QByteArray bravo = "\"Bravo\"" + pad(7) + "\"male/major\"" + pad(2) + "1" + pad(13) + "1" +
                             pad(13) + "1" + pad(13) + "1" + pad(13) + "1" + pad(13) + "0" + pad(13) + "50";
    // The written file ends with an empty line after the last view weapon, which the loaded one
    // did not have.
    const QByteArray expected =
        "[bots]\r\n" + alpha + "\r\n" + bravo + "\r\n" + "[teams]\r\n[view weapons]\r\n\"male\"\r\n\r\n";
    EXPECT_EQ(savedBotsCfg(), expected);
}

} // namespace
} // namespace kzm
