#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace kzm {

class BotsStore;
class GameLocation;
class UserSeam;

// frmVWepEditor: edits the list of player models that carry view weapons.
// Find only fills the box; Save puts the box into the store.
class VWepEditorDialog final : public QDialog
{
    Q_OBJECT

public:
    VWepEditorDialog(BotsStore &store, UserSeam &user, GameLocation &location, QWidget *parent = nullptr);

    void find();
    void save();

    // The box's text with CR LF line ends, as it goes into the store.
    QString listText() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    BotsStore &m_store;
    UserSeam &m_user;
    GameLocation &m_location;
    QPlainTextEdit *m_models;
    QLabel *m_instruct;
    QPushButton *m_find;
    QPushButton *m_save;
    QPushButton *m_close;
};

} // namespace kzm
