#pragma once

#include "app/ui/LaunchPage.h"

namespace kzm {

// The Options tab: the mod's switches, one column, and the view-weapon editor's button.
class OptionsPage final : public LaunchPage
{
    Q_OBJECT

public:
    OptionsPage(FieldBinder &fields, LaunchViewState &view, const Stretch &stretch, QWidget *parent);

    static const PageLayout &layout();

signals:
    void vwepRequested();
};

} // namespace kzm
