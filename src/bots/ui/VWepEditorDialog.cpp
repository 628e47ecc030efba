/*
 * Lets the user edit a text list of models as a modal dialog and hands it back to the store. The
 * constructor loads the box from the store, find() replaces the box with the result of a search
 * through the game location, and save() copies the box into the store. The box is therefore the
 * working copy: nothing typed or found reaches the store until save() runs, and closing drops
 * whatever was not saved.
 */
#include "bots/ui/VWepEditorDialog.h"

#include "bots/BotsStore.h"
#include "bots/VWepFinder.h"
#include "platform/ui/EditorText.h"
#include "platform/UserSeam.h"
#include "profile/GameLocation.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kzm {

VWepEditorDialog::VWepEditorDialog(BotsStore &store, UserSeam &user, GameLocation &location, QWidget *parent)
    : QDialog(parent), m_store(store), m_user(user), m_location(location)
{
    setObjectName(QStringLiteral("frmVWepEditor"));
    setWindowTitle(QStringLiteral("Viewable Weapons Editor"));
    // CustomizeWindowHint turns off the default title bar hints, so the frame gets just the title
    // and the close button named here.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setModal(true);

    m_models = newEditingBox(this);
    m_models->setObjectName(QStringLiteral("txtVWepModels"));
    m_models->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_models->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_models->setAccessibleName(QStringLiteral("View weapon models"));
    // The example line appears as the tool tip once the mouse moves over the box.
    m_models->viewport()->setMouseTracking(true);
    // A scroll area receives its mouse events on the viewport, so the filter watches that and not
    // the box itself. eventFilter() dereferences m_models, which must therefore be set before this
    // call.
    m_models->viewport()->installEventFilter(this);

    m_instruct =
        new QLabel(QStringLiteral("VWep Editor will check all your model directories for the required VWep "
                                  "files. If any of them are missing that model will not be added to the "
                                  "list. You can still go ahead and add it to the list."),
                   this);
    m_instruct->setObjectName(QStringLiteral("lblVWepInstruct"));
    m_instruct->setWordWrap(true);

    m_find = new QPushButton(QStringLiteral("&Find"), this);
    m_find->setObjectName(QStringLiteral("cmdFind"));
    m_find->setToolTip(QStringLiteral("Searches for the models that have the VWep files."));
    m_save = new QPushButton(QStringLiteral("&Save"), this);
    m_save->setObjectName(QStringLiteral("cmdSave"));
    m_save->setToolTip(QStringLiteral("Will set the listing to be saved out when you launch."));
    m_close = new QPushButton(QStringLiteral("&Close"), this);
    m_close->setObjectName(QStringLiteral("cmdClose"));
    m_close->setToolTip(QStringLiteral("Close"));

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_models, 1);
    auto *side = new QVBoxLayout;
    side->addWidget(m_instruct);
    side->addStretch();
    side->addWidget(m_find);
    side->addWidget(m_save);
    side->addWidget(m_close);
    layout->addLayout(side);
    resize(440, 260);

    connect(m_find, &QPushButton::clicked, this, &VWepEditorDialog::find);
    connect(m_save, &QPushButton::clicked, this, &VWepEditorDialog::save);
    // reject() closes without asking, even when the box differs from the store.
    connect(m_close, &QPushButton::clicked, this, &VWepEditorDialog::reject);

    setEditorText(m_models, m_store.VWepModels());
}

QString VWepEditorDialog::listText() const
{
    return editorText(m_models);
}

void VWepEditorDialog::find()
{
    // The old listing goes before the search starts, edits not yet saved included, and does not
    // come back if the search finds nothing.
    m_models->clear();
    const VWepFindResult result = FindVWepModels(m_location.directory(), m_location.flavour(), m_store.encoding());
    // Both notices can appear after one search, and both come before the box is filled.
    if (result.pakWarning)
        m_user.message(LargeVWepPakTitle(), LargeVWepPakText(result.pakPath), UserSeam::Icon::Warning);
    if (!result.leftOut.isEmpty())
        m_user.message(VWepModelsLeftOutTitle(), VWepModelsLeftOutText(result.leftOut),
                       UserSeam::Icon::Information);
    setEditorText(m_models, result.text);
    // The new listing is still only in the box, so the focus moves to the button that stores it.
    m_save->setFocus();
}

void VWepEditorDialog::save()
{
    m_store.VWepModels() = listText();
    m_close->setFocus();
}

bool VWepEditorDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_models->viewport() && event->type() == QEvent::MouseMove)
        m_models->setToolTip(VWepLineExample());
    // The event is only observed: passing it to the base class lets the box handle the mouse as
    // usual.
    return QDialog::eventFilter(watched, event);
}

} // namespace kzm
