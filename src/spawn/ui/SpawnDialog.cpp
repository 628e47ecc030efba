/*
 * Supplies the list and label helpers of the spawn dialogs and the behaviour they inherit. A
 * derived constructor makes the spawn frame and the Close button, fills its lists, runs its
 * applyMode and then calls connectControls. Close leads to closeDialog, which gets the text from
 * the derived keepSpawnText and hides the dialog with its marks intact. The window frame leads to
 * closeEvent, which keeps no text and asks for the dialog to be discarded.
 */
#include "spawn/ui/SpawnDialog.h"

#include "bots/BotsStore.h"
#include "platform/UserSeam.h"
#include "platform/ui/ReadableColours.h"
#include "spawn/SpawnSelection.h"
#include "spawn/ui/SpawnListParts.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kzm {

namespace spawnparts {

QListWidget *checkList(const QString &name, QWidget *parent)
{
    auto *list = new QListWidget(parent);
    list->setObjectName(name);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

// Replaces the whole content and clears all marks. Row numbers follow the order of names, which
// lets callers use a row as an index into the store.
void fill(QListWidget *list, const QStringList &names)
{
    list->clear();
    for (const QString &name : names) {
        // Passing the list to the constructor appends the item and makes the list its owner, so
        // clear() deletes it.
        auto *item = new QListWidgetItem(name, list);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        // An item shows a check box only once it has a check state, so even an unmarked row needs
        // one.
        item->setCheckState(Qt::Unchecked);
    }
}

// Rows come in ascending order, whatever order they were marked in. Selection plays no part: a
// highlighted row without a check mark is not returned.
QList<int> markedRows(const QListWidget *list)
{
    QList<int> rows;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked)
            rows.append(i);
    return rows;
}

QStringList markedNames(const QListWidget *list)
{
    QStringList names;
    for (int row : markedRows(list))
        names.append(list->item(row)->text());
    return names;
}

// Marked rows over all rows, such as 2/5; an empty list gives 0/0.
QString ratio(const QListWidget *list)
{
    return QString::number(markedRows(list).size()) + QLatin1Char('/') + QString::number(list->count());
}

QString botsText(qsizetype count)
{
    return QString::number(count) + QStringLiteral(" bots");
}

QStringList botNames(const BotsStore &store)
{
    QStringList names;
    names.reserve(store.BotCount());
    for (const BotEntry &bot : store.BotTable())
        names.append(bot.BotName);
    return names;
}

QStringList teamNames(const BotsStore &store)
{
    QStringList names;
    names.reserve(store.TeamCount());
    for (const TeamEntry &team : store.TeamTable())
        names.append(team.TeamName);
    return names;
}

// The members of the team in a list row, up to its first empty slot; the
// rows are the store's order.
QStringList membersOfRow(const BotsStore &store, int row)
{
    // A row outside the store counts as a team without members, so callers need no range check of
    // their own.
    if (row < 0 || row >= store.TeamCount())
        return {};
    return store.TeamTable()[row].members();
}

// Sums team sizes, not distinct bots: rows with 3 and 4 members give 7 even when they share a bot.
qsizetype botsOfRows(const BotsStore &store, const QList<int> &rows)
{
    qsizetype total = 0;
    for (int row : rows)
        total += membersOfRow(store, row).size();
    return total;
}

// Hiding a child explicitly keeps it hidden when the dialog itself is shown later, so this works
// before the first opening.
void setShown(QWidget *widget, bool shown)
{
    widget->setVisible(shown);
    widget->setEnabled(shown);
}

// Shows one message that lists the names one to a line, or none at all when nothing was left out.
void tellLeftOut(UserSeam &seam, const QString &title, const QStringList &leftOut)
{
    if (leftOut.isEmpty())
        return;
    seam.message(title,
                 QStringLiteral("These names hold a double quote, a line break or a NUL, which the game's "
                                "console cannot take, and were left out:") +
                     QStringLiteral("\r\n") + leftOut.join(QStringLiteral("\r\n")),
                 UserSeam::Icon::Information);
}

QLabel *label(const QString &name, const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

// A side's colour, made readable on a caption's background and a list's.
void colour(QWidget *widget, const QColor &color)
{
    // A label draws its text with the first pair of roles and a list with the second, so setting
    // both lets one call serve either widget.
    setReadableColour(widget, QPalette::WindowText, QPalette::Window, color);
    setReadableColour(widget, QPalette::Text, QPalette::Base, color);
}

} // namespace spawnparts

using namespace spawnparts;

SpawnDialog::SpawnDialog(BotsStore &store, SpawnSelection &selection, UserSeam &seam,
                         const QString &objectName, const QString &title, QWidget *parent)
    : QDialog(parent), m_store(store), m_selection(selection), m_seam(seam)
{
    setObjectName(objectName);
    setWindowTitle(title);
    setModal(true);
}

QGroupBox *SpawnDialog::makeSpawnFrame()
{
    auto *frame = new QGroupBox(QStringLiteral("Spawn"), this);
    frame->setObjectName(QStringLiteral("fraSpawn"));
    m_teamsOpt = new QRadioButton(QStringLiteral("Specific Teams"), frame);
    m_teamsOpt->setObjectName(QStringLiteral("TeamsOpt"));
    // Chosen before any connection exists, so this does not call applyMode; the derived
    // constructor does that itself.
    m_teamsOpt->setChecked(true);
    m_botsOpt = new QRadioButton(QStringLiteral("Specific Bots"), frame);
    m_botsOpt->setObjectName(QStringLiteral("Botsopt"));
    auto *layout = new QHBoxLayout(frame);
    layout->addWidget(m_teamsOpt);
    layout->addWidget(m_botsOpt);
    return frame;
}

QPushButton *SpawnDialog::makeCloseButton()
{
    m_close = new QPushButton(QStringLiteral("&Close"), this);
    m_close->setObjectName(QStringLiteral("Close"));
    m_close->setToolTip(QStringLiteral("Close"));
    // As the default button, Close also answers Enter when the focused control does not use the
    // key.
    m_close->setDefault(true);
    m_close->setAutoDefault(true);
    return m_close;
}

void SpawnDialog::connectControls()
{
    for (QRadioButton *choice : {m_teamsOpt, m_botsOpt}) {
        connect(choice, &QRadioButton::toggled, this, [this](bool on) {
            // A switch toggles both radio buttons, one off and one on. Acting on the one turned on
            // gives a single applyMode for each switch.
            if (on)
                applyMode();
        });
    }
    connect(m_close, &QPushButton::clicked, this, &SpawnDialog::closeDialog);
}

// The text is stored first, then the dialog is hidden, and the message comes last so that it does
// not appear over the modal dialog. hide() sends no close event, so the dialog is not discarded
// and its marks remain.
void SpawnDialog::closeDialog()
{
    const SpawnText spawn = keepSpawnText();
    hide();
    tellLeftOut(m_seam, windowTitle(), spawn.leftOut);
}

// Accepts the event without calling QDialog's version, which would go through reject() and refuse
// to close because reject() leaves the dialog visible. The text kept by an earlier Close stays in
// the selection.
void SpawnDialog::closeEvent(QCloseEvent *event)
{
    event->accept();
    emit discardRequested();
}

// QDialog turns Escape into this call, and its own version would hide the dialog without keeping
// the spawn text.
void SpawnDialog::reject()
{
    // Escape does nothing: only Close and the window frame leave the dialog.
}

} // namespace kzm
