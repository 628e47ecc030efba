#include "app/MirroredToggles.h"

#include "launch/LaunchSettings.h"

namespace kzm {

MirroredToggles::MirroredToggles(LaunchSettings &settings, QObject *parent)
    : QObject(parent), m_settings(settings)
{
    for (Toggle t : all())
        m_on[int(t)] = m_settings.isSet(box(t));
    m_outerHeight = m_settings.isSet(FieldId::chkShowCom) ? BoxShownHeight : BoxHiddenHeight;

    // The model reports every change of a box, whoever made it, just as the
    // box's click handler would run.
    connect(&m_settings, &LaunchSettings::changed, this, [this](FieldId id) {
        for (Toggle t : all())
            if (box(t) == id)
                boxClicked(t);
    });
}

FieldId MirroredToggles::box(Toggle toggle)
{
    switch (toggle) {
    case Toggle::RunBatch:
        return FieldId::chkAddBatch;
    case Toggle::EditCommand:
        return FieldId::chkEditCom;
    case Toggle::ShowCommand:
        return FieldId::chkShowCom;
    case Toggle::CloseOnLaunch:
        break;
    }
    return FieldId::chkClose;
}

bool MirroredToggles::itemChecked(Toggle toggle, int item) const
{
    return item == 0 ? m_on[int(toggle)] : !m_on[int(toggle)];
}

void MirroredToggles::boxClicked(Toggle toggle)
{
    const FieldId id = box(toggle);
    if (m_settings.check(id) == 1) {
        setMarks(toggle, true);
        if (toggle == Toggle::ShowCommand)
            setOuterHeight(BoxShownHeight);
        return;
    }
    // A greyed box becomes clear; that change runs this handler once more.
    m_settings.setCheck(id, 0);
    setMarks(toggle, false);
    if (toggle == Toggle::ShowCommand)
        setOuterHeight(BoxHiddenHeight);
}

void MirroredToggles::menuItemClicked(Toggle toggle, int item)
{
    const bool on = item == 0;
    if (toggle == Toggle::ShowCommand)
        setOuterHeight(on ? MenuShownHeight : MenuHiddenHeight);
    m_settings.setCheck(box(toggle), on ? 1 : 0);
    setMarks(toggle, on);
}

void MirroredToggles::setMarks(Toggle toggle, bool on)
{
    m_on[int(toggle)] = on;
    // Always told: a menu item toggles its own mark when triggered, and the
    // view must put it back even when the pair did not change.
    emit marksChanged(toggle);
}

void MirroredToggles::setOuterHeight(int twips)
{
    if (m_outerHeight == twips)
        return;
    m_outerHeight = twips;
    emit outerHeightChanged(twips);
}

} // namespace kzm
