#pragma once

#include "app/ui/LaunchPage.h"

class QPushButton;

namespace kzm {

// The Bots/Teams tab: the bot skill, random bots, teamplay or the CTF options
// (one band, as one game type shows at a time), and the editors' buttons.
class BotsTeamsPage final : public LaunchPage
{
    Q_OBJECT

public:
    // The editors' buttons start enabled or not as botEditorsEnabled says.
    BotsTeamsPage(FieldBinder &fields, LaunchViewState &view, const Stretch &stretch, bool botEditorsEnabled,
                  QWidget *parent);

    static const PageLayout &layout();

    void enableBotEditors();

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
    QWidget *m_skill;
};

} // namespace kzm
