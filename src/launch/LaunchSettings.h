#pragma once

#include "launch/LaunchFields.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <array>

namespace kzm {

// The values of the main window's launch options. Whoever sets a value (the
// user through the window, the settings reader, the game-type rules) the same
// signals follow, so reactions are the same for all of them.
//
//  - valueChanged(id): the stored value differs from before (for the window's
//    binding); for a choice group it is emitted for every member that changed.
//  - changed(id): the control's change/click handler would run: any value
//    change, except that a choice reacts only when it becomes selected.
//  - picked(id): the user picked an entry from a list (a "click" of the list),
//    which for editable lists is a different event from typing.
class LaunchSettings final : public QObject
{
    Q_OBJECT

public:
    explicit LaunchSettings(QObject *parent = nullptr);

    // Lists and texts.
    const QString &text(FieldId id) const { return m_text[index(id)]; }
    // False when a fixed list does not hold the value (nothing changes then).
    bool setText(FieldId id, const QString &value);
    // The user picked an entry of a list: sets it and then emits picked().
    bool pickText(FieldId id, const QString &value);

    // Checks: 0, 1 or 2. isSet() is true for exactly 1.
    int check(FieldId id) const { return m_check[index(id)]; }
    bool isSet(FieldId id) const { return m_check[index(id)] == 1; }
    void setCheck(FieldId id, int state);

    // Choices: selecting one deselects the others of its group.
    bool choice(FieldId id) const { return m_check[index(id)] != 0; }
    void setChoice(FieldId id, bool selected);

    // The values a list offers (fixed lists accept only these).
    const QStringList &offered(FieldId id) const { return m_offered[index(id)]; }
    void setOffered(FieldId id, const QStringList &values);
    void addOffered(FieldId id, const QString &value);
    void clearOffered(FieldId id);

    // The value as the profile stores it: "0"/"1" for checks, "True"/"False"
    // for choices, the text for lists and texts.
    QString storedForm(FieldId id) const;

    // Puts the initial values back without emitting anything (window creation).
    void resetToInitial();

signals:
    void valueChanged(kzm::FieldId id);
    void changed(kzm::FieldId id);
    void picked(kzm::FieldId id);
    void offeredChanged(kzm::FieldId id);

private:
    std::array<QString, FieldCount> m_text;
    std::array<int, FieldCount> m_check{};
    std::array<QStringList, FieldCount> m_offered;
};

} // namespace kzm
