#pragma once

#include "app/ui/LaunchPage.h"

class QPushButton;

namespace kzm {

class LaunchViewState;

// The Bots/Teams tab: the bot skill, random bots, teamplay or the CTF options
// (one band, as one game type shows at a time), and the editors' buttons.
class BotsTeamsPage final : public LaunchPage
{
    Q_OBJECT

public:
    BotsTeamsPage(FieldBinder &fields, LaunchViewState &view, QWidget *parent = nullptr);

    static std::span<const Placement> placements();

    // The four editor buttons are off until a bots file was read.
    void setBotEditorsEnabled(bool on);

signals:
    void teamsRequested();
    void botsRequested();
    void factoryRequested();
    void spawnRequested();
    // The bot skill list lost the focus (the command is recomposed then).
    void botSkillFocusLost();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<QPushButton *> m_botEditors;
};

} // namespace kzm
