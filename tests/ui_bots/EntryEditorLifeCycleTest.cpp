// The browse and edit life cycle the bot and team editors share, stated once
// and run over both.

#include "bots/BotsCfgFormat.h"
#include "bots/ui/BotEditorDialog.h"
#include "bots/ui/TeamEditorDialog.h"
#include "support/EntryKinds.h"

#include "EditorFixture.h"

#include <QLabel>
#include <QLineEdit>

#include <memory>

namespace kzm {
namespace {

// What the bot editor calls its parts.
struct BotEditorKind
{
    using Dialog = BotEditorDialog;
    // These strings are the object names the shared tests use to find the widgets, so they must
    // match the dialog exactly; a wrong one turns up as a missing widget.
    static constexpr const char *list = "PlayerList";
    static constexpr const char *modelBox = "PlayerModel";
    static constexpr const char *skinBox = "PlayerSkin";
    static constexpr const char *newButton = "BotNew";
    static constexpr const char *editButton = "BotEdit";
    static constexpr const char *deleteButton = "BotDel";
    static constexpr const char *total = "lblNumberOfBots";
    // The count follows directly, so the trailing space belongs to the text: "Total Bots: 0".
    static constexpr const char *totalText = "Total Bots: ";
    static constexpr const char *deleteTitle = "Confirm Bot Delete";
    // The entry at index 0 of the loaded data, which is the one the delete question is expected to
    // name.
    static constexpr const char *firstName = "Alpha";

    static qsizetype count(const BotsStore &store) { return store.BotCount(); }
    static QString model(const BotsStore &store, int i) { return store.BotTable()[i].Model; }
    static QString skin(const BotsStore &store, int i) { return store.BotTable()[i].Skin; }
    // Changes the table in place, going round the editor, to set up entries the dialog itself
    // would not offer. Call it after load and before the dialog is opened.
    static void setModelAndSkin(BotsStore &store, int i, const QString &model, const QString &skin)
    {
        store.BotTable()[i].Model = model;
        store.BotTable()[i].Skin = skin;
    }
    // Takes both tables although it needs one, so that the shared tests can call either kind in
    // the same way.
    static QString savedModel(const QList<BotEntry> &bots, const QList<TeamEntry> &) { return bots[0].Model; }
    static QString savedSkin(const QList<BotEntry> &bots, const QList<TeamEntry> &) { return bots[0].Skin; }
    static bool isNew(const Dialog &d) { return d.isNewBot(); }
    // An edit that leaves the model and the skin alone, and what it saved.
    static void otherEdit(Dialog &d)
    {
        auto *accuracy = d.findChild<QComboBox *>(QStringLiteral("FiringAccuracy"));
        ASSERT_NE(accuracy, nullptr);
        const int five = accuracy->findText(QStringLiteral("5"));
        ASSERT_GE(five, 0);
        accuracy->setCurrentIndex(five);
        // Setting the index from code does not send activated, which Qt keeps for a choice made by
        // the user, so it is sent by hand.
        emit accuracy->activated(five);
    }
    static void expectOtherEditSaved(const BotsStore &store)
    {
        EXPECT_EQ(store.BotTable()[0].FiringAccuracy, BotSetting::fromInteger(5));
    }
};

// What the team editor calls its parts.
struct TeamEditorKind
{
    using Dialog = TeamEditorDialog;
    static constexpr const char *list = "TeamName";
    static constexpr const char *modelBox = "TeamModel";
    static constexpr const char *skinBox = "TeamSkin";
    static constexpr const char *newButton = "TeamNew";
    static constexpr const char *editButton = "TeamEdit";
    static constexpr const char *deleteButton = "TeamDel";
    static constexpr const char *total = "lblNumberOfTeams";
    static constexpr const char *totalText = "Total Teams: ";
    static constexpr const char *deleteTitle = "Confirm Team Delete";
    // Index 0 of the loaded teams. The tests change and check this entry, as they do the first
    // bot.
    static constexpr const char *firstName = "Red";

