#pragma once

#include "app/ui/LaunchPage.h"

namespace kzm {

// The DM Flags tab: one box for each deathmatch flag, in two columns.
class DMFlagsPage final : public LaunchPage
{
    Q_OBJECT

public:
    DMFlagsPage(FieldBinder &fields, LaunchViewState &view, const Stretch &stretch, QWidget *parent);

    static const PageLayout &layout();
};

} // namespace kzm
