/*
 * Declares the capture-the-flag dialog, which keeps its controls in two equal Side records so that
 * the same methods can serve red and blue.
 */
#pragma once

#include "spawn/ui/SpawnDialog.h"

#include <QStringList>

class QLabel;
class QListWidget;
class QListWidgetItem;

namespace kzm {

// The capture-the-flag spawn dialog: a red and a blue side become CTFSpawnCommand.
class CtfSpawnDialog final : public SpawnDialog
{
    Q_OBJECT

public:
    CtfSpawnDialog(BotsStore &store, SpawnSelection &selection, UserSeam &seam, QWidget *parent = nullptr);

private:
    // The widgets are children of the dialog, which deletes them; the record just points to them.
    struct Side
    {
        QListWidget *teams;
        QListWidget *bots;
        QLabel *selected;
        QLabel *botTotal;
    };

    void applyMode() override;
    SpawnText keepSpawnText() override;
    void itemClicked(Side &side, Side &other, bool red, bool teamList, QListWidgetItem *item);
    void updateSide(Side &side);
    QStringList sideNames(const Side &side) const;

    Side m_red;
    Side m_blue;
};

} // namespace kzm
