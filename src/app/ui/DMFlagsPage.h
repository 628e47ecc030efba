#pragma once

#include "app/ui/LaunchPage.h"

namespace kzm {

// The DM Flags tab: the deathmatch flags in two columns.
class DMFlagsPage final : public LaunchPage
{
    Q_OBJECT

public:
    DMFlagsPage(FieldBinder &fields, QWidget *parent = nullptr);

    static std::span<const Placement> placements();
};

} // namespace kzm
