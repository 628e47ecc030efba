/*
 * Builds the modal dialog for editing the map list: a name box to add maps, a list to remove them
 * from, and a check box for each mod pack. The widgets only show and pass on: what the player does
 * goes to MapListState, and the state's signals bring the text, the list and the boxes back in
 * line with it. The handlers are written so that an update from the state does not return to it as
 * if the player had made it. Leaving by Escape or the Done button accepts the dialog, while
 * closing its frame rejects it.
 */
#include "maps/ui/MapListDialog.h"

#include "maps/MapListState.h"
#include "platform/ui/ListSelection.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace kzm {

MapListDialog::MapListDialog(MapListState *state, QWidget *parent) : QDialog(parent), m_state(state)
{
    setObjectName(QStringLiteral("frmAddMap"));
    setWindowTitle(QStringLiteral("Edit Map List"));
    // CustomizeWindowHint drops the default title bar buttons, so the frame offers just the title
    // and the close button asked for here.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setModal(true);

    // The dialog owns the state from here on and deletes it with its other children, so nobody
    // else may delete it.
    m_state->setParent(this);

    auto *addGroup = new QGroupBox(QStringLiteral("Add"), this);
    auto *nameLabel = new QLabel(QStringLiteral(" Map Name"), addGroup);
    m_mapName = new QLineEdit(addGroup);
    m_mapName->setObjectName(QStringLiteral("txtMapName"));
    nameLabel->setBuddy(m_mapName);
    m_addMap = new QPushButton(QStringLiteral("&Add Map"), addGroup);
    m_addMap->setObjectName(QStringLiteral("cmdAddMap"));
    m_addMap->setToolTip(QStringLiteral("Adds maps to the drop down map list."));
    m_addMap->setDefault(true); // Enter in the name box adds the map
    auto *addLayout = new QVBoxLayout(addGroup);
    addLayout->addWidget(nameLabel);
    addLayout->addWidget(m_mapName);
    addLayout->addWidget(m_addMap);

    auto *removeGroup = new QGroupBox(QStringLiteral("Remove"), this);
    m_userMaps = new QListWidget(removeGroup);
    m_userMaps->setObjectName(QStringLiteral("lstUserMaps"));
    m_userMaps->setSelectionMode(QAbstractItemView::SingleSelection);
    // Qt names a list by no caption of its own.
    m_userMaps->setAccessibleName(QStringLiteral("Your maps"));
    m_removeMap = new QPushButton(QStringLiteral("&Remove Map"), removeGroup);
    m_removeMap->setObjectName(QStringLiteral("cmdRemMapList"));
    m_removeMap->setToolTip(QStringLiteral("Removes maps from the drop down map list."));
    auto *removeLayout = new QVBoxLayout(removeGroup);
    removeLayout->addWidget(m_userMaps);
    removeLayout->addWidget(m_removeMap);

    auto *packGroup = new QGroupBox(QStringLiteral("Mod Maps"), this);
    auto *packNote =
        new QLabel(QStringLiteral("Check the box below if you have the mod installed for use with Tarvex "
                                  "and you want to use the maps. Uncheck the box to remove the maps on "
                                  "restart. PAK files should go in the tarvex or baseq2 folder."),
                   packGroup);
    packNote->setWordWrap(true);
    auto *packLayout = new QVBoxLayout(packGroup);
    packLayout->addWidget(packNote);
    for (MapPack pack : {MapPack::LMCTF, MapPack::TW2, MapPack::Strogg, MapPack::Arena, MapPack::AllStar2}) {
        const MapPackDef &def = mapPackDef(pack);
        auto *box = new QCheckBox(QString::fromLatin1(def.caption), packGroup);
        box->setObjectName(QString::fromLatin1(def.checkBox));
        box->setToolTip(QString::fromLatin1(def.address));
        packLayout->addWidget(box);
        // The pack's numeric value is the index, so the enum's values must stay within the bounds
        // of m_packBoxes.
        m_packBoxes[int(pack)] = box;
        // As the state holds it, without running the switch handler again.
        box->setChecked(m_state->packChecked(pack));
        connect(box, &QCheckBox::toggled, this, [this, pack](bool on) { m_state->setPackChecked(pack, on); });
    }

    m_done = new QPushButton(QStringLiteral("&Done Editing Map List"), this);
    m_done->setObjectName(QStringLiteral("cmdFinMap"));
    m_done->setToolTip(QStringLiteral("Close down add/remove maps"));

    auto *columns = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    left->addWidget(addGroup);
    left->addWidget(removeGroup, 1);
    columns->addLayout(left);
    columns->addWidget(packGroup);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(m_done);

    // textEdited comes from typing and not from setText(), so a text set by the state is not sent
    // back to it.
    connect(m_mapName, &QLineEdit::textEdited, m_state, &MapListState::setMapName);
    connect(m_state, &MapListState::mapNameChanged, this, [this](const QString &text) {
        // Setting the same text again would throw the cursor to the end while the player types in
        // the middle of a name.
        if (m_mapName->text() != text)
            m_mapName->setText(text);
    });
    connect(m_state, &MapListState::mapNameFocusRequested, this, [this] { m_mapName->setFocus(); });
    connect(m_addMap, &QPushButton::clicked, m_state, &MapListState::addMapClicked);
    connect(m_removeMap, &QPushButton::clicked, m_state, &MapListState::removeMapClicked);
    // The remove button passes no row along, so the state has to hear of the selection here first.
    onSelectedRowChanged(m_userMaps, m_state, [this](int row) { m_state->selectUserMap(row); });
    connect(m_userMaps, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { m_state->copyUserMap(m_userMaps->row(item)); });
    connect(m_state, &MapListState::userMapsChanged, this, &MapListDialog::showUserMaps);
    connect(m_state, &MapListState::packCheckedChanged, this, [this](MapPack pack, bool on) {
        // setChecked() emits toggled like a click does; unblocked, it would call setPackChecked()
        // again from within the state's own signal.
        const QSignalBlocker blocker(packBox(pack));
        packBox(pack)->setChecked(on);
    });
    connect(m_done, &QPushButton::clicked, this, &QDialog::accept);

    // The state may have been filled before these connections existed, so its present text and
    // maps are fetched once by hand.
    m_mapName->setText(m_state->mapName());
    showUserMaps();
}

// Escape arrives here and is turned into an accept, so listeners on rejected() do not hear of it.
void MapListDialog::reject()
{
    accept();
}

// QDialog's own handler would call reject(), which accepts here; calling done() directly is what
// lets the frame's close button still report a rejection.
void MapListDialog::closeEvent(QCloseEvent *event)
{
    // The frame's own way out, past reject().
    event->accept();
    QDialog::done(QDialog::Rejected);
}

void MapListDialog::showUserMaps()
{
    // Clearing and refilling would otherwise report changes of the current row as though the
    // player had picked another map.
    const QSignalBlocker blocker(m_userMaps);
    m_userMaps->clear();
    // Items go in unsorted, in the state's order, because a row number is handed to the state as
    // the map's index.
    m_userMaps->addItems(m_state->userMaps());
    // The selection comes last: clear() dropped it with the items, and the row exists only once
    // they are back.
    showSelectedRow(m_userMaps, m_state->selectedUserMap());
}

} // namespace kzm
