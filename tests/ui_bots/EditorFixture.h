/*
 * Builds a small game tree, points the settings and bots store at it, and gives tests helpers to
 * drive Qt widgets. A test calls load() first, which parses a bots file into m_store, and may then
 * alter the tables before it opens a dialog. Dialogs change m_store in memory; savedBotsCfg()
 * writes it out and returns the file's bytes. Prompts and message boxes go through m_seam, which
 * tests script beforehand and inspect afterwards.
 */
#pragma once

#include "bots/BotsStore.h"
#include "platform/PlatformFlavour.h"
#include "profile/GameLocation.h"
#include "profile/SettingsLocation.h"
#include "support/GameTreeBuilder.h"
#include "support/ScriptedUserSeam.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

namespace kzm::test {

// A game tree with two player models, a store read from its bots file, and
// the game location pointing at the tree.
class EditorFixture : public ::testing::Test
{
protected:
    static QByteArray standardBotsCfg()
    {
        return QByteArrayLiteral("[bots]\r\n"
                                 "\"Alpha\" \"male/grunt\" 3 4 2 7 0 1 100\r\n"
                                 "\"Bravo\" \"female/venus\" 1 1 1 1 1 0 50\r\n"
                                 "[teams]\r\n"
                                 "\"Red\" \"RD\" \"male/grunt\"[\"Alpha\" \"Bravo\" ]\r\n"
                                 "[view weapons]\r\n"
                                 "\"male\"\r\n");
    }

    EditorFixture()
        : m_settings(m_tree.siblingDirectory(QStringLiteral("kzm")), m_flavour.separator),
          m_location(m_settings, m_flavour), m_store(m_seam, m_flavour)
    {
        m_tree.addSkin(QStringLiteral("male"), QStringLiteral("grunt"))
            .addSkin(QStringLiteral("male"), QStringLiteral("major"))
            .addSkin(QStringLiteral("female"), QStringLiteral("athena"))
            .addSkin(QStringLiteral("female"), QStringLiteral("venus"))
            .addMod(QStringLiteral("mymod"));
        m_location.setFields(m_tree.gameDirectory(), QStringLiteral("quake2"), m_tree.gameDirectory());
        m_store.setPaths(
            BotsPaths{m_tree.gameDirectory(), QStringLiteral("mymod"), m_settings.programDirectory()});
    }

    // Reads the bots file as start-up does.
    void load(const QByteArray &botsCfg = standardBotsCfg())
    {
        // The file must be in the tree before it is opened. A failed ASSERT leaves only this
        // helper, so the test body still runs on.
        m_tree.addBotsCfg(botsCfg);
        ASSERT_TRUE(m_store.OpenBotsCfgRead(BotsFile::Bots));
        ASSERT_EQ(m_store.ParseBotsCfg(), ParseOutcome::Read);
        ASSERT_TRUE(m_store.CloseBotsCfg());
    }

    // What "Save Editor Changes" writes.
    QByteArray savedBotsCfg()
    {
        const SaveResult result = m_store.SaveBotsCfg();
        // ASSERT needs a function returning void, so a failure here is only recorded and the
        // result may be empty.
        EXPECT_TRUE(result.ok()) << result.reason.toStdString();
        QFile file(result.path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << result.path.toStdString();
        return file.readAll();
    }

    // The match is case sensitive; callers must check for nullptr.
    const ModelEntry *model(const QString &folder) const
    {
        for (const ModelEntry &entry : m_store.ModelTable())
            if (entry.Folder == folder)
                return &entry;
        return nullptr;
    }

    template <typename T> static T *child(QWidget &window, const char *name)
    {
        // A missing name records a failure and still returns nullptr, which the caller would then
        // dereference.
        T *w = window.findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    // A user's choice in a list: the item is selected and the list reports it.
    static void choose(QComboBox *box, const QString &text)
    {
        const int index = box->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
        ASSERT_GE(index, 0) << text.toStdString();
        box->setCurrentIndex(index);
        // Qt emits activated() only for user action, not for setCurrentIndex(), so it is sent by
        // hand.
        emit box->activated(index);
    }

    static QStringList items(const QComboBox *box)
    {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out.append(box->itemText(i));
        return out;
    }

    static QStringList items(const QListWidget *list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out.append(list->item(i)->text());
        return out;
    }

    // Members are built in this order: m_settings needs m_tree and m_flavour, m_location needs
    // m_settings, and m_store needs m_seam.
    GameTreeBuilder m_tree;
    ScriptedUserSeam m_seam;
    const PlatformFlavour &m_flavour = PlatformFlavour::host();
    SettingsLocation m_settings;
    GameLocation m_location;
    BotsStore m_store;
    // Counts runs of the callback that TeamEditor::open() hands to its dialog.
    int m_discarded = 0;
};

} // namespace kzm::test
