#pragma once

#include "app/ui/KzmApplication.h"
#include "app/ui/MainWindow.h"
#include "app/ui/NetWindows.h"
#include "platform/PlatformFlavour.h"
#include "profile/ProfileFile.h"
#include "support/GameTreeBuilder.h"
#include "support/RecordingProcessLauncher.h"
#include "support/ScriptedUserSeam.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

namespace kzm::test {

// A control of a window by its name; a main window builds every tab first.
template <typename T> T *child(QObject *parent, const char *name)
{
    if (auto *window = qobject_cast<MainWindow *>(parent))
        window->buildEveryTab();
    T *found = parent ? parent->findChild<T *>(QLatin1String(name)) : nullptr;
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// A small install with everything every window needs to open with content
// (maps, a user map, a pack, a bots file with a team, a player model with
// view weapons, a rotation list) and the program started on it. Nothing is
// started for real.
struct ProgramInstall
{
    static QByteArray botsCfg()
    {
        return "[BOTS]\r\n"
               "\"Alpha\"  \"male/grunt\"  3 4 2 7 0 1 100\r\n"
               "\"Bravo\"  \"male/grunt\"  2 2 2 2 0 0 50\r\n"
               "[TEAMS]\r\n"
               "\"Red\" \"RD\" \"male/grunt\" [\"Alpha\" ]\r\n"
               "[VIEW WEAPONS]\r\n"
               "\"male\"\r\n";
    }

    explicit ProgramInstall(const PlatformFlavour &flavour = PlatformFlavour::posix(),
                            const QString &executable = QStringLiteral("quake2"))
    {
        tree.addMaps({QStringLiteral("q2dm1")});
        tree.addMod(QStringLiteral("tarvex")).addGameExecutable(executable).addBotsCfg(botsCfg());
        tree.addSkin(QStringLiteral("male"), QStringLiteral("grunt"))
            .addViewWeaponModels(QStringLiteral("male"));
        tree.addFile(QStringLiteral("tarvex/MAPS.TXT"), "q2dm1\r\n");
        const QString ini = QDir(program.path()).filePath(QStringLiteral("kzm.ini"));
        WriteProfileValue(ini, QStringLiteral("Path"), QStringLiteral("pth"), tree.gameDirectory());
        WriteProfileValue(ini, QStringLiteral("Path"), QStringLiteral("exec"), executable);
        WriteProfileValue(ini, QStringLiteral("MapList"), QStringLiteral("Map1"), QStringLiteral("usermap"));
        WriteProfileValue(ini, QStringLiteral("Maps"), QStringLiteral("arena"), QStringLiteral("1"));
        app = std::make_unique<KzmApplication>(
            KzmApplication::Services{user, processes, flavour, program.path(), {}, &loopbackOnly});
        app->setDialogRunner([this](QDialog &d) {
            dialogsRun << d.objectName();
            d.show();
            if (onDialog)
                std::exchange(onDialog, nullptr)(d);
            if (d.isVisible())
                d.reject();
        });
        EXPECT_TRUE(app->start());
        app->window().show();
    }

    // The Join window of a test asks no network but the loopback.
    static void loopbackOnly(JoinWindowSetup &setup)
    {
        setup.broadcast = false;
        setup.timeoutMs = 500;
    }

    MainWindow &window() { return app->window(); }
    QByteArray profileBytes() const
    {
        QFile f(QDir(program.path()).filePath(QStringLiteral("kzm.ini")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Runs act on the dialog a button or menu item of the main window runs
    // modally; the dialog is shown first and rejected after, when still open.
    void runModal(const char *trigger, bool isMenu, const char *expected, std::function<void(QDialog &)> act)
    {
        const qsizetype before = dialogsRun.size();
        onDialog = std::move(act);
        if (isMenu)
            child<QAction>(&window(), trigger)->trigger();
        else
            QTest::mouseClick(child<QPushButton>(&window(), trigger), Qt::LeftButton);
        ASSERT_EQ(dialogsRun.size(), before + 1) << trigger;
        EXPECT_EQ(dialogsRun.last(), QLatin1String(expected));
        EXPECT_EQ(onDialog, nullptr) << "the dialog was not run";
    }

    GameTreeBuilder tree;
    QTemporaryDir program;
    ScriptedUserSeam user;
    RecordingProcessLauncher processes;
    std::unique_ptr<KzmApplication> app;
    std::function<void(QDialog &)> onDialog;
    QStringList dialogsRun;
};

} // namespace kzm::test
