/*
 * Shows a RotationListEditor's two lists and passes the user's actions to it. The editor holds the
 * state: selecting a row or pressing a button calls the editor, and its listsChanged signal brings
 * the result back through showLists. While showLists fills the widgets their signals are blocked,
 * so the refresh does not come back as a user's choice. The constructor opens the editor, then
 * connects it, then fills the lists once by hand.
 */
#include "maps/ui/RotationListDialog.h"

#include "maps/RotationList.h"
#include "platform/UserSeam.h"
#include "platform/ui/DrawnIcons.h"
#include "platform/ui/ListSelection.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace kzm {

RotationListDialog::RotationListDialog(LaunchSettings &settings, GameLocation &location,
                                       const PlatformFlavour &flavour, UserSeam &user, QWidget *parent)
    : QDialog(parent), m_user(user)
{
    setObjectName(QStringLiteral("frmMapsList"));
    setWindowTitle(QStringLiteral("Edit Maps List"));
    // CustomizeWindowHint drops the default title bar hints, so the title and the close button
    // have to be asked for by name.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setModal(true);

    m_editor = new RotationListEditor(settings, location, flavour, this);

    m_current = new QListWidget(this);
    m_current->setObjectName(QStringLiteral("lstCurrentMapsList"));
    m_current->setSelectionMode(QAbstractItemView::SingleSelection);
    // Rows of one font and one line each: a long list is laid out from one
    // row's size instead of measuring every name.
    m_current->setUniformItemSizes(true);
    m_total = new QListWidget(this);
    m_total->setObjectName(QStringLiteral("lstTotalMaps"));
    m_total->setSelectionMode(QAbstractItemView::SingleSelection);
    m_total->setUniformItemSizes(true);

    m_add = new QPushButton(this);
    m_add->setObjectName(QStringLiteral("cmdAddMap"));
    m_add->setIcon(drawnIcon(DrawnIcon::ArrowLeft));
    m_remove = new QPushButton(this);
    m_remove->setObjectName(QStringLiteral("cmdRemMap"));
    m_remove->setIcon(drawnIcon(DrawnIcon::Trash));
    // Picture-only: the name says what they do; the tool tips describe the
    // selections, so they follow every change of them and every mouse move.
    m_add->setAccessibleName(QStringLiteral("Add map to maps list"));
    m_remove->setAccessibleName(QStringLiteral("Remove map from maps list"));
    for (QPushButton *button : {m_add, m_remove}) {
        // Without tracking, a button gets mouse moves only while a mouse button is held down, and
        // the filter would miss plain hovering.
        button->setMouseTracking(true);
        button->installEventFilter(this);
    }

    m_clear = new QPushButton(QStringLiteral("C&lear"), this);
    m_clear->setObjectName(QStringLiteral("cmdClear"));
    m_clear->setToolTip(QStringLiteral("Clear the entire maps list."));
    m_ok = new QPushButton(QStringLiteral("&Ok"), this);
    m_ok->setObjectName(QStringLiteral("cmdOk"));
    m_ok->setToolTip(QStringLiteral("Ok"));
    m_cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    m_cancel->setToolTip(QStringLiteral("Cancel"));

    auto *grid = new QGridLayout(this);
    // A list says its caption's text as its own name: Qt gives a list no buddy's.
    const auto caption = [this](const QString &text, QListWidget *list) {
        auto *label = new QLabel(text, this);
        label->setBuddy(list);
        list->setAccessibleName(text);
        return label;
    };
    grid->addWidget(caption(QStringLiteral("Maps List"), m_current), 0, 0);
    grid->addWidget(caption(QStringLiteral("Maps"), m_total), 0, 2);
    grid->addWidget(m_current, 1, 0);
    auto *middle = new QVBoxLayout;
    middle->addStretch();
    middle->addWidget(m_add);
    middle->addWidget(m_remove);
    middle->addStretch();
    grid->addLayout(middle, 1, 1);
    grid->addWidget(m_total, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_clear);
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    grid->addLayout(buttons, 2, 0, 1, 3);

    // The lists are read before the dialog follows the editor's changes, so
    // it fills its two lists once and not at each step of the reading.
    m_editor->open();
    // Passes the row to the editor first, since both tool tips are then read back from the
    // editor's selection.
    onSelectedRowChanged(m_current, m_editor, [this](int row) {
        m_editor->selectCurrent(row);
        showToolTips();
    });
    onSelectedRowChanged(m_total, m_editor, [this](int row) {
        m_editor->selectTotal(row);
        showToolTips();
    });
    connect(m_editor, &RotationListEditor::listsChanged, this, &RotationListDialog::showLists);
    // The buttons change only the editor. The widgets follow through listsChanged, so a list is
    // not edited here directly.
    connect(m_add, &QPushButton::clicked, m_editor, &RotationListEditor::add);
    connect(m_remove, &QPushButton::clicked, m_editor, &RotationListEditor::remove);
    connect(m_clear, &QPushButton::clicked, m_editor, &RotationListEditor::clear);
    connect(m_ok, &QPushButton::clicked, this, &RotationListDialog::ok);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Reported from the constructor, so the user learns of the failed read before the dialog is
    // shown by its caller.
    if (!m_editor->readFault().isEmpty())
        m_user.message(QStringLiteral("Maps List not read"),
                       QStringLiteral("KZM could not read the maps list ") + m_editor->path() +
                           QStringLiteral(": ") + m_editor->readFault() +
                           QStringLiteral("\r\nIt is shown empty, and \"Ok\" leaves it as it is."),
                       UserSeam::Icon::Critical);
    // The connection to listsChanged was made after open(), so nothing has filled the widgets yet.
    showLists();
}

