/*
 * Turns the skin pictures of one chosen model folder into bot lines that can be edited, then hands
 * the edited lines to the bots store. A Generate copies the folder's entries and the current
 * options into m_pending, and generatePart works through that copy over as many turns of the event
 * loop as it takes, then resets it. Adding goes through a temp file: the text is checked against
 * the store's encoding, written, parsed by the store and the file removed. Both actions disable
 * the buttons first and set them again when they end.
 */
#include "bots/ui/BotFactoryDialog.h"

#include "bots/BotsStore.h"
#include "bots/ui/EditorWidgets.h"
#include "platform/FileSystem.h"
#include "platform/PlatformFlavour.h"
#include "platform/UserSeam.h"
#include "platform/ui/EditorText.h"
#include "profile/GameLocation.h"

#include <QCheckBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace kzm {

namespace {

using editorwidgets::button;

// Works for any widget whose constructor takes a caption and a parent, which here means radio
// buttons and check boxes. T cannot be deduced from the arguments, so each call names it.
template <typename T>
T *option(const QString &name, const QString &caption, const QString &tip, QWidget *parent)
{
    auto *w = new T(caption, parent);
    w->setObjectName(name);
    w->setToolTip(tip);
    return w;
}

} // namespace

// The store, user and location are kept by reference and must outlive the dialog. The widgets
// belong to the dialog or to its frames, and Qt deletes them with it.
BotFactoryDialog::BotFactoryDialog(BotsStore &store, UserSeam &user, GameLocation &location,
                                   std::function<void()> discardSpawnDialogs, QWidget *parent)
    : QDialog(parent), m_store(store), m_user(user), m_location(location),
      m_discardSpawnDialogs(std::move(discardSpawnDialogs))
{
    setObjectName(QStringLiteral("frmFactory"));
    setWindowTitle(QStringLiteral("Bot Factory"));
    // CustomizeWindowHint turns off the default title bar hints, so the title and the close button
    // have to be asked for by name.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setModal(true);

    auto *folderFrame = new QGroupBox(QStringLiteral("Folder to scan"), this);
    folderFrame->setObjectName(QStringLiteral("fraFolder"));
    m_folders = new QListWidget(folderFrame);
    m_folders->setObjectName(QStringLiteral("lstFolder"));
    m_folders->setToolTip(QStringLiteral("Folder to scan for bots."));
    // Qt names a list by its own name only, not by the frame around it.
    m_folders->setAccessibleName(folderFrame->title());
    // generate() takes the first selected item as the folder, which is unambiguous because no more
    // than one can be selected.
    m_folders->setSelectionMode(QAbstractItemView::SingleSelection);
    (new QVBoxLayout(folderFrame))->addWidget(m_folders);

    auto *boxLabel = new QLabel(QStringLiteral("Editing Box"), this);
    boxLabel->setObjectName(QStringLiteral("lblEditingBox"));
    m_newBots = newEditingBox(this);
    m_newBots->setObjectName(QStringLiteral("txtNewBots"));
    m_newBots->setToolTip(BotLineFormatHint());
    m_newBots->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_newBots->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_newBots->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The caption has no mnemonic; the buddy link is what ties it to the box, so the box is
    // announced by this label.
    boxLabel->setBuddy(m_newBots);

    auto *settingsFrame = new QGroupBox(QStringLiteral("Bot Settings"), this);
    settingsFrame->setObjectName(QStringLiteral("fraBotSettings"));
    // The three radio buttons share settingsFrame as parent, which makes them exclusive without a
    // button group.
    m_easy = option<QRadioButton>(
        QStringLiteral("optEasy"), QStringLiteral("Easy"),
        QStringLiteral("Uses full range to determine the bots settings. Range = 1-5"), settingsFrame);
    m_medium = option<QRadioButton>(
        QStringLiteral("optMedium"), QStringLiteral("Medium"),
        QStringLiteral("Removes 1 from the range to determine the bots settings. Range = 2-5"),
        settingsFrame);
    m_hard = option<QRadioButton>(
        QStringLiteral("optHard"), QStringLiteral("Hard"),
        QStringLiteral("Removes 1 & 2 from the range to determine the bots settings. Range = 3-5"),
        settingsFrame);
    // One button has to start checked: exclusive radio buttons then keep exactly one checked while
    // the user clicks among them.
    m_easy->setChecked(true);
    auto *settingsLayout = new QVBoxLayout(settingsFrame);
    settingsLayout->addWidget(m_easy);
    settingsLayout->addWidget(m_medium);
    settingsLayout->addWidget(m_hard);

    auto *optionsFrame = new QGroupBox(QStringLiteral("Factory Options"), this);
    optionsFrame->setObjectName(QStringLiteral("fraFactoryOptions"));
    m_noQuadFreaks = option<QCheckBox>(QStringLiteral("chkNoQuadFreaks"), QStringLiteral("No Quad Freaks"),
                                       QStringLiteral("Doesn't allow bots to be Quad Freaks when generated."),
                                       optionsFrame);
    m_noCampers =
        option<QCheckBox>(QStringLiteral("chkNoCampers"), QStringLiteral("No Campers"),
                          QStringLiteral("Doesn't allow bots to be campers when generated."), optionsFrame);
    m_noCtfSkins = option<QCheckBox>(
        QStringLiteral("chkNoCTFSkins"), QStringLiteral("Don't generate bots for CTF skins"),
        QStringLiteral("Leaves out red & blue ctf skins when generating bots. The skins "
                       "will still be used in CTF games."),
        optionsFrame);
    m_noCtfSkins->setChecked(true);
    auto *optionsLayout = new QVBoxLayout(optionsFrame);
    optionsLayout->addWidget(m_noQuadFreaks);
    optionsLayout->addWidget(m_noCampers);
    optionsLayout->addWidget(m_noCtfSkins);

    m_generate = button(QStringLiteral("cmdGenerate"), QStringLiteral("&Generate"),
                        QStringLiteral("Makes bots for folder selected"), this);
    m_clear = button(QStringLiteral("cmdClear"), QStringLiteral("C&lear"),
                     QStringLiteral("Clears Editing Box"), this);
    m_addBots = button(QStringLiteral("cmdAddBots"), QStringLiteral("&Add Bots"),
                       QStringLiteral("Adds in bots from Editing Box"), this);
    m_close = button(QStringLiteral("cmdClose"), QStringLiteral("&Close"),
                     QStringLiteral("Close the Bot Factory"), this);
    // The box starts empty, so there is nothing to add yet; generatePart enables the button once a
    // run leaves text in the box.
    m_addBots->setEnabled(false);

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress->setTextVisible(false);
    // The window keeps its size while the bar comes and goes.
    QSizePolicy keep = m_progress->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_progress->setSizePolicy(keep);

    auto *grid = new QGridLayout;
    // The folder list spans all three rows at the left. Row 1 takes the spare height, so the
    // editing box grows while the settings and options keep theirs.
    grid->addWidget(folderFrame, 0, 0, 3, 1);
    grid->addWidget(boxLabel, 0, 1, 1, 2);
    grid->addWidget(m_newBots, 1, 1, 1, 2);
    grid->addWidget(settingsFrame, 2, 1);
    grid->addWidget(optionsFrame, 2, 2);
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *b : {m_generate, m_clear, m_addBots, m_close})
        buttons->addWidget(b);
    auto *outer = new QVBoxLayout(this);
    outer->addLayout(grid, 1);
    outer->addLayout(buttons);
    outer->addWidget(m_progress); // docked along the bottom edge
    resize(720, 420);

    connect(m_generate, &QPushButton::clicked, this, &BotFactoryDialog::generate);
    connect(m_clear, &QPushButton::clicked, this, &BotFactoryDialog::clear);
    connect(m_addBots, &QPushButton::clicked, this, &BotFactoryDialog::addBots);
    connect(m_close, &QPushButton::clicked, this, &BotFactoryDialog::reject);

    FindFolders();
    // An explicit hide is needed: otherwise showing the dialog would show the bar as well, as it
    // does its other children.
    m_progress->hide();
}