    static qsizetype count(const BotsStore &store) { return store.TeamCount(); }
    static QString model(const BotsStore &store, int i) { return store.TeamTable()[i].TeamModel; }
    static QString skin(const BotsStore &store, int i) { return store.TeamTable()[i].TeamSkin; }
    static void setModelAndSkin(BotsStore &store, int i, const QString &model, const QString &skin)
    {
        store.TeamTable()[i].TeamModel = model;
        store.TeamTable()[i].TeamSkin = skin;
    }
    static QString savedModel(const QList<BotEntry> &, const QList<TeamEntry> &teams)
    {
        return teams[0].TeamModel;
    }
    static QString savedSkin(const QList<BotEntry> &, const QList<TeamEntry> &teams)
    {
        return teams[0].TeamSkin;
    }
    static bool isNew(const Dialog &d) { return d.isNewTeam(); }
    // Takes Bravo out of the first team. Changing the check state makes the list send its own
    // itemChanged signal, so unlike the combo box above nothing is emitted by hand.
    static void otherEdit(Dialog &d)
    {
        auto *members = d.findChild<QListWidget *>(QStringLiteral("Players_Check"));
        ASSERT_NE(members, nullptr);
        const auto bravo = members->findItems(QStringLiteral("Bravo"), Qt::MatchExactly);
        ASSERT_EQ(bravo.size(), 1);
        bravo[0]->setCheckState(Qt::Unchecked);
    }
    static void expectOtherEditSaved(const BotsStore &store)
    {
        // The team is left with Alpha alone, so the loaded data must have both in it for this to
        // show an edit.
        EXPECT_EQ(store.TeamTable()[0].Members, QStringList{QStringLiteral("Alpha")});
    }
};

template <typename Kind> class EntryEditorLifeCycle : public test::EditorFixture
{
protected:
    using Dialog = typename Kind::Dialog;

    // Open the dialog after the store is loaded and adjusted. It holds references to the fixture's
    // members, and as a local of the test it is gone before they are. It is shown because the
    // closing test looks at its visibility.
    std::unique_ptr<Dialog> open()
    {
        auto dialog = std::make_unique<Dialog>(m_store, m_seam, m_location, [this] { ++m_discarded; });
        dialog->show();
        return dialog;
    }

    // In a typed test the fixture is a dependent base class, so the test bodies reach these
    // helpers through this->, and call part with the template keyword.
    template <typename T> static T *part(Dialog &d, const char *name) { return child<T>(d, name); }
    static QComboBox *list(Dialog &d) { return part<QComboBox>(d, Kind::list); }
    static QComboBox *modelBox(Dialog &d) { return part<QComboBox>(d, Kind::modelBox); }
    static QComboBox *skinBox(Dialog &d) { return part<QComboBox>(d, Kind::skinBox); }
    static void click(Dialog &d, const char *button) { part<QPushButton>(d, button)->click(); }
};

struct KindName
{
    // Puts a readable name into the test output in place of the type's index. Everything but the
    // bot kind is called TeamEditor, so a third kind needs its own branch.
    template <typename Kind> static std::string GetName(int)
    {
        return std::is_same_v<Kind, BotEditorKind> ? "BotEditor" : "TeamEditor";
    }
};

using EditorKinds = ::testing::Types<BotEditorKind, TeamEditorKind>;
// Every typed test below runs once for each kind. A new kind must supply all the constants and
// functions that both structs have.
TYPED_TEST_SUITE(EntryEditorLifeCycle, EditorKinds, KindName);

TYPED_TEST(EntryEditorLifeCycle, TheLastSkinOfAModelIsSelectedWhenEditingBegins)
{
    this->load();
    const ModelEntry *male = this->model(QStringLiteral("male"));
    ASSERT_NE(male, nullptr);
    // With a single skin the last would also be the first, and a box that merely fell back to
    // index 0 would pass.
    ASSERT_GE(male->Skins.size(), 2);
    const QString last = male->Skins.toList().last();
    // Letter case does not count.
    TypeParam::setModelAndSkin(this->m_store, 0, QStringLiteral("male"), last.toUpper());
    auto d = this->open();
    this->click(*d, TypeParam::editButton);
    EXPECT_EQ(this->skinBox(*d)->currentIndex(), male->Skins.size() - 1);
    // The box shows the skin as the model table spells it, not the upper case form put in the
    // store.
    EXPECT_EQ(this->skinBox(*d)->currentText(), last);
    // Starting to edit is not a change, even when the stored letter case differs from the one
    // shown, so there is nothing to save yet.
    EXPECT_FALSE(this->template part<QPushButton>(*d, "Savebut")->isEnabled());
}

TYPED_TEST(EntryEditorLifeCycle, AMissingModelFolderKeepsTheOldModelAndSkin)
{
    this->load();
    TypeParam::setModelAndSkin(this->m_store, 0, QStringLiteral("ghost"), QStringLiteral("boo"));
    auto d = this->open();
    this->click(*d, TypeParam::editButton);
    // No other model is picked in place of the missing one. The boxes stay without a choice, and
    // saving must not take that for an empty model and skin.
    EXPECT_EQ(this->modelBox(*d)->currentIndex(), -1);
    EXPECT_EQ(this->skinBox(*d)->count(), 0);
    // Saving is off until something changes, so an unrelated field is edited first. Otherwise the
    // click on Savebut would do nothing and the old values would prove nothing.
    TypeParam::otherEdit(*d);
    this->click(*d, "Savebut");
    EXPECT_EQ(TypeParam::model(this->m_store, 0), QStringLiteral("ghost"));
    EXPECT_EQ(TypeParam::skin(this->m_store, 0), QStringLiteral("boo"));
    TypeParam::expectOtherEditSaved(this->m_store);
}

TYPED_TEST(EntryEditorLifeCycle, ModelsAndSkinsBotsCfgCannotHoldAreNotOffered)
{
    // Some of these names, such as st*r, cannot be created on Windows, so the list first goes
    // through a helper for the current system.
    for (const QString &folder : test::nameableHere({"my#model", "st*r", "[x]", "ta\tb", "qu\"ote"}))
        this->m_tree.addSkin(folder, QStringLiteral("grunt"));
    // The good folders get bad skins too, so the filter is checked for skins as well as for
    // models.
    for (const char *model : {"male", "female"})
        this->m_tree.addSkin(QString::fromLatin1(model), QStringLiteral("x#y"))
            .addSkin(QString::fromLatin1(model), QStringLiteral("a[b"));
    this->load();
    auto d = this->open();
    this->click(*d, TypeParam::editButton);
    QStringList models = this->items(this->modelBox(*d));
    models.sort();
    // None is offered beside the real folders. It sorts first because capitals come before small
    // letters.
    EXPECT_EQ(models,
              (QStringList{QStringLiteral("None"), QStringLiteral("female"), QStringLiteral("male")}));
    this->choose(this->modelBox(*d), QStringLiteral("male"));
    QStringList skins = this->items(this->skinBox(*d));
    skins.sort();
    EXPECT_EQ(skins, (QStringList{QStringLiteral("grunt"), QStringLiteral("major")}));
    // Changing the model must refill the skin box; male's skins may not linger.
    this->choose(this->modelBox(*d), QStringLiteral("female"));
    skins = this->items(this->skinBox(*d));
    skins.sort();
    EXPECT_EQ(skins, (QStringList{QStringLiteral("athena"), QStringLiteral("venus")}));
    this->choose(this->skinBox(*d), QStringLiteral("athena"));
    this->click(*d, "Savebut");

    // What can be picked reads back at the next start.
    QList<BotEntry> bots;
    QList<TeamEntry> teams;
    QString vwep;
    // A false result means the saved file was read without an error. The tables are then checked
    // for entries before index 0 is used.
    EXPECT_FALSE(parseBotsCfg(this->savedBotsCfg(), bots, teams, vwep));
    ASSERT_FALSE(bots.isEmpty());
    ASSERT_FALSE(teams.isEmpty());
    EXPECT_EQ(TypeParam::savedModel(bots, teams), QStringLiteral("female"));
    EXPECT_EQ(TypeParam::savedSkin(bots, teams), QStringLiteral("athena"));
}

TYPED_TEST(EntryEditorLifeCycle, DeleteAsksWithNoAsTheDefaultAndTheLastDeleteLeavesNoneSelected)
{
    this->load();
    auto d = this->open();
    const qsizetype before = TypeParam::count(this->m_store);
    this->m_seam.answerNo();
    this->click(*d, TypeParam::deleteButton);
    ASSERT_EQ(this->m_seam.boxes().size(), 1);
    // Copied, because each later delete adds to the recorded boxes and could leave a reference
    // into the list dangling.
    const test::ScriptedUserSeam::Box box = this->m_seam.boxes()[0];
    EXPECT_EQ(box.kind, test::ScriptedUserSeam::Kind::Question);
    EXPECT_EQ(box.title, QString::fromLatin1(TypeParam::deleteTitle));
    EXPECT_EQ(box.text, QStringLiteral("You are about to delete %1.  Are you sure?")
                            .arg(QString::fromLatin1(TypeParam::firstName)));
    EXPECT_EQ(box.icon, UserSeam::Icon::Critical);
    // With No as the default, a stray Enter does not delete anything.
    EXPECT_TRUE(box.defaultNo);
    EXPECT_EQ(TypeParam::count(this->m_store), before);

    // Every delete asks again, so a yes is given before each click. With two entries the count
    // goes to 1 and then 0, so a new entry must become current after each delete but the last.
    for (qsizetype left = before; left > 0; --left) {
        this->m_seam.answerYes();
        this->click(*d, TypeParam::deleteButton);
        EXPECT_EQ(TypeParam::count(this->m_store), left - 1);
    }
    EXPECT_EQ(this->list(*d)->currentIndex(), -1);
    EXPECT_EQ(this->list(*d)->count(), 0);
    EXPECT_EQ(this->template part<QLabel>(*d, TypeParam::total)->text(),
              QString::fromLatin1(TypeParam::totalText) + QStringLiteral("0"));
}

TYPED_TEST(EntryEditorLifeCycle, TheWindowCannotBeClosedWhileEditing)
{
    this->load();
    auto d = this->open();
    this->click(*d, TypeParam::editButton);
    // The request is refused while an edit is open, so unsaved changes cannot vanish with the
    // window.
    d->close();
    EXPECT_TRUE(d->isVisible());
    // Cancel ends the edit, and only then does the close button work.
    this->click(*d, "Cancel");
    this->click(*d, "Closebut");
    EXPECT_FALSE(d->isVisible());
}

} // namespace
} // namespace kzm
