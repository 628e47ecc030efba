/*
 * Turns changes of the launch options into their consequences, ending in fresh command texts. The
 * settings model's signals enter at onChanged() and onPicked(), which choose a reaction by field;
 * a dmflags box goes through flags(), which sums the word before command() composes. Reactions set
 * further fields themselves, so onChanged() is re-entered while one is still running, and
 * gameTypeClicked() composes once more at the end. The profile section "Save" is the parking place
 * between the game types: captureSet() writes one type's values there and restore() reads the
 * other's back.
 */
#include "launch/LaunchController.h"

#include "launch/LaunchSettings.h"
#include "launch/LaunchViewState.h"
#include "platform/PlatformFlavour.h"
#include "platform/UserSeam.h"
#include "profile/GameLocation.h"
#include "profile/ProfileFile.h"
#include "profile/SettingsLocation.h"

#include <optional>
#include <utility>

namespace kzm {

namespace {

using Id = FieldId;
using Item = LaunchViewState::Item;

constexpr int kReadLimit = 49;
const QString kSection = QStringLiteral("Save");

// The CTF options in the order they are parked when deathmatch is chosen...
constexpr Id kCtfParkOrder[] = {Id::chkAdvGrap, Id::chkPlayerid,     Id::dmflags_70,
                                Id::dmflags_71, Id::dmflags_72,      Id::cmbCaptureL,
                                Id::cmbCtfNum,  Id::cmbSpecialTeams, Id::chkHumanOnly};
// ...cleared while deathmatch is on...
constexpr Id kCtfClearOrder[] = {Id::cmbCaptureL, Id::cmbCtfNum,   Id::cmbSpecialTeams,
                                 Id::chkAdvGrap,  Id::chkPlayerid, Id::chkHumanOnly,
                                 Id::dmflags_70,  Id::dmflags_71,  Id::dmflags_72};
// ...and restored when CTF is chosen again.
constexpr Id kCtfRestoreOrder[] = {Id::chkAdvGrap,      Id::chkPlayerid, Id::chkHumanOnly,
                                   Id::cmbSpecialTeams, Id::dmflags_70,  Id::dmflags_71,
                                   Id::dmflags_72,      Id::cmbCaptureL, Id::cmbCtfNum};

bool isDmFlag(Id id)
{
    // The field table gives a non-zero bit value to the deathmatch-flag boxes alone, so a new flag
    // row needs no change here.
    return fieldDef(id).bitValue != 0;
}

QString keyOf(Id id)
{
    return QString::fromLatin1(fieldDef(id).key);
}

// A stored check state. Only 0, 1 and 2 are states a box can take; any other
// text (empty, a fraction, letters, another number) cannot be one and gives
// the key's default instead.
std::optional<int> storedCheck(const QString &text)
{
    // toInt() clears ok for empty text, "1.5" or letters; "2" passes as the greyed state, while
    // "3" and "-1" fail the range test.
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!ok || n < 0 || n > 2)
        return std::nullopt;
    return n;
}

bool isZeroOrEmpty(const QString &text)
{
    // The text is compared, not its number, so "00" counts as a limit that is set; the composer's
    // own zero test is as literal.
    return text.isEmpty() || text == QLatin1String("0");
}

} // namespace

// The collaborators are held by reference and must outlive this object. Nothing is composed here,
// so the texts stay empty until the first command().
LaunchController::LaunchController(LaunchSettings &settings, LaunchViewState &view, GameLocation &location,
                                   const SettingsLocation &where, UserSeam &user, QObject *parent)
    : QObject(parent), m_settings(settings), m_view(view), m_location(location), m_where(where), m_user(user)
{
    connect(&m_settings, &LaunchSettings::changed, this, &LaunchController::onChanged);
    connect(&m_settings, &LaunchSettings::picked, this, &LaunchController::onPicked);
    // A new game directory or executable changes the texts too.
    connect(&m_location, &GameLocation::changed, this, &LaunchController::command);
}

