#pragma once

#include "app/ui/LaunchPage.h"

namespace kzm {

// The Advanced tab: routing, the camera, the mod directory and the command line's own settings.
class AdvancedPage final : public LaunchPage
{
    Q_OBJECT

public:
    AdvancedPage(FieldBinder &fields, LaunchViewState &view, const Stretch &stretch, QWidget *parent);

    static const PageLayout &layout();

signals:
    void addGameDirRequested();
};

} // namespace kzm