// Brings both widgets in line with the editor. The left list is refilled on each call because its
// entries can be added, removed or cleared; the right one is filled only when its count differs.
void RotationListDialog::showLists()
{
    {
        // Clearing and reselecting would otherwise emit row changes, and the handlers would write
        // passing rows back into the editor. The inner block ends this blocker before the second
        // list is handled.
        const QSignalBlocker blocker(m_current);
        m_current->clear();
        m_current->addItems(m_editor->currentMaps());
        showSelectedRow(m_current, m_editor->currentSelection());
    }
    const QSignalBlocker blocker(m_total);
    // The catalogue does not change while the dialog is open; only the selection moves.
    if (m_total->count() != m_editor->totalMaps().size()) {
        m_total->clear();
        m_total->addItems(m_editor->totalMaps());
    }
    showSelectedRow(m_total, m_editor->totalSelection());
    // A negative selection means that no row is chosen, and the view then stays where it is.
    if (m_editor->totalSelection() >= 0)
        m_total->scrollToItem(m_total->currentItem());
    showToolTips();
}

// Takes both texts from the editor as it stands now, so call it after the editor's selection has
// changed, not before.
void RotationListDialog::showToolTips()
{
    m_add->setToolTip(m_editor->addToolTip());
    m_remove->setToolTip(m_editor->removeToolTip());
}

void RotationListDialog::ok()
{
    QString error;
    // The error text is used only after a false result. Returning right after accept() keeps the
    // success path away from the message below.
    if (m_editor->ok(&error)) {
        accept();
        return;
    }
    m_user.message(QStringLiteral("Maps List not saved"),
                   QStringLiteral("KZM could not write the maps list ") + m_editor->path() +
                       QStringLiteral(": ") + error,
                   UserSeam::Icon::Critical);
}

// Refreshes the tips while the mouse moves over either button, so the text is current by the time
// Qt shows it. The event is then passed on, so the button still handles its own hovering.
bool RotationListDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseMove) {
        if (watched == m_add || watched == m_remove)
            showToolTips();
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace kzm
