#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace kzm {

class GameLocation;
class UserSeam;

// frmDirBox: picks the game executable and stores the game location. The
// installed copies found in the known places are offered beside Browse.
class GameLocationDialog final : public QDialog
{
    Q_OBJECT

public:
    // found: the full paths of the executables of the installed copies found;
    // none hides their list.
    GameLocationDialog(GameLocation &location, UserSeam &user, const QStringList &found = {},
                       QWidget *parent = nullptr);

    // An installed copy found: its executable's full path, one more row of
    // lstFoundGames, which shows once it has one. The finder tells them as
    // it finds them.
    void addFoundGame(const QString &executable);

    void browse();
    void save();

signals:
    // The stored location changed: the main window recomposes its command line.
    void saved();

protected:
    void done(int result) override;

private:
    void showFields();
    // The three fields from an executable's full path, as Browse sets them.
    void pick(const QString &fullPath);
    void pickFound();

    GameLocation &m_location;
    UserSeam &m_user;
    QLineEdit *m_path;
    QLineEdit *m_executable;
    QLineEdit *m_directory;
    QPushButton *m_browse;
    QPushButton *m_save;
    QPushButton *m_close;
    QListWidget *m_found;
};

} // namespace kzm
