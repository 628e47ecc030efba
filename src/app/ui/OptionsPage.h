#pragma once

#include "app/ui/LaunchPage.h"

namespace kzm {

// The Options tab: one column of switches, and the VWep editor's button.
class OptionsPage final : public LaunchPage
{
    Q_OBJECT

public:
    OptionsPage(FieldBinder &fields, QWidget *parent = nullptr);

    static std::span<const Placement> placements();

signals:
    void vwepRequested();
};

} // namespace kzm
