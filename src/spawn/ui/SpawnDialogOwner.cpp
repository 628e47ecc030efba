/*
 * Opens the spawn dialog that fits the chosen game type and controls how long each dialog lives.
 * show() picks the type, ensure builds the dialog or reuses the kept one, and discard drops both
 * when the store's entries change, since their rows follow the store's order.
 */
#include "spawn/ui/SpawnDialogOwner.h"

#include "bots/BotsStore.h"
#include "launch/LaunchSettings.h"
#include "spawn/ui/CtfSpawnDialog.h"
#include "spawn/ui/DeathmatchSpawnDialog.h"

namespace kzm {

SpawnDialogOwner::SpawnDialogOwner(BotsStore &store, SpawnSelection &selection,
                                   const LaunchSettings &settings, UserSeam &seam, QWidget *parentWindow)
    : m_store(store), m_selection(selection), m_settings(settings), m_seam(seam), m_parent(parentWindow)
{
    connect(&m_store, &BotsStore::entriesAdded, this, &SpawnDialogOwner::discard);
    connect(&m_store, &BotsStore::entriesRemoved, this, &SpawnDialogOwner::discard);
}

SpawnDialogOwner::~SpawnDialogOwner()
{
    // The parent window may have deleted the dialogs already; the QPointers are then null and
    // delete does nothing.
    delete m_dm.data();
    delete m_ctf.data();
}

void SpawnDialogOwner::show()
{
    if (m_settings.choice(FieldId::optDM))
        show(false);
    else if (m_settings.choice(FieldId::optCTF))
        show(true);
}

// The dialog kept in slot, built when it is not; it leaves the slot when it
// asks to be discarded.
template <typename Dialog> Dialog *SpawnDialogOwner::ensure(QPointer<Dialog> &slot)
{
    if (!slot) {
        auto *built = new Dialog(m_store, m_selection, m_seam, m_parent);
        slot = built;
        // The slot is captured by reference, which holds because it is a member and the connection
        // ends with this object.
        connect(built, &Dialog::discardRequested, this, [&slot, built] {
            if (slot == built)
                slot = nullptr;
            // The signal comes from inside the dialog's own closeEvent, so deletion waits for the
            // event loop.
            built->deleteLater();
        });
    }
    return slot;
}

void SpawnDialogOwner::show(bool ctf)
{
    QDialog *dialog = ctf ? static_cast<QDialog *>(ensure(m_ctf)) : ensure(m_dm);
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

void SpawnDialogOwner::discard()
{
    if (m_dm) {
        // Deletion happens later, so the dialog is hidden now and the slot cleared for the next
        // opening.
        m_dm->hide();
        m_dm->deleteLater();
        m_dm = nullptr;
    }
    if (m_ctf) {
        m_ctf->hide();
        m_ctf->deleteLater();
        m_ctf = nullptr;
    }
}

} // namespace kzm
