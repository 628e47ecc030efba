#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kzm {

class GameLocation;
class UserSeam;

// frmDirBox: picks the game executable and stores the game location.
class GameLocationDialog final : public QDialog
{
    Q_OBJECT

public:
    GameLocationDialog(GameLocation &location, UserSeam &user, QWidget *parent = nullptr);

    void browse();
    void save();

signals:
    // The stored location changed: the main window recomposes its command line.
    void saved();

protected:
    void done(int result) override;

private:
    void showFields();

    GameLocation &m_location;
    UserSeam &m_user;
    QLineEdit *m_path;
    QLineEdit *m_executable;
    QLineEdit *m_directory;
    QPushButton *m_browse;
    QPushButton *m_save;
    QPushButton *m_close;
};

} // namespace kzm
