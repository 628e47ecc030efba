#pragma once

#include "app/ui/LaunchPage.h"

namespace kzm {

// The Advanced tab: routing, the camera, the mod directory, the command
// line editor switch and the extra commands.
class AdvancedPage final : public LaunchPage
{
    Q_OBJECT

public:
    AdvancedPage(FieldBinder &fields, QWidget *parent = nullptr);

    static std::span<const Placement> placements();

signals:
    void addGameDirRequested();
};

} // namespace kzm