void LaunchController::command()
{
    // Returns before the signal as well, so a held load causes neither a composition nor
    // textsChanged(); one flag is enough however many calls arrive.
    if (m_held) {
        m_due = true;
        return;
    }
    composeCommandInto(
        m_texts, m_settings,
        commandInputs(m_dmFlagsTotal, m_location.directory(), m_location.executable(), m_location.flavour()));
    emit textsChanged();
}

void LaunchController::releaseComposition()
{
    // Lifted first, as command() would otherwise just mark the texts due again. The exchange
    // clears the mark, so a second release does nothing.
    m_held = false;
    if (std::exchange(m_due, false))
        command();
}

void LaunchController::flags()
{
    // Summed afresh rather than adjusted, so no box's earlier state has to be known: dmflags_4 and
    // dmflags_6 alone give 4 + 32768 = 32772.
    int total = 0;
    for (Id id : dmflagFields())
        if (m_settings.isSet(id)) // a greyed box counts nothing
            total += fieldDef(id).bitValue;
    m_dmFlagsTotal = total;
    command();
}

void LaunchController::restore(Id id, const QString &defaultValue)
{
    const QString stored =
        ReadProfileValue(m_where.settingsFilePath(), kSection, keyOf(id), defaultValue, kReadLimit);
    // A box falls back twice: stored "5" with default "1" gives 1, and a default that is no check
    // state either gives 0. Texts are set as read.
    if (fieldDef(id).kind == FieldKind::Check)
        m_settings.setCheck(id, storedCheck(stored).value_or(storedCheck(defaultValue).value_or(0)));
    else
        m_settings.setText(id, stored);
}

// Each branch overwrites the very fields it parks, so the parking write is committed before the
// clearing starts; reversed, the profile would receive the cleared values. With neither game type
// chosen, only the command line's visibility is switched off and on.
void LaunchController::captureSet()
{
    m_view.set(Item::ComLine, false);

    if (m_settings.choice(Id::optDM)) {
        restore(Id::cmbPPT, QString());
        restore(Id::chkTeamPlay, QStringLiteral("1"));

        // One replacement of the file, with the bytes of the single writes in this order.
        ProfileBatch park(m_where.settingsFilePath());
        for (Id id : kCtfParkOrder)
            park.write(kSection, keyOf(id), m_settings.storedForm(id));
        park.commit(); // a failed profile write is not reported

        m_view.set(Item::CTFOptionsFrame, false);
        for (Id id : kCtfClearOrder) {
            if (fieldDef(id).kind == FieldKind::Check)
                m_settings.setCheck(id, 0);
            else
                m_settings.setText(id, QString());
        }
        m_view.set(Item::CaptureLimitFrame, false);
        m_view.set(Item::TeamPlayFrame, true);
    } else if (m_settings.choice(Id::optCTF)) {
        m_view.set(Item::TeamplayOnLabel, false);

        ProfileBatch park(m_where.settingsFilePath());
        park.write(kSection, keyOf(Id::chkTeamPlay), m_settings.storedForm(Id::chkTeamPlay));
        park.write(kSection, keyOf(Id::cmbPPT), m_settings.storedForm(Id::cmbPPT));
        park.commit();

        // Both values are parked by now, so they can be replaced. Teamplay is forced on here,
        // though the composer writes a teamplay line for deathmatch only.
        m_settings.setText(Id::cmbPPT, QString());
        m_settings.setCheck(Id::chkTeamPlay, 1);
        m_view.set(Item::TeamPlayFrame, false);

        // A CTF value that has to fall back becomes "0", which the composer leaves out for the
        // capture limit and the team counts.
        const QString zero = QStringLiteral("0");
        for (Id id : kCtfRestoreOrder)
            restore(id, zero);

        m_view.set(Item::CTFOptionsFrame, true);
        m_view.set(Item::CaptureLimitFrame, true);
    }

    m_view.set(Item::ComLine, true);
}