void BotFactoryDialog::FindFolders()
{
    // The kzm:: is needed: inside this method the plain name finds the member, which takes no
    // arguments, and not the free function that lists the folders.
    QStringList folders = kzm::FindFolders(m_location.directory(), m_location.flavour());
    // Sorted alphabetically without regard to case; equal names keep the listing's order.
    std::stable_sort(folders.begin(), folders.end(), [](const QString &a, const QString &b) {
        // Ignoring case puts "alpha" before "Beta"; a plain comparison would put the capital B
        // first.
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    m_folders->clear();
    m_folders->addItems(folders);
}

// Read once at the start of a run and stored with it, so all parts of that run use the same
// settings. The encoding is the store's, the same one addBots() later checks the text against.
FactoryOptions BotFactoryDialog::options() const
{
    FactoryOptions o;
    o.range = m_hard->isChecked()     ? BotSkillRange::Hard
              : m_medium->isChecked() ? BotSkillRange::Medium
                                      : BotSkillRange::Easy;
    o.noQuadFreaks = m_noQuadFreaks->isChecked();
    o.noCampers = m_noCampers->isChecked();
    o.noCtfSkins = m_noCtfSkins->isChecked();
    o.encoding = m_store.encoding();
    return o;
}

QString BotFactoryDialog::newBotsText() const
{
    return editorText(m_newBots);
}

void BotFactoryDialog::setButtonsEnabled(bool generate, bool clear, bool addBots, bool close)
{
    m_generate->setEnabled(generate);
    m_clear->setEnabled(clear);
    m_addBots->setEnabled(addBots);
    m_close->setEnabled(close);
}

void BotFactoryDialog::generate()
{
    // The method is public, so the disabled button alone does not rule out a second call between
    // two parts, which would replace the run in progress.
    if (m_pending)
        return;
    if (m_folders->count() == 0) {
        m_user.message(QStringLiteral("No folder"), QStringLiteral("No folder to scan."),
                       UserSeam::Icon::Critical);
        return;
    }
    const QList<QListWidgetItem *> selected = m_folders->selectedItems();
    if (selected.isEmpty()) {
        m_user.message(QStringLiteral("Select a folder"),
                       QStringLiteral("Select a folder from the list before generating bots."),
                       UserSeam::Icon::Critical);
        return;
    }
    setButtonsEnabled(false, false, false, false);
    const QString folder = selected.first()->text();

    // The values follow the field order of PendingLines: entries, from, options, folder. leftOut
    // and inserted keep their defaults of 0 and false.
    m_pending = PendingLines{skinPictureEntries(m_location.directory(), folder, m_location.flavour()), 0,
                             options(), folder};
    // The bar shows only for a folder that holds skin pictures.
    if (!m_pending->entries.isEmpty()) {
        m_progress->setRange(0, int(m_pending->entries.size()));
        m_progress->show();
        m_progress->setValue(0);
    }
    // The first part runs at once. With 200 entries or fewer, or none, the whole run ends inside
    // this call and generated() is emitted before generate() returns.
    generatePart();
}

// Needs m_pending to be set. With 450 entries it runs three times, taking 200, 200 and 50, and
// from goes 0, 200, 400, 450; the first two calls queue the next one and the third finishes the
// run.
void BotFactoryDialog::generatePart()
{
    // Thousands of skins cost several milliseconds to make into bots and more
    // for the text box to take in: they are done a part at a time, each part
    // in its own turn of the event loop, so the window keeps painting (the
    // bar too, at most once a frame). The bots are drawn in listing order
    // from the one random source, as in a single run, and one Generate stays
    // one undo step.
    constexpr qsizetype kEntriesPerPart = 200;
    PendingLines &p = *m_pending;
    const QStringList part = p.entries.mid(p.from, kEntriesPerPart);
    const GenerateResult made = GenerateBotsFromEntries(part, p.folder, p.options, m_random);
    // Advancing by the part's real size, as mid() cuts the last part short, makes from end exactly
    // at the entry count.
    p.from += part.size();
    p.leftOut += made.leftOut;
    // A part that yields no text opens no edit block and leaves inserted false, so the next part
    // with text starts a new undo step and does not join whatever edit came before the run.
    if (!made.text.isEmpty()) {
        // A cursor of its own appends at the end of the document, wherever the user's cursor
        // stands, and can insert while the box is read-only.
        QTextCursor end(m_newBots->document());
        end.movePosition(QTextCursor::End);
        if (p.inserted)
            end.joinPreviousEditBlock();
        else
            end.beginEditBlock();
        end.insertText(toEditorLines(made.text));
        end.endEditBlock();
        p.inserted = true;
    }
    if (p.from < p.entries.size()) {
        m_progress->setValue(int(p.from));
        // The box takes no typing until the last part is in, so nothing comes
        // between the parts.
        m_newBots->setReadOnly(true);
        // A zero timer fires after the events already waiting. With the dialog as context, the
        // call is dropped if the dialog is destroyed first.
        QTimer::singleShot(0, this, &BotFactoryDialog::generatePart);
        return;
    }

    // The run is moved out and m_pending reset before anyone is told, so isGenerating() is already
    // false for a slot of generated(), which may start another run. The reference p is dead after
    // the reset; the code below reads done.
    const PendingLines done = std::move(p);
    m_pending.reset();
    m_newBots->setReadOnly(false);
    if (!done.entries.isEmpty()) {
        m_progress->hide();
        m_progress->setValue(0);
        if (!m_newBots->document()->isEmpty())
            m_addBots->setEnabled(true);
    }
    m_generate->setEnabled(true);
    m_clear->setEnabled(true);
    m_close->setEnabled(true);
    emit generated();
    // leftOut was summed over the parts, so the user gets one message for the run and not one for
    // each part.
    if (done.leftOut > 0)
        m_user.message(SkinsLeftOutTitle(), SkinsLeftOutText(done.leftOut, done.folder),
                       UserSeam::Icon::Information);
}

// The order matters: both checks that can refuse the text come before the spawn dialogs are
// discarded and the store is touched, so a refusal leaves the store, those dialogs and the box as
// they were.
void BotFactoryDialog::addBots()
{
    // Remembered because the method can also be called directly while the button is disabled; a
    // refusal then puts the button back as it was.
    const bool couldAdd = m_addBots->isEnabled();
    setButtonsEnabled(false, false, false, false);

    const PlatformFlavour &flavour = m_location.flavour();
    // Written where the store's reader looks for it.
    const QString path = TempBotsFilePath(m_store.paths().programDirectory, flavour);
    // The lines join the store, which keeps the bots file's encoding: a text
    // it cannot hold is refused before anything is written.
    const QString newBots = newBotsText();
    if (const auto unheld = firstUnheldLine(newBots, m_store.encoding())) {
        m_user.message(QStringLiteral("Error adding in the new bots"), m_store.unheldTextMessage(*unheld),
                       UserSeam::Icon::Critical);
        setButtonsEnabled(true, true, couldAdd, true);
        return;
    }
    QString error;
    if (!writeFileAtomically(
            path, encodeText(TempBotsFileText(newBots, m_store.VWepModels()), m_store.encoding()), &error)) {
        // Nothing was added: the lines stay in the box for another try.
        m_user.message(QStringLiteral("Error adding in the new bots"),
                       QStringLiteral("The new bots could not be added: the file ") + path +
                           QStringLiteral(" could not be written.\r\n") + error,
                       UserSeam::Icon::Critical);
        setButtonsEnabled(true, true, couldAdd, true);
        return;
    }

    // An empty std::function throws when called, so the callback is optional only through this
    // test.
    if (m_discardSpawnDialogs)
        m_discardSpawnDialogs();
    ParseOutcome outcome = ParseOutcome::Read;
    if (m_store.OpenBotsCfgRead(BotsFile::Temp)) {
        outcome = m_store.ParseBotsCfg();
        m_store.CloseBotsCfg();
    }
    // Add Bots stays disabled from the start of this method, which now matches the empty box; the
    // other three buttons come back.
    m_newBots->clear();
    m_generate->setEnabled(true);
    m_clear->setEnabled(true);
    m_close->setEnabled(true);
    QFile::remove(path);
    // By now the temp file is gone and the buttons are restored. The signal goes out before the
    // dialog closes, so its listeners run first.
    if (outcome == ParseOutcome::Fatal) {
        emit programMustEnd();
        reject();
    }
}

void BotFactoryDialog::clear()
{
    // Clearing the box this way also drops its undo history, so the lines cannot be brought back
    // with Undo.
    m_newBots->clear();
    m_addBots->setEnabled(false);
}

} // namespace kzm
