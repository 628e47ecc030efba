#pragma once

#include "bots/BotFactory.h"

#include <QDialog>

#include <functional>
#include <optional>

class QCheckBox;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace kzm {

class BotsStore;
class GameLocation;
class UserSeam;

// frmFactory: makes one bot per skin of a player model with random settings,
// collects the lines in an editing box, and adds them to the store through
// the temp file that the store's ordinary reader takes in.
class BotFactoryDialog final : public QDialog
{
    Q_OBJECT

public:
    // discardSpawnDialogs runs before the store takes in new bots, so the
    // spawn dialogs are built afresh from the store when next opened.
    // The temp file goes into the program directory of the store's paths,
    // where its reader looks for it.
    BotFactoryDialog(BotsStore &store, UserSeam &user, GameLocation &location,
                     std::function<void()> discardSpawnDialogs, QWidget *parent = nullptr);

    void FindFolders();
    void generate();
    void addBots();
    void clear();

    // True from a Generate until its last line is in the editing box: a
    // large folder's bots are made a part at a time (generated() then follows).
    bool isGenerating() const { return m_pending.has_value(); }

    FactoryOptions options() const;
    // The editing box's text with CR LF line ends.
    QString newBotsText() const;
    // Tests seed it for repeatable draws.
    BotRandom &random() { return m_random; }

signals:
    // The store's reader found a fault it cannot go on from (it has told the
    // user): the program ends without saving anything.
    void programMustEnd();
    // Every line of the last Generate is in the editing box.
    void generated();

private:
    void setButtonsEnabled(bool generate, bool clear, bool addBots, bool close);
    void generatePart();

    // A Generate under way: the folder's skin pictures, those done so far.
    struct PendingLines
    {
        QStringList entries;
        qsizetype from = 0;
        FactoryOptions options;
        QString folder;
        int leftOut = 0;
        bool inserted = false; // some lines are in the box: the rest join their undo step
    };

    BotsStore &m_store;
    UserSeam &m_user;
    GameLocation &m_location;
    std::function<void()> m_discardSpawnDialogs;
    BotRandom m_random;

    QListWidget *m_folders;
    QPlainTextEdit *m_newBots;
    QRadioButton *m_easy;
    QRadioButton *m_medium;
    QRadioButton *m_hard;
    QCheckBox *m_noQuadFreaks;
    QCheckBox *m_noCampers;
    QCheckBox *m_noCtfSkins;
    QPushButton *m_generate;
    QPushButton *m_clear;
    QPushButton *m_addBots;
    QPushButton *m_close;
    QProgressBar *m_progress;
    std::optional<PendingLines> m_pending;
};

} // namespace kzm
