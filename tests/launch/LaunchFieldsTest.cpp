/*
 * Checks the table that describes the launch fields, the two orders in which they are read and
 * written, and the rules by which LaunchSettings accepts a value and reports a change. The
 * settings tests count signals with a spy, because other code reacts to each one.
 */
#include "launch/LaunchFields.h"
#include "launch/LaunchSettings.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <set>

using namespace kzm;

TEST(LaunchFields, TableRowsFollowTheFieldOrderAndKeysAreUnique)
{
    std::set<QString> keys;
    // A row's position has to equal the index of its id. Rows may lack a key, and those are
    // skipped, so 60 counts the keyed rows, not FieldCount.
    for (int i = 0; i < FieldCount; ++i) {
        const FieldDef &f = launchFields()[i];
        EXPECT_EQ(index(f.id), i) << f.name;
        if (f.key) {
            EXPECT_TRUE(keys.insert(QString::fromLatin1(f.key)).second) << f.key;
        }
    }
    EXPECT_EQ(keys.size(), 60u);
    EXPECT_EQ(fieldReadOrder().size(), 60u);
}

TEST(LaunchFields, WriterPutsBotDebugBeforeShowPaths)
{
    auto w = fieldWriteOrder();
    auto r = fieldReadOrder();
    // Asserted before the indexing below. The two orders differ at positions 51 and 52, where the
    // pair is swapped.
    ASSERT_EQ(w.size(), r.size());
    EXPECT_STREQ(fieldDef(r[51]).key, "shwpth");
    EXPECT_STREQ(fieldDef(r[52]).key, "botdebug");
    EXPECT_STREQ(fieldDef(w[51]).key, "botdebug");
    EXPECT_STREQ(fieldDef(w[52]).key, "shwpth");
    EXPECT_STREQ(fieldDef(w.front()).key, "vwep");
    EXPECT_STREQ(fieldDef(w.back()).key, "cammodef");
}

TEST(LaunchSettings, EmitsAChangeOnlyWhenTheValueDiffers)
{
    LaunchSettings s;
    QSignalSpy changed(&s, &LaunchSettings::changed);
    s.setText(FieldId::cmbFragL, QStringLiteral("30"));
    s.setText(FieldId::cmbFragL, QStringLiteral("30"));
    s.setCheck(FieldId::chkVWep, 0);
    s.setCheck(FieldId::chkVWep, 2);
    // The first "30" and the step to 2 count; the repeated "30" and the 0 on a box already clear
    // do not.
    EXPECT_EQ(changed.count(), 2);
    EXPECT_FALSE(s.isSet(FieldId::chkVWep)); // greyed counts as clear
}

TEST(LaunchSettings, FixedListRefusesValuesItDoesNotOffer)
{
    LaunchSettings s;
    EXPECT_FALSE(s.setText(FieldId::cmbBotSkill, QStringLiteral("7")));
    EXPECT_TRUE(s.setText(FieldId::cmbBotSkill, QStringLiteral("2")));
    EXPECT_EQ(s.text(FieldId::cmbBotSkill), QStringLiteral("2"));
}

TEST(LaunchSettings, SelectingAChoiceReactsOnceAndClearsItsGroup)
{
    LaunchSettings s;
    s.setChoice(FieldId::optDM, true);
    // The spy starts after the first choice, so the single signal belongs to optCTF. Clearing
    // optDM along the way is silent, and so is setting a choice to false.
    QSignalSpy changed(&s, &LaunchSettings::changed);
    s.setChoice(FieldId::optCTF, true);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).value<FieldId>(), FieldId::optCTF);
    EXPECT_FALSE(s.choice(FieldId::optDM));
    EXPECT_TRUE(s.choice(FieldId::optCamNormal)); // other group untouched
    s.setChoice(FieldId::optCTF, false);
    EXPECT_EQ(changed.count(), 1);
}

TEST(LaunchSettings, SortedListsKeepDuplicatesInCaseInsensitiveOrder)
{
    LaunchSettings s;
    s.setOffered(FieldId::cmbMap, {QStringLiteral("q2dm1"), QStringLiteral("base1"), QStringLiteral("Q2DM1")});
    // The added entry goes behind those that compare equal, so the first two keep their given
    // order.
    s.addOffered(FieldId::cmbMap, QStringLiteral("q2dm1"));
    EXPECT_EQ(s.offered(FieldId::cmbMap),
              (QStringList{QStringLiteral("base1"), QStringLiteral("q2dm1"), QStringLiteral("Q2DM1"),
                           QStringLiteral("q2dm1")}));
}
