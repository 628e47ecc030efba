#pragma once

#include "launch/LaunchFields.h"

#include <QObject>

#include <array>

namespace kzm {

class LaunchSettings;

// The four launch toggles that show both as a check box and as a pair of
// check-marked menu items (item 0 "on", item 1 "off"). The box lives in the
// settings model, so a value set by code moves the marks as a click does; the
// "Show Command Line" toggle also decides the main window's outer height.
class MirroredToggles final : public QObject
{
    Q_OBJECT

public:
    enum class Toggle { RunBatch, EditCommand, ShowCommand, CloseOnLaunch };
    static constexpr int Count = 4;

    // Outer heights of the main window in twips: set by the box's handler,
    // and first by the menu items before they set the box.
    static constexpr int BoxShownHeight = 6195;
    static constexpr int BoxHiddenHeight = 5115;
    static constexpr int MenuShownHeight = 6660;
    static constexpr int MenuHiddenHeight = 5190;

    explicit MirroredToggles(LaunchSettings &settings, QObject *parent = nullptr);

    static FieldId box(Toggle toggle);
    static constexpr std::array<Toggle, Count> all()
    {
        return {Toggle::RunBatch, Toggle::EditCommand, Toggle::ShowCommand, Toggle::CloseOnLaunch};
    }

    // Whether menu item 0 or 1 of the toggle's pair carries the check mark.
    bool itemChecked(Toggle toggle, int item) const;
    // The window's outer height in twips.
    int outerHeight() const { return m_outerHeight; }

    // A click of menu item 0 (on) or 1 (off).
    void menuItemClicked(Toggle toggle, int item);

signals:
    void marksChanged(kzm::MirroredToggles::Toggle toggle);
    void outerHeightChanged(int twips);

private:
    void boxClicked(Toggle toggle);
    void setMarks(Toggle toggle, bool on);
    void setOuterHeight(int twips);

    LaunchSettings &m_settings;
    std::array<bool, Count> m_on{};
    int m_outerHeight = BoxHiddenHeight;
};

} // namespace kzm
