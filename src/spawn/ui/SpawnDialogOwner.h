#pragma once

#include "spawn/ui/CtfSpawnDialog.h"
#include "spawn/ui/DeathmatchSpawnDialog.h"

#include <QObject>
#include <QPointer>

class QWidget;

namespace kzm {

class BotsStore;
class LaunchSettings;
class SpawnSelection;
class UserSeam;

// Owns the two spawn dialogs: builds each on first use, keeps it hidden
// between uses, and throws both away when the store gains or loses entries,
// so the next opening lists the store afresh. The window is the dialogs'
// parent, not this object's: whoever makes it owns it.
class SpawnDialogOwner final : public QObject
{
    Q_OBJECT

public:
    SpawnDialogOwner(BotsStore &store, SpawnSelection &selection, const LaunchSettings &settings,
                     UserSeam &seam, QWidget *parentWindow);
    ~SpawnDialogOwner() override;

    // GamePlay / mnuGotoSpawnSpecific: the dialog of the current game type
    // (optDM, else optCTF, else none), shown modally without blocking.
    void show();
    void show(bool ctf);
    // Both dialogs are built afresh on their next opening.
    void discard();

    DeathmatchSpawnDialog *dmDialog() const { return m_dm; }
    CtfSpawnDialog *ctfDialog() const { return m_ctf; }

private:
    BotsStore &m_store;
    SpawnSelection &m_selection;
    const LaunchSettings &m_settings;
    UserSeam &m_seam;
    QWidget *m_parent;
    template <typename Dialog> Dialog *ensure(QPointer<Dialog> &slot);

    QPointer<DeathmatchSpawnDialog> m_dm;
    QPointer<CtfSpawnDialog> m_ctf;
};

} // namespace kzm
