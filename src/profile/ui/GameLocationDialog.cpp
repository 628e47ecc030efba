#include "profile/ui/GameLocationDialog.h"

#include "platform/FileSystem.h"
#include "platform/PlatformFlavour.h"
#include "platform/UserSeam.h"
#include "profile/GameLocation.h"

#include <QDir>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>

#include <algorithm>

namespace kzm {

GameLocationDialog::GameLocationDialog(GameLocation &location, UserSeam &user, const QList<InstalledGame> &found,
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
    // The fields have no captions of their own: their names say what they hold.
    m_path->setAccessibleName(QStringLiteral("Game executable"));
    m_executable->setAccessibleName(QStringLiteral("Executable name"));
    m_directory->setAccessibleName(QStringLiteral("Game directory"));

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

    // The copies found, each row one executable's full path; picking one is
    // browsing to it.
    m_foundCaption = new QLabel(QStringLiteral("Found on this computer:"), this);
    m_foundCaption->setObjectName(QStringLiteral("lblFoundGames"));
    m_found = new QListWidget(this);
    m_found->setObjectName(QStringLiteral("lstFoundGames"));
    m_found->setToolTip(QStringLiteral("Quake II installations found on this computer."));
    m_found->setSelectionMode(QAbstractItemView::SingleSelection);
    // A row is cut to the list's width (foundGameText), never scrolled sideways.
    m_found->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_found->setTextElideMode(Qt::ElideMiddle);
    m_found->setWordWrap(false);
    m_found->setUniformItemSizes(true);
    m_found->installEventFilter(this);
    m_found->viewport()->installEventFilter(this);
    m_foundCaption->setBuddy(m_found);
    // A list takes no name from its caption's buddy: a screen reader says this.
    m_found->setAccessibleName(QStringLiteral("Found on this computer"));
    m_noneFound = new QLabel(this);
    m_noneFound->setObjectName(QStringLiteral("lblNoneFound"));
    m_noneFound->setVisible(false);

    auto *grid = new QGridLayout(this);
    grid->addWidget(folder, 0, 0, 1, 2, Qt::AlignLeft);
    grid->addWidget(m_path, 1, 0, 1, 2);
    grid->addWidget(m_executable, 2, 0);
    grid->addWidget(m_directory, 2, 1);
    grid->addWidget(m_foundCaption, 3, 0, 1, 2);
    grid->addWidget(m_found, 4, 0, 1, 2);
    grid->addWidget(m_noneFound, 5, 0, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_browse);
    buttons->addWidget(m_save);
    buttons->addWidget(m_close);
    grid->addLayout(buttons, 6, 0, 1, 2);
    // Wider only where the font makes the sentence longer than the dialog.
    setFixedWidth(std::max(420, grid->minimumSize().width()));
    // Tab follows the layout: the fields, the list, then the buttons.
    setTabOrder(m_path, m_found);
    setTabOrder(m_found, m_browse);
    setTabOrder(m_browse, m_save);
    setTabOrder(m_save, m_close);

    connect(m_browse, &QPushButton::clicked, this, &GameLocationDialog::browse);
    connect(m_save, &QPushButton::clicked, this, &GameLocationDialog::save);
    connect(m_close, &QPushButton::clicked, this, &GameLocationDialog::reject);
    connect(m_found, &QListWidget::itemSelectionChanged, this, &GameLocationDialog::pickFound);
    connect(m_found, &QListWidget::itemDoubleClicked, this, &GameLocationDialog::takeFound);
    connect(&m_location, &GameLocation::changed, this, &GameLocationDialog::showFields);

    // Showing the dialog uses the location in force; it is created here when
    // it does not live yet, and the Close button's visibility is decided then.
    m_location.ensureLoaded();
    m_close->setVisible(m_location.closeVisible());
    showFields();
    for (const InstalledGame &game : found)
        addFoundGame(game);
    finishFoundGames();
}

QString GameLocationDialog::modMissingMark()
{
    return QStringLiteral("Tarvex mod not installed");
}

QString GameLocationDialog::foundGameText(const InstalledGame &game, const QFontMetrics &metrics, int width)
{
    const QString mark = game.modInstalled ? QString() : QStringLiteral("   (") + modMissingMark() + QLatin1Char(')');
    // The mark stays whole: it is what the player must see before picking.
    const int room = std::max(0, width - metrics.horizontalAdvance(mark));
    return metrics.elidedText(game.executable, Qt::ElideMiddle, room) + mark;
}

void GameLocationDialog::addFoundGame(const InstalledGame &game)
{
    auto *item = new QListWidgetItem(m_found);
    item->setData(Qt::UserRole, game.executable);
    item->setData(Qt::UserRole + 1, game.modInstalled);
    item->setToolTip(game.modInstalled ? game.executable
                                       : game.executable + QLatin1Char('\n') + modMissingMark() +
                                             QStringLiteral(": KZM needs the bot mod in its tarvex folder."));
    item->setData(Qt::AccessibleTextRole, item->toolTip());
    showFoundRows();
}

void GameLocationDialog::beginSearch()
{
    m_foundFinished = false;
    showFoundRows();
}

void GameLocationDialog::finishFoundGames()
{
    m_foundFinished = true;
    showFoundRows();
}

void GameLocationDialog::showFoundRows()
{
    // Until a copy is found a line says what is going on: still looking, or
    // none found once the search is over.
    const bool empty = m_found->count() == 0;
    m_found->setVisible(!empty);
    m_noneFound->setText(m_foundFinished ? QStringLiteral("None found in the usual places.")
                                         : QStringLiteral("Looking in the usual places..."));
    m_noneFound->setVisible(empty);
    fitFoundList();
    // Up to four rows without scrolling; more scroll.
    const int rows = std::clamp(m_found->count(), 1, 4);
    const int row = m_found->count() > 0 ? m_found->sizeHintForRow(0) : m_found->fontMetrics().height() + 2;
    m_found->setFixedHeight(row * rows + 2 * m_found->frameWidth());
    setFixedHeight(sizeHint().height());
}

void GameLocationDialog::fitFoundList()
{
    // The viewport's width once laid out; before that, the width the fixed
    // dialog gives it.
    int width = m_found->viewport()->width();
    if (!m_found->testAttribute(Qt::WA_Resized) && layout())
        width = this->width() - layout()->contentsMargins().left() - layout()->contentsMargins().right() -
                2 * m_found->frameWidth();
    // A vertical scroll bar takes its room from the text.
    if (m_found->count() > 4 && !m_found->verticalScrollBar()->isVisible())
        width -= m_found->verticalScrollBar()->sizeHint().width();
    width -= 2 * m_found->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_found) + 4;
    for (int i = 0; i < m_found->count(); ++i) {
        QListWidgetItem *item = m_found->item(i);
        const InstalledGame game{item->data(Qt::UserRole).toString(), item->data(Qt::UserRole + 1).toBool()};
        item->setText(foundGameText(game, m_found->fontMetrics(), width));
    }
}

