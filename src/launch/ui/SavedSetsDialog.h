#pragma once

#include <QDialog>
#include <QStringList>

class QLineEdit;
class QListWidget;

namespace kzm {

class SavedSets;
class UserSeam;

// frmSaveGames: saves, loads and deletes named settings sets.
class SavedSetsDialog final : public QDialog
{
    Q_OBJECT

public:
    SavedSetsDialog(SavedSets &sets, UserSeam &user, const QStringList &names, QWidget *parent = nullptr);

    // The list as it stands (the Saves menu is rebuilt from it on closing).
    QStringList names() const { return m_names; }

    void saveSettings();
    void loadSettings();
    void deleteSettings();

private:
    void showNames();
    QString selectedName() const;

    SavedSets &m_sets;
    UserSeam &m_user;
    QStringList m_names;
    QLineEdit *m_name;
    QListWidget *m_list;
};

} // namespace kzm