QString LaunchController::skillLevelName(const QString &skill)
{
    if (skill == QLatin1String("0"))
        return QStringLiteral("Beginner");
    if (skill == QLatin1String("1"))
        return QStringLiteral("Easy");
    if (skill == QLatin1String("2"))
        return QStringLiteral("Medium");
    if (skill == QLatin1String("3"))
        return QStringLiteral("Advanced");
    return QStringLiteral(" ");
}

void LaunchController::showSkillLevel()
{
    m_view.setSkillLevel(skillLevelName(m_settings.text(Id::cmbBotSkill)));
}

void LaunchController::gameTypeClicked(bool deathmatch)
{
    captureSet();
    // Needed even when captureSet() changed no field, because the game type itself decides the
    // deathmatch, teamplay and ctf lines.
    command();
    // Set after captureSet(), whose forcing of Teamplay can switch this label on through
    // onChanged().
    if (!deathmatch)
        m_view.set(Item::TeamplayOnLabel, false);
    else if (m_settings.isSet(Id::chkTeamPlay))
        m_view.set(Item::TeamplayOnLabel, true);
}

void LaunchController::cameraClicked()
{
    command();
    const bool on = m_settings.isSet(Id::chkCamMode);
    if (on && !isZeroOrEmpty(m_settings.text(Id::cmbFragL)))
        m_user.message(QStringLiteral("Camera Mode Warning"),
                       QStringLiteral("The camera will not operate correctly with a Frag Limit set."),
                       UserSeam::Icon::Information);
    m_view.set(Item::CamOnLabel, on);
    m_view.set(Item::CamOptions, on);
}

void LaunchController::captureLimitPicked()
{
    command();
    // The capture limit picked plays no part: any capture limit needs a frag limit.
    if (!isZeroOrEmpty(m_settings.text(Id::cmbFragL)))
        return;
    m_user.message(QStringLiteral("Capture Limit Warning"),
                   QStringLiteral("Frag Limit has to be set in order for the Capture Limit to work. "
                                  "The Frag Limit will be set to 100."),
                   UserSeam::Icon::Information);
    // This change comes back through onChanged() and composes the texts again, now with the frag
    // limit of 100.
    m_settings.setText(Id::cmbFragL, QStringLiteral("100"));
}

void LaunchController::onChanged(Id id)
{
    // Tested ahead of the switch, which has no case for the flag boxes; its default would compose
    // with the old dmflags word.
    if (isDmFlag(id)) {
        flags();
        return;
    }
    switch (id) {
    case Id::optDM:
        gameTypeClicked(true);
        break;
    case Id::optCTF:
        gameTypeClicked(false);
        break;
    case Id::chkTeamPlay:
        command();
        m_view.set(Item::TeamplayOnLabel, m_settings.isSet(Id::chkTeamPlay));
        break;
    case Id::chkAutoSkill:
        command();
        m_view.set(Item::AutonLabel, m_settings.isSet(Id::chkAutoSkill));
        break;
    case Id::cmbBotSkill:
        command();
        showSkillLevel();
        break;
    case Id::chkCamMode:
        cameraClicked();
        break;
    case Id::chkCalcNodes:
        command();
        // The mirror's own handler then sets this box to the state it already has: no further reaction.
        m_settings.setCheck(Id::chkCalcNodes2, m_settings.isSet(Id::chkCalcNodes) ? 1 : 0);
        break;
    case Id::chkCalcNodes2:
        // No command() here: the composer reads chkCalcNodes alone, and a change of that box does
        // the composing.
        m_settings.setCheck(Id::chkCalcNodes, m_settings.isSet(Id::chkCalcNodes2) ? 1 : 0);
        break;
    case Id::chkAddBatch:
    case Id::chkEditCom:
    case Id::chkClose:
    case Id::chkShowCom:
        break; // the window's mirrored toggles; nothing composed depends on them
    default:
        command();
        break;
    }
}

void LaunchController::onPicked(Id id)
{
    if (id == Id::cmbCaptureL)
        captureLimitPicked();
    else if (id != Id::cmbGameDir) // the mod's own check asks for it once the mod is found installed
        command();
}

} // namespace kzm