bool GameLocationDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_found->viewport() && event->type() == QEvent::Resize) {
        fitFoundList();
    } else if (watched == m_found && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // The list takes Enter itself: it is not passed on to Browse.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_found->currentItem()) {
            takeFound(m_found->currentItem());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void GameLocationDialog::takeFound(QListWidgetItem *item)
{
    if (!item)
        return;
    item->setSelected(true);
    pick(item->data(Qt::UserRole).toString());
    m_save->setFocus();
}

void GameLocationDialog::setVisible(bool visible)
{
    // Placed before Qt places it over its parent, which at the first run is
    // the main window not shown yet, at the screen's corner.
    if (visible && !isVisible() && !testAttribute(Qt::WA_Moved))
        centreOnScreen();
    QDialog::setVisible(visible);
}

void GameLocationDialog::centreOnScreen()
{
    QScreen *on = parentWidget() && parentWidget()->isVisible() ? parentWidget()->screen() : screen();
    if (!on)
        on = QGuiApplication::primaryScreen();
    if (!on)
        return;
    QRect frame = frameGeometry();
    frame.moveCenter(on->availableGeometry().center());
    move(frame.topLeft());
}

void GameLocationDialog::showFields()
{
    if (!m_location.isLoaded())
        return;
    m_path->setText(m_location.shownPath());
    m_executable->setText(m_location.executable());
    m_directory->setText(m_location.directory());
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
    // Choosing a row fills the fields; the focus stays, so the arrows go on
    // through the list.
    const QList<QListWidgetItem *> selected = m_found->selectedItems();
    if (!selected.isEmpty()) {
        QWidget *focus = focusWidget();
        pick(selected.first()->data(Qt::UserRole).toString());
        if (focus)
            focus->setFocus();
    }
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
