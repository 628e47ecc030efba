#pragma once

#include <QObject>
#include <QString>

namespace kzm {

// What the launch rules show, hide or enable in the main window, kept apart
// from the widgets so the rules can be tested without them.
class LaunchViewState final : public QObject
{
    Q_OBJECT

public:
    enum class Item {
        CTFOptionsFrame,  // fraCTFOptions
        CaptureLimitFrame, // fraCaptureLimit
        TeamPlayFrame,    // fraTeamPlay
        TeamplayOnLabel,  // lblTeamplayOn
        AutonLabel,       // lblAuton
        CamOnLabel,       // lblCamOn
        CamOptions,       // optCamNormal and optCamFollow enabled
        ComLine,          // txtComLine
        Count
    };

    explicit LaunchViewState(QObject *parent = nullptr) : QObject(parent)
    {
        // As the window is created: the CTF frames are laid out but the
        // game-type rules decide at start-up; the labels start hidden.
        m_flags[int(Item::CTFOptionsFrame)] = true;
        m_flags[int(Item::CaptureLimitFrame)] = true;
        m_flags[int(Item::TeamPlayFrame)] = true;
        m_flags[int(Item::ComLine)] = true;
    }

    bool isOn(Item item) const { return m_flags[int(item)]; }
    void set(Item item, bool on)
    {
        if (m_flags[int(item)] == on)
            return;
        m_flags[int(item)] = on;
        emit itemChanged(item, on);
    }

    // lblSkillLevel's caption.
    const QString &skillLevel() const { return m_skillLevel; }
    void setSkillLevel(const QString &text)
    {
        if (m_skillLevel == text)
            return;
        m_skillLevel = text;
        emit skillLevelChanged(text);
    }

signals:
    void itemChanged(kzm::LaunchViewState::Item item, bool on);
    void skillLevelChanged(const QString &text);

private:
    bool m_flags[int(Item::Count)] = {};
    QString m_skillLevel;
};

} // namespace kzm
