/*
 * Runs the browse and edit cycle over a table of entries that a derived dialog supplies through
 * virtual hooks. Picking a name sets m_current and shows that entry; newEntry() or editEntry()
 * then takes a snapshot, switches the controls through setEditing() and fills the full choice
 * lists, until saveEntry() or cancelEdit() ends the cycle. Two flags steer the shared handlers
 * while code fills controls: m_preventSaveEnable keeps Save from lighting up, and m_skinUpdate
 * decides whether a model choice rebuilds the skin list. A derived class must have its lists,
 * fields and buttons in place before it calls connectControls() or setEditing().
 */
#include "bots/ui/EntryEditorDialog.h"

#include "bots/BotsStore.h"
#include "bots/ui/EditorWidgets.h"
#include "platform/UserSeam.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace kzm {

namespace {

// Gives the first match, or -1, which setCurrentIndex() takes as "nothing chosen".
int indexOfIgnoringCase(const QStringList &items, const QString &text)
{
    for (int i = 0; i < items.size(); ++i)
        if (items[i].compare(text, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace

// The hooks belong to a derived part that does not exist yet, so none is called here; the derived
// constructor builds the controls and does the first fill.
EntryEditorDialog::EntryEditorDialog(Kind kind, const QString &objectName, const QString &title,
                                     BotsStore &store, UserSeam &user, GameLocation &location,
                                     std::function<void()> discardSpawnDialogs, QWidget *parent)
    : QDialog(parent), m_store(store), m_user(user), m_location(location),
      m_discardSpawnDialogs(std::move(discardSpawnDialogs)), m_kind(std::move(kind))
{
    setObjectName(objectName);
    setWindowTitle(title);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setModal(true);
}

QHBoxLayout *EntryEditorDialog::makeButtons()
{
    using editorwidgets::button;
    const QString &noun = m_kind.noun;
    m_new = button(noun + QStringLiteral("New"), QStringLiteral("&New"), QStringLiteral("New ") + noun, this);
    m_edit =
        button(noun + QStringLiteral("Edit"), QStringLiteral("&Edit"), QStringLiteral("Edit ") + noun, this);
    m_delete = button(noun + QStringLiteral("Del"), QStringLiteral("&Delete"),
                      QStringLiteral("Delete ") + noun, this);
    m_cancel =
        button(QStringLiteral("Cancel"), QStringLiteral("&Cancel"), QStringLiteral("Cancel Changes"), this);
    m_save = button(QStringLiteral("Savebut"), QStringLiteral("S&ave"), QStringLiteral("Save Changes"), this);
    m_close = button(QStringLiteral("Closebut"), QStringLiteral("Cl&ose"), QStringLiteral("Close"), this);
    m_close->setDefault(true);

    auto *row = new QHBoxLayout;
    for (QPushButton *b : {m_new, m_edit, m_delete, m_cancel, m_save, m_close})
        row->addWidget(b);
    return row;
}

void EntryEditorDialog::connectControls()
{
    // The user's choices only; code that selects calls the handlers itself.
    connect(m_names, &QComboBox::activated, this, &EntryEditorDialog::entryChosen);
    // activated also comes when the user picks the item already showing, so that lights Save too.
    connect(m_model, &QComboBox::activated, this, &EntryEditorDialog::onModelChosen);
    connect(m_skin, &QComboBox::activated, this, &EntryEditorDialog::onSkinChosen);

    connect(m_new, &QPushButton::clicked, this, &EntryEditorDialog::newEntry);
    connect(m_edit, &QPushButton::clicked, this, &EntryEditorDialog::editEntry);
    connect(m_delete, &QPushButton::clicked, this, &EntryEditorDialog::deleteEntry);
    connect(m_cancel, &QPushButton::clicked, this, &EntryEditorDialog::cancelEdit);
    connect(m_save, &QPushButton::clicked, this, &EntryEditorDialog::saveEntry);
    connect(m_close, &QPushButton::clicked, this, &EntryEditorDialog::close);
}

// m_current can be left pointing past the end after a removal, so it is checked against the live
// count as well as against -1.
bool EntryEditorDialog::hasCurrent() const
{
    return m_current >= 0 && m_current < entryCount();
}

void EntryEditorDialog::fillNames()
{
    m_names->clear();
    QStringList names;
    const int count = entryCount();
    names.reserve(count);
    for (int i = 0; i < count; ++i)
        names.append(entryName(i));
    // Rows follow table order, so a row number is also a table index. Filling an empty combo box
    // selects row 0 by itself, hence the explicit -1 afterwards.
    m_names->addItems(names);
    m_names->setCurrentIndex(-1);
}

void EntryEditorDialog::updateCount()
{
    m_count->setText(m_kind.countCaption + QString::number(entryCount()));
}

void EntryEditorDialog::showFirstEntry()
{
    if (entryCount() > 0) {
        m_names->setCurrentIndex(0);
        entryChosen();
    } else {
        showNoEntry();
    }
}

void EntryEditorDialog::entryChosen()
{
    const int index = m_names->currentIndex();
    if (index < 0 || index >= entryCount()) {
        showNoEntry();
        return;
    }
    m_current = index;
    showEntry();
}

void EntryEditorDialog::showEntry()
{
    if (!hasCurrent()) {
        showNoEntry();
        return;
    }
    // With m_skinUpdate off, onModelChosen() returns before it touches the skins. The model box
    // holds just the entry's own model here, so its row 0 must not be used as an index into
    // ModelTable.
    m_skinUpdate = false;
    m_preventSaveEnable = true;

    m_model->clear();
    m_model->addItem(entryModel(m_current));
    m_model->setCurrentIndex(0);
    onModelChosen();
    m_skin->clear();
    m_skin->addItem(entrySkin(m_current));
    m_skin->setCurrentIndex(0);
    onSkinChosen();
    showFields();

    m_preventSaveEnable = false;
    m_skinUpdate = true;
}

void EntryEditorDialog::showNoEntry()
{
    m_current = -1;
    // The earlier value is put back at the end, so a caller that is itself filling controls keeps
    // its guard.
    const bool prevent = m_preventSaveEnable;
    m_preventSaveEnable = true;
    m_model->clear();
    m_skin->clear();
    clearFields();
    m_preventSaveEnable = prevent;
}

void EntryEditorDialog::setEditing(bool editing)
{
    m_editing = editing;
    m_names->setEnabled(!editing);
    for (QWidget *field : std::as_const(m_fields))
        field->setEnabled(editing);
    m_cancel->setEnabled(editing);
    for (QPushButton *b : {m_edit, m_new, m_delete, m_close})
        b->setEnabled(!editing);
    // Save is only ever turned off here. EnableSave() or newEntry() turns it on, so editing an
    // existing entry starts with Save off.
    if (!editing)
        m_save->setEnabled(false);
    editingChanged(editing);
    // The button that started the editing is disabled now, and Qt would hand
    // the focus on to Cancel: it goes to the first field instead.
    if (editing && !m_fields.isEmpty())
        m_fields.first()->setFocus(Qt::OtherFocusReason);
}

void EntryEditorDialog::fillModelList()
{
    m_preventSaveEnable = true;
    m_skinUpdate = true;
    m_model->clear();
    QStringList folders;
    for (const ModelEntry &model : m_store.ModelTable()) {
        // Stops rather than skips: the rows must match the ModelTable indexes, because
        // onModelChosen() looks up the skins by row.
        if (model.Folder.isEmpty())
            break;
        folders.append(model.Folder);
    }
    m_model->addItems(folders);
    const QString model = hasCurrent() ? entryModel(m_current) : QString();
    m_model->setCurrentIndex(indexOfIgnoringCase(folders, model));
    // Even when nothing matches: the skin list is then emptied.
    onModelChosen();
    m_preventSaveEnable = false;
}

// Rebuilds the skin list for the chosen model and selects the entry's own skin if the model has
// it. For an entry skin "grunt" and a model offering "Major" and "Grunt", row 1 is selected;
// without a match the choice stays empty and skinChanged(false) is called.
void EntryEditorDialog::onModelChosen()
{
    EnableSave();
    if (!m_skinUpdate)
        return;
    // Raised only after EnableSave() above, so the user's model choice lights Save while the
    // onSkinChosen() below does not. It ends up false whatever it was before, so a caller that
    // goes on filling controls has to raise it again.
    m_preventSaveEnable = true;
    m_skin->clear();
    QStringList skins;
    const int index = m_model->currentIndex();
    if (index >= 0 && index < m_store.ModelCount()) {
        const SkinList &listed = m_store.ModelTable()[index].Skins;
        for (qsizetype i = 0; i < listed.size() && !listed.at(i).isEmpty(); ++i)
            skins.append(listed.at(i).toString());
    }
    m_skin->addItems(skins);
    const QString skin = hasCurrent() ? entrySkin(m_current) : QString();
    const int match = indexOfIgnoringCase(skins, skin);
    m_skin->setCurrentIndex(match);
    if (match >= 0)
        onSkinChosen();
    else
        skinChanged(false);
    m_preventSaveEnable = false;
}

void EntryEditorDialog::onSkinChosen()
{
    EnableSave();
    skinChanged(true);
}

void EntryEditorDialog::EnableSave()
{
    if (!m_preventSaveEnable)
        m_save->setEnabled(true);
}

void EntryEditorDialog::newEntry()
{
    if (m_editing)
        return;
    const QString &noun = m_kind.noun;
    const QString title = QStringLiteral("New %1 Name").arg(noun);
    const auto answer = m_user.askText(title, QStringLiteral("Enter name of new %1:").arg(noun), QString());
    if (!answer || answer->isEmpty())
        return;
    const QString name = newEntryName(*answer);
    if (name.isEmpty())
        return;
    // The checks look at the name as newEntryName() returned it, and all of them come before the
    // first change, so a refusal leaves the table and the spawn dialogs alone.
    if (!fitsBotsCfg(name, m_kind.nameField)) {
        m_user.message(title, botsCfgRefusedNameText(m_kind.nameField), UserSeam::Icon::Warning);
        return;
    }
    if (!m_store.canHold(name)) {
        m_user.message(title, m_store.unheldTextMessage(name), UserSeam::Icon::Warning);
        return;
    }
    // With a limit of 3, a third entry is accepted while two exist, and a fourth is refused.
    if (entryCount() >= m_kind.limit) {
        const QString one = noun.toLower();
        m_user.message(title,
                       QStringLiteral("There is no room for another %1: KZM holds at most %2 %1s.")
                           .arg(one, QString::number(m_kind.limit)),
                       UserSeam::Icon::Warning);
        return;
    }
    if (m_discardSpawnDialogs)
        m_discardSpawnDialogs();
    m_edit->setEnabled(false);
    m_delete->setEnabled(false);
    // setEditing(true) leaves Save as it finds it, so a new entry can be saved with no further
    // change.
    m_save->setEnabled(true);
    m_close->setEnabled(false);

    addEntry(name);
    fillNames();
    // The new entry is expected in the last row, so addEntry() has to append.
    m_names->setCurrentIndex(m_names->count() - 1);
    entryChosen();
    // Taken after addEntry(), so the snapshot holds the new entry's starting values.
    // fillEditLists() must follow setEditing(), whose editingChanged() hook may empty the lists it
    // fills.
    saveSnapshot();
    setEditing(true);
    fillEditLists();
    m_newEntry = true;
}

void EntryEditorDialog::editEntry()
{
    if (m_editing || entryCount() < 1)
        return;
    const int index = m_names->currentIndex();
    if (index < 0 || index >= entryCount())
        return;
    m_current = index;
    saveSnapshot();
    setEditing(true);
    fillEditLists();
}

void EntryEditorDialog::saveEntry()
{
    if (!m_editing || !hasCurrent())
        return;
    if (!writeFields())
        return;
    m_newEntry = false;
    setEditing(false);
    // Reads the entry back from the table and cuts the full model and skin lists down to its own
    // values.
    showEntry();
    // newEntry() leaves the total alone, so the caption counts a new entry only once it is saved
    // and cancelEdit() has no total to undo.
    updateCount();
}

void EntryEditorDialog::cancelEdit()
{
    if (!m_editing)
        return;
    // The name list is locked while editing, so m_current is still the entry that newEntry()
    // added.
    if (m_newEntry) {
        removeEntry(m_current);
        fillNames();
        showAfterCancelledNew();
    } else {
        restoreSnapshot();
        showEntry();
    }
    setEditing(false);
    m_newEntry = false;
}

void EntryEditorDialog::deleteEntry()
{
    if (m_editing || entryCount() < 1 || !hasCurrent())
        return;
    const QString name = entryName(m_current);
    if (!m_user.askYesNo(QStringLiteral("Confirm %1 Delete").arg(m_kind.noun),
                         QStringLiteral("You are about to delete ") + name +
                             QStringLiteral(".  Are you sure?"),
                         UserSeam::Icon::Critical, true))
        return;
    // After this m_current no longer stands for the deleted entry. The names are refilled first
    // because showFirstEntry() picks its entry through the name list's row.
    removeEntry(m_current);
    updateCount();
    fillNames();
    showFirstEntry();
}

void EntryEditorDialog::reject()
{
    // Close is off while editing; the title bar and Escape keep to that, so
    // an unsaved new entry is never left behind half made.
    if (m_editing)
        return;
    QDialog::reject();
}

} // namespace kzm
