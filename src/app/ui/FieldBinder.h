#pragma once

#include "launch/LaunchFields.h"

#include <QObject>
#include <QSet>

#include <array>
#include <memory>

class QCompleter;
class QWidget;

namespace kzm {

class LaunchSettings;

// Makes the control of each launch field and binds it to its field both
// ways: the user's edits, picks and clicks set the field, and every change
// of the field, whoever made it, shows in the control. One binder serves
// every tab of the main window; a field whose control was never made (its
// tab not built yet) simply has none.
class FieldBinder final : public QObject
{
    Q_OBJECT

public:
    explicit FieldBinder(LaunchSettings &settings, QObject *parent = nullptr);
    ~FieldBinder() override;

    // Makes the field's control under parent (a list, a line, a check box or
    // an option); it is bound by bind() once it has its place.
    QWidget *create(const FieldDef &field, QWidget *parent);
    // Connects the control made for the field both ways and shows the value.
    void bind(const FieldDef &field);
    // The control made for the field, or nullptr.
    QWidget *control(FieldId id) const { return m_controls[index(id)]; }
    // What editable lists lend their line edits while they are made
    // (makeEditable): one for every list of the window, made when first needed.
    QCompleter &standInCompleter();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showValue(FieldId id);
    void fillList(FieldId id);

    LaunchSettings &m_settings;
    std::array<QWidget *, FieldCount> m_controls{};
    // The controls, and their line edits, that take only the numeric keys.
    QSet<QObject *> m_numericTargets;
    std::unique_ptr<QCompleter> m_standIn;
};

} // namespace kzm
