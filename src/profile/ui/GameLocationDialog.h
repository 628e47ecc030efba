#pragma once

#include "game/GameInstallations.h"

#include <QDialog>
#include <QList>

class QFontMetrics;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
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
    // found: the installed copies found; the list then says whether any were.
    GameLocationDialog(GameLocation &location, UserSeam &user, const QList<InstalledGame> &found = {},
                       QWidget *parent = nullptr);

    void browse();
    void save();

    // The finder tells the copies as it finds them: a search is under way
    // (until finishFoundGames nothing says none were found), one more copy
    // found, offered at the end of the list, and no more will come: with
    // none found the list says so.
    void beginSearch();
    void addFoundGame(const InstalledGame &game);
    void finishFoundGames();

    // What a found copy's row shows, in the font and width given: the path
    // whole where it fits, else cut in its middle, and the mark of a copy
    // without the bot mod.
    static QString foundGameText(const InstalledGame &game, const QFontMetrics &metrics, int width);
    static QString modMissingMark(); // "Tarvex mod not installed"

    void setVisible(bool visible) override;

signals:
    // The stored location changed: the main window recomposes its command line.
    void saved();

protected:
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showFields();
    // The three fields from an executable's full path, as Browse sets them.
    void pick(const QString &fullPath);
    void pickFound();
    // Enter or a double-click: the row's copy, and on to Save.
    void takeFound(QListWidgetItem *item);
    void showFoundRows();
    void fitFoundList();
    void centreOnScreen();

    GameLocation &m_location;
    UserSeam &m_user;
    QLineEdit *m_path;
    QLineEdit *m_executable;
    QLineEdit *m_directory;
    QPushButton *m_browse;
    QPushButton *m_save;
    QPushButton *m_close;
    QLabel *m_foundCaption;
    QListWidget *m_found;
    QLabel *m_noneFound;
    bool m_foundFinished = false;
};

} // namespace kzm
