#pragma once

#include "bots/BotsCfgNames.h"

#include <QDialog>
#include <QString>

#include <functional>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QWidget;

namespace kzm {

class BotsStore;
class GameLocation;
class UserSeam;

// The browse / edit life cycle the bot editor and the team editor share: one
// entry of a store table shown at a time, picked from a name list; Edit (or
// New) unlocks its fields, Save writes them into the table, Cancel puts back
// the snapshot taken when editing began (or drops the new entry). The table
// reaches the disk with the store's next save.
//
// Each editor builds its own controls (in its own tab order) and hands the
// common ones to this class; the hooks below are what differs.
//
// Code that fills or selects a control calls the control's handler itself
// where a selection is meant to act as a click; the user's clicks reach the
// same handlers through the controls' user-only signals.
class EntryEditorDialog : public QDialog
{
    Q_OBJECT

public:
    // What the editor's table holds, in the words of its buttons and boxes.
    struct Kind
    {
        QString noun;         // "Bot": the buttons BotNew, BotEdit, BotDel, "New Bot Name", ...
        QString countCaption; // "Total Bots: "
        int limit;            // the table's size
        BotsCfgField nameField;
    };

    int currentIndex() const { return m_current; }
    bool isEditing() const { return m_editing; }
    bool isNewEntry() const { return m_newEntry; }

    // The buttons.
    void newEntry();
    void editEntry();
    void saveEntry();
    void cancelEdit();
    void deleteEntry();

    // Save lights up on a change, unless code is filling the controls.
    void EnableSave();

protected:
    // discardSpawnDialogs runs when an entry is created, so the spawn dialogs
    // are built afresh from the store when next opened.
    EntryEditorDialog(Kind kind, const QString &objectName, const QString &title, BotsStore &store,
                      UserSeam &user, GameLocation &location, std::function<void()> discardSpawnDialogs,
                      QWidget *parent);

    void reject() override;

    // Makes New, Edit, Delete, Cancel, Save and Close and returns their row.
    QHBoxLayout *makeButtons();
    // Connects the name, model and skin lists and the buttons; call once all
    // of them are made.
    void connectControls();

    bool hasCurrent() const;
    void fillNames();
    void updateCount();
    // The first entry, or none when the table is empty.
    void showFirstEntry();
    // The name list's choice, as a click on it.
    void entryChosen();
    void showEntry();
    void showNoEntry();
    // Locks the name list and unlocks the fields and Cancel, or back.
    void setEditing(bool editing);
    // The installed models, the current entry's chosen, then its skins.
    void fillModelList();
    void onModelChosen();
    void onSkinChosen();

    BotsStore &m_store;
    UserSeam &m_user;
    GameLocation &m_location;
    std::function<void()> m_discardSpawnDialogs;

    int m_current = -1;      // iCurrentBotEdit, iCurrentTeamEdit
    bool m_newEntry = false; // NewBot, NewTeam
    bool m_preventSaveEnable = false;
    bool m_skinUpdate = false;
    bool m_editing = false;

    // Made by the editor.
    QComboBox *m_names = nullptr;
    QComboBox *m_model = nullptr;
    QComboBox *m_skin = nullptr;
    QLabel *m_count = nullptr;
    // What Edit unlocks and Save or Cancel locks again, besides Cancel.
    QList<QWidget *> m_fields;

    // Made by makeButtons().
    QPushButton *m_new = nullptr;
    QPushButton *m_edit = nullptr;
    QPushButton *m_delete = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_close = nullptr;

private:
    // The table.
    virtual int entryCount() const = 0;
    virtual QString entryName(int index) const = 0;
    virtual QString entryModel(int index) const = 0;
    virtual QString entrySkin(int index) const = 0;
    virtual void addEntry(const QString &name) = 0;
    virtual void removeEntry(int index) = 0;
    // The name typed for a new entry as it is to be used; empty to give up.
    virtual QString newEntryName(const QString &typed) const { return typed; }

    // The current entry's fields other than its model and skin.
    virtual void showFields() = 0;
    virtual void clearFields() = 0;
    // Writes the controls into the current entry; false (having told the
    // user) leaves the editing open.
    virtual bool writeFields() = 0;
    virtual void saveSnapshot() = 0;
    virtual void restoreSnapshot() = 0;

    // Fills what editing offers; by default the model and skin lists.
    virtual void fillEditLists() { fillModelList(); }
    // After setEditing().
    virtual void editingChanged(bool editing) {}
    // A skin was chosen (true), or the model offers none of the entry's (false).
    virtual void skinChanged(bool chosen) {}
    // What shows once a new entry is cancelled.
    virtual void showAfterCancelledNew() { showFirstEntry(); }

    Kind m_kind;
};

} // namespace kzm
