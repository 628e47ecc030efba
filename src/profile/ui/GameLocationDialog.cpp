#include "profile/ui/GameLocationDialog.h"

#include "platform/FileSystem.h"
#include "platform/PlatformFlavour.h"
#include "platform/UserSeam.h"
#include "profile/GameLocation.h"

#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>

namespace kzm {

GameLocationDialog::GameLocationDialog(GameLocation &location, UserSeam &user, const QStringList &found,
                                       QWidget *parent)
    : QDialog(parent), m_location(location), m_user(user)
{
    setObjectName(QStringLiteral("frmDirBox"));
    setWindowTitle(QStringLiteral("Quake II Directory"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setModal(true);

    // Eleven blanks before the platform's example push it onto the label's
    // second line. They do so whatever the font only when a line holds the
    // sentence and no more, so the label is as wide as the sentence.
    const QString sentence =
        QStringLiteral("Browse to find the location of the file you use to start Quake II.");
    auto *folder =
        new QLabel(sentence + QString(11, QLatin1Char(' ')) + location.flavour().gameLocationExample, this);
    folder->setObjectName(QStringLiteral("lblFolder"));
    folder->setWordWrap(true);
    folder->setFixedWidth(folder->fontMetrics().horizontalAdvance(sentence) + 2);

    m_path = new QLineEdit(this);
    m_path->setObjectName(QStringLiteral("txtPath"));
    m_path->setReadOnly(true);
    m_executable = new QLineEdit(this);
    m_executable->setObjectName(QStringLiteral("txtExecutable"));
    m_executable->setEnabled(false);
    m_directory = new QLineEdit(this);
    m_directory->setObjectName(QStringLiteral("txtPathName"));
    m_directory->setEnabled(false);

    m_browse = new QPushButton(QStringLiteral("&Browse"), this);
    m_browse->setObjectName(QStringLiteral("cmdBrowse"));
    m_browse->setToolTip(QStringLiteral("Search for executable."));
    m_browse->setDefault(true);
    m_save = new QPushButton(QStringLiteral("&Save"), this);
    m_save->setObjectName(QStringLiteral("cmdSave"));
    m_save->setToolTip(QStringLiteral("Save Quake II directory."));
    m_close = new QPushButton(QStringLiteral("&Close"), this);
    m_close->setObjectName(QStringLiteral("cmdClose"));
    m_close->setToolTip(QStringLiteral("Close"));

    // One row per copy found, its executable's full path; picking one is
    // browsing to it. Nothing found: no list, and the dialog as it always was.
    m_found = new QListWidget(this);
    m_found->setObjectName(QStringLiteral("lstFoundGames"));
    m_found->setToolTip(QStringLiteral("Quake II installations found on this computer."));
    m_found->setSelectionMode(QAbstractItemView::SingleSelection);
    m_found->setVisible(false);
    for (const QString &path : found)
        addFoundGame(path);

    auto *grid = new QGridLayout(this);
    grid->addWidget(folder, 0, 0, 1, 2, Qt::AlignLeft);
    grid->addWidget(m_path, 1, 0, 1, 2);
    grid->addWidget(m_executable, 2, 0);
    grid->addWidget(m_directory, 2, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_browse);
    buttons->addWidget(m_save);
    buttons->addWidget(m_close);
    grid->addWidget(m_found, 3, 0, 1, 2);
    grid->addLayout(buttons, 4, 0, 1, 2);
    // Wider only where the font makes the sentence longer than the dialog.
    setFixedWidth(std::max(420, grid->minimumSize().width()));

    connect(m_browse, &QPushButton::clicked, this, &GameLocationDialog::browse);
    connect(m_save, &QPushButton::clicked, this, &GameLocationDialog::save);
    connect(m_close, &QPushButton::clicked, this, &GameLocationDialog::reject);
    connect(m_found, &QListWidget::itemSelectionChanged, this, &GameLocationDialog::pickFound);
    connect(&m_location, &GameLocation::changed, this, &GameLocationDialog::showFields);

    // Showing the dialog uses the location in force; it is created here when
    // it does not live yet, and the Close button's visibility is decided then.
    m_location.ensureLoaded();
    m_close->setVisible(m_location.closeVisible());
    showFields();
    setFixedHeight(sizeHint().height());
}

void GameLocationDialog::showFields()
{
    if (!m_location.isLoaded())
        return;
    m_path->setText(m_location.shownPath());
    m_executable->setText(m_location.executable());
    m_directory->setText(m_location.directory());
}

void GameLocationDialog::addFoundGame(const QString &executable)
{
    auto *item = new QListWidgetItem(executable, m_found);
    item->setToolTip(executable);
    const int rows = std::min(m_found->count(), 4);
    m_found->setFixedHeight(m_found->sizeHintForRow(0) * rows + 2 * m_found->frameWidth() +
                            m_found->horizontalScrollBar()->sizeHint().height());
    m_found->setVisible(true);
}

void GameLocationDialog::browse()
{
    const PlatformFlavour &flavour = m_location.flavour();
    const QString initial = FileExists(m_location.profileFilePath()) ? m_location.directory()
                                                                     : flavour.browseFallbackDirectory;
    const auto chosen = m_user.openFileName(
        QStringLiteral("Open File"), initial,
        {{flavour.executableFilterName, flavour.executableFilterPatterns},
         {flavour.allFilesFilterName, flavour.allFilesFilterPattern}});
    if (!chosen || chosen->isEmpty())
        return;
    // The list no longer shows what the fields hold.
    const QSignalBlocker blocker(m_found);
    m_found->clearSelection();
    pick(*chosen);
}

void GameLocationDialog::pickFound()
{
    const QList<QListWidgetItem *> selected = m_found->selectedItems();
    if (!selected.isEmpty())
        pick(selected.first()->text());
}

void GameLocationDialog::pick(const QString &fullPath)
{
    const PlatformFlavour &flavour = m_location.flavour();
    QString full = fullPath;
    if (flavour.isWindows())
        full.replace(QLatin1Char('/'), QLatin1Char('\\'));
    const int last = full.lastIndexOf(flavour.separator);
    const QString fileName = full.mid(last + 1);
    // On Windows the directory ends just before the first separator + file
    // name, even when a folder of that name stands earlier in the path. POSIX
    // executables have no extension and often sit in a folder of the same name
    // (quake2/quake2), so there the directory is everything before the file.
    const int cut = flavour.isWindows() ? full.indexOf(flavour.separator + fileName) : last;
    const QString directory = cut >= 0 ? full.left(cut) : QString();
    m_location.setFields(full, fileName, directory);
    m_save->setFocus();
}

void GameLocationDialog::save()
{
    if (FileExists(m_location.profileFilePath())) {
        m_user.message(QStringLiteral("Restart KZM"),
                       QStringLiteral("If you have changed the directory you are running Quake 2 from then you "
                                      "should restart KZM."),
                       UserSeam::Icon::Information);
    }
    QString reason;
    if (!m_location.store(&reason)) {
        m_user.message(QStringLiteral("Error writing file"),
                       QStringLiteral("KZM could not write %1%2")
                           .arg(QDir::toNativeSeparators(m_location.profileFilePath()),
                                reason.isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + reason),
                       UserSeam::Icon::Critical);
    }
    emit saved();
    accept();
}

void GameLocationDialog::done(int result)
{
    // Closing by any means ends the dialog's state: the next reader loads the
    // stored location again.
    m_location.discard();
    QDialog::done(result);
}

} // namespace kzm
