/*
 * Lets the user save, load and delete named settings sets from one modal window. The button slots
 * check the list first where they need a selection, then call SavedSets, and the user seam shows
 * the messages. m_names is the list's source: the widget is refilled from it by showNames() after
 * a save or a deletion, and names() hands it to the caller afterwards. Rows of the widget and
 * positions in m_names must therefore stay in step.
 */
#include "launch/ui/SavedSetsDialog.h"

#include "launch/SavedSets.h"
#include "platform/KeyFilters.h"
#include "platform/UserSeam.h"
#include "platform/ui/CharacterLimit.h"
#include "platform/ui/ListSelection.h"

#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kzm {

namespace {

// Drops the characters a file name cannot hold as they are typed.
class FileNameKeys final : public QObject
{
public:
    using QObject::QObject;

protected:
    // Returning true swallows the key before the line edit sees it; other events take the base
    // class's answer and go on.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const QString text = static_cast<QKeyEvent *>(event)->text();
            // Arrow keys and modifiers carry no text, so the size test lets them through and also
            // guards at(0).
            if (text.size() == 1 && !FileNameKeyFilter(text.at(0)))
                return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

QPushButton *button(QWidget *parent, const char *name, const QString &caption, const QString &tip)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(tip);
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter in the name field
    // would then press one of them.
    b->setAutoDefault(false);
    return b;
}

} // namespace

