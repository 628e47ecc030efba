#pragma once

// The two worked examples of a launch, set the way the window would set
// them: the tests check what they compose, the benchmarks time it.

#include "launch/LaunchSettings.h"

namespace kzm::test {

// Worked example 1: deathmatch on q2dm1, set the way the window would.
inline void setDeathmatchExample(LaunchSettings &s)
{
    s.setChoice(FieldId::optDM, true);
    s.setText(FieldId::cmbTimeL, QStringLiteral("20"));
    s.setText(FieldId::cmbFragL, QStringLiteral("30"));
    s.setCheck(FieldId::dmflags_4, 1);
    s.setCheck(FieldId::dmflags_1024, 1);
    s.pickText(FieldId::cmbBotSkill, QStringLiteral("2"));
    s.setCheck(FieldId::chkAutoSkill, 1);
    s.setText(FieldId::cmbMaxCli, QStringLiteral("8"));
    s.setText(FieldId::cmbBotNum, QStringLiteral("4"));
    s.setCheck(FieldId::chkTeamPlay, 0);
    s.setCheck(FieldId::chkBotChat, 1);
    s.setCheck(FieldId::chkShowConnect, 1);
    s.setText(FieldId::cmbMap, QStringLiteral("q2dm1"));
}

// Worked example 2: capture the flag on q2ctf1.
inline void setCaptureTheFlagExample(LaunchSettings &s)
{
    s.setChoice(FieldId::optCTF, true);
    s.setText(FieldId::cmbTimeL, QStringLiteral("0"));
    s.setText(FieldId::cmbFragL, QStringLiteral("100"));
    s.pickText(FieldId::cmbCaptureL, QStringLiteral("10"));
    s.setText(FieldId::cmbCtfNum, QStringLiteral("4"));
    s.setText(FieldId::cmbSpecialTeams, QStringLiteral("0"));
    s.setCheck(FieldId::chkAdvGrap, 1);
    s.setCheck(FieldId::chkPlayerid, 1);
    s.setCheck(FieldId::chkHumanOnly, 0);
    s.setCheck(FieldId::dmflags_4, 1);
    s.setCheck(FieldId::dmflags_16, 1);
    s.setCheck(FieldId::dmflags_70, 1);
    s.pickText(FieldId::cmbBotSkill, QStringLiteral("1"));
    s.setCheck(FieldId::chkAutoSkill, 0);
    s.setText(FieldId::cmbMaxCli, QStringLiteral("16"));
    s.setText(FieldId::cmbBotNum, QStringLiteral("0"));
    s.setText(FieldId::cmbSetBotFreCli, QStringLiteral("2"));
    s.setCheck(FieldId::chkBotChat, 1);
    s.setCheck(FieldId::chkShowConnect, 1);
    s.setCheck(FieldId::chkRandMaps, 1);
    s.setCheck(FieldId::chkVWep, 1);
    s.setCheck(FieldId::chkCalcNodes, 1);
    s.setText(FieldId::txtBotOptimize, QStringLiteral("1200"));
    s.setText(FieldId::cmbMap, QStringLiteral("q2ctf1"));
    s.setText(FieldId::cmbConfigFiles, QStringLiteral("mybinds"));
    s.setText(FieldId::txtCliLag, QString());
    s.setText(FieldId::txtExtraCom, QStringLiteral("+set in_initjoy 0"));
}

} // namespace kzm::test