// sets and user are kept as references and must outlive the dialog; names is copied, so later
// changes show only in names().
SavedSetsDialog::SavedSetsDialog(SavedSets &sets, UserSeam &user, const QStringList &names, QWidget *parent)
    : QDialog(parent), m_sets(sets), m_user(user), m_names(names)
{
    setObjectName(QStringLiteral("frmSaveGames"));
    setWindowTitle(QStringLiteral("Saved Games"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setModal(true);

    QFont bold = font();
    bold.setBold(true);
    auto *nameLabel = new QLabel(QStringLiteral("Enter Name to save current settings as"), this);
    nameLabel->setObjectName(QStringLiteral("lblSaveAsName"));
    nameLabel->setFont(bold);
    m_name = new QLineEdit(QStringLiteral("DeathMatch"), this);
    m_name->setObjectName(QStringLiteral("txtSaveAsName"));
    nameLabel->setBuddy(m_name);
    // A line edit owns neither its validator nor its event filters, so both get m_name as parent
    // and are deleted with it.
    m_name->setValidator(new CharacterLimit(26, m_name));
    m_name->installEventFilter(new FileNameKeys(m_name));
    auto *listLabel = new QLabel(QStringLiteral("Current Saved Game Files"), this);
    listLabel->setObjectName(QStringLiteral("lblCurrentSaves"));
    listLabel->setFont(bold);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("lstSavedGameFiles"));
    m_list->setToolTip(QStringLiteral("Current Saved Game Files."));
    listLabel->setBuddy(m_list);
    // Qt names a list by its own name only, not by its label.
    m_list->setAccessibleName(listLabel->text());

    auto *save = button(this, "cmdSaveSettings", QStringLiteral("&Save Settings"),
                        QStringLiteral("Save current settings to filename on left."));
    auto *load = button(this, "cmdLoadSettings", QStringLiteral("&Load"),
                        QStringLiteral("Load settings from file selected on left."));
    auto *remove = button(this, "cmdDeleteSettings", QStringLiteral("&Delete"),
                          QStringLiteral("Delete file selected on left."));
    auto *close = button(this, "cmdClose", QStringLiteral("&Close"), QStringLiteral("Close"));

    auto *grid = new QGridLayout(this);
    grid->addWidget(nameLabel, 0, 0);
    grid->addWidget(m_name, 1, 0);
    grid->addWidget(listLabel, 2, 0);
    // The list spans rows 3 to 6. Load and Delete stand beside its top, row 5 holds no button, and
    // Close ends level with the list's foot.
    grid->addWidget(m_list, 3, 0, 4, 1);
    grid->addWidget(save, 1, 1);
    grid->addWidget(load, 3, 1);
    grid->addWidget(remove, 4, 1);
    grid->addWidget(close, 6, 1);
    // Larger only where the font makes the captions need it.
    setFixedSize(std::max(380, grid->minimumSize().width()), std::max(300, grid->minimumSize().height()));

    connect(save, &QPushButton::clicked, this, &SavedSetsDialog::saveSettings);
    connect(load, &QPushButton::clicked, this, &SavedSetsDialog::loadSettings);
    connect(remove, &QPushButton::clicked, this, &SavedSetsDialog::deleteSettings);
    // Closing by this button accepts the dialog, since what was saved or deleted has already been
    // done.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // A double click copies the name into the field and loads nothing, which makes it quick to
    // save under an existing name.
    connect(m_list, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { m_name->setText(item->text()); });
    showNames();
}

// Refills the widget from m_names and keeps the selection by name, because rows shift when a name
// comes or goes.
void SavedSetsDialog::showNames()
{
    // Must be read before clear(), which deletes the items and the selection with them.
    const QString selected = selectedName();
    m_list->clear();
    m_list->addItems(m_names);
    const auto found = m_list->findItems(selected, Qt::MatchExactly);
    // Row -1 stands for no selection. After "b" is deleted from a, b, c, the refilled list holds a
    // and c, "b" is not found, and -1 is passed.
    showSelectedRow(m_list, !selected.isEmpty() && !found.isEmpty() ? m_list->row(found.first()) : -1);
}

// Gives an empty string when nothing is selected, so callers that need a name test the selection
// themselves first.
QString SavedSetsDialog::selectedName() const
{
    const QList<QListWidgetItem *> items = m_list->selectedItems();
    return items.isEmpty() ? QString() : items.first()->text();
}

void SavedSetsDialog::saveSettings()
{
    // The name goes over as it stands in the field, and the list is redrawn whatever the outcome.
    m_sets.save(m_name->text(), m_names);
    showNames();
}

void SavedSetsDialog::loadSettings()
{
    // Tested before the selection: with an empty list, asking the user to select a file would be
    // no help.
    if (m_names.isEmpty()) {
        m_user.message(QStringLiteral("No saved files"), QStringLiteral("No save files to load from list."),
                       UserSeam::Icon::Critical);
        return;
    }
    if (m_list->selectedItems().isEmpty()) {
        m_user.message(QStringLiteral("Select a save file"),
                       QStringLiteral("Select a save file from the list before loading."), UserSeam::Icon::Critical);
        return;
    }
    // The dialog stays open after loading, and the list needs no redraw as m_names is unchanged.
    m_sets.load(selectedName());
}

void SavedSetsDialog::deleteSettings()
{
    if (m_names.isEmpty()) {
        m_user.message(QStringLiteral("No save files"), QStringLiteral("No save files to remove from list."),
                       UserSeam::Icon::Critical);
        return;
    }
    if (m_list->selectedItems().isEmpty()) {
        m_user.message(QStringLiteral("Select a save file"),
                       QStringLiteral("Select a save file from the list before removing."), UserSeam::Icon::Critical);
        return;
    }
    // Row and name are both taken now, while the selection still stands; the name is needed for
    // the message and the row for m_names.
    const int row = selectedRow(m_list);
    const QString name = selectedName();
    // When the removal reports false, the list and m_names stay as they are and no success message
    // appears.
    if (!m_sets.remove(name))
        return;
    m_user.message(QStringLiteral("Deleted save game"), name + QStringLiteral(" has been deleted."),
                   UserSeam::Icon::None);
    // The widget is filled in m_names order and not sorted, so its row is also the index here.
    // Removing by index takes out a single entry even if a name occurs twice; the range test
    // covers a row of -1.
    if (row >= 0 && row < m_names.size())
        m_names.removeAt(row);
    showNames();
}

} // namespace kzm
