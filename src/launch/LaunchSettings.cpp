/*
 * Keeps the launch options in arrays of texts, check states and offered values, with FieldId as
 * their common index. The value setters store first and emit afterwards, so a handler that reads
 * back sees the new value, and valueChanged goes out before changed or picked. Setting a value the
 * field already has emits nothing, which ends a chain of handlers setting the same value; picking
 * from an editable list is reported even then.
 */
#include "launch/LaunchSettings.h"

#include "launch/OfferedOrder.h"

#include <algorithm>

namespace kzm {

LaunchSettings::LaunchSettings(QObject *parent) : QObject(parent)
{
    resetToInitial();
}

void LaunchSettings::resetToInitial()
{
    for (const FieldDef &f : launchFields()) {
        const int i = index(f.id);
        m_offered[i] = f.offered;
        // Checks and choices use the number, the other kinds the text; the unused one is cleared
        // too.
        if (f.kind == FieldKind::Check || f.kind == FieldKind::Choice) {
            m_check[i] = f.initial.toInt();
            m_text[i].clear();
        } else {
            m_text[i] = f.initial;
            m_check[i] = 0;
        }
    }
}

bool LaunchSettings::setText(FieldId id, const QString &value)
{
    const FieldDef &f = fieldDef(id);
    // Empty passes for a fixed list too, so its selection can be cleared. Other values must match
    // an offered one exactly, case included.
    if (f.kind == FieldKind::FixedList && !value.isEmpty() && !m_offered[index(id)].contains(value))
        return false;
    QString &current = m_text[index(id)];
    if (current == value)
        return true;
    current = value;
    emit valueChanged(id);
    emit changed(id);
    return true;
}

bool LaunchSettings::pickText(FieldId id, const QString &value)
{
    const FieldDef &f = fieldDef(id);
    if (f.kind == FieldKind::FixedList)
        return setText(id, value); // a fixed list's pick is its change
    // A pick from an editable list emits no changed, so the reactions to typing do not run as
    // well.
    QString &current = m_text[index(id)];
    if (current != value) {
        current = value;
        emit valueChanged(id);
    }
    emit picked(id);
    return true;
}

void LaunchSettings::setCheck(FieldId id, int state)
{
    int &current = m_check[index(id)];
    if (current == state)
        return;
    current = state;
    emit valueChanged(id);
    emit changed(id);
}

void LaunchSettings::setChoice(FieldId id, bool selected)
{
    const FieldDef &f = fieldDef(id);
    int &current = m_check[index(id)];
    if ((current != 0) == selected)
        return;
    // Marked before its rivals are cleared, so handlers called from the loop already find the new
    // option selected. With A selected, selecting B gives valueChanged(A), valueChanged(B),
    // changed(B).
    current = selected ? 1 : 0;
    if (selected) {
        for (const FieldDef &other : launchFields()) {
            if (other.id != id && other.kind == FieldKind::Choice && other.choiceGroup == f.choiceGroup &&
                m_check[index(other.id)] != 0) {
                m_check[index(other.id)] = 0;
                emit valueChanged(other.id);
            }
        }
    }
    emit valueChanged(id);
    if (selected)
        emit changed(id);
}

namespace {
bool lessIgnoringCase(const QString &a, const QString &b)
{
    return offeredNameBefore(a, b);
}
} // namespace

// A sorted list keeps itself in case-insensitive order; equal names stay in the
// order they were added, and duplicates are kept.
void LaunchSettings::setOffered(FieldId id, const QStringList &values)
{
    QStringList &list = m_offered[index(id)];
    list = values;
    // Callers that merge large lists in order (the map catalogue) spare the
    // sort. The check reads through const iterators: the list still shares the
    // caller's data, and only a sort needs a copy of its own.
    if (fieldDef(id).sorted && !std::is_sorted(list.cbegin(), list.cend(), lessIgnoringCase))
        std::stable_sort(list.begin(), list.end(), lessIgnoringCase);
    emit offeredChanged(id);
}

void LaunchSettings::addOffered(FieldId id, const QString &value)
{
    QStringList &list = m_offered[index(id)];
    // upper_bound puts the value behind entries that compare equal; it relies on the list being in
    // order already.
    if (fieldDef(id).sorted)
        list.insert(std::upper_bound(list.begin(), list.end(), value, lessIgnoringCase), value);
    else
        list.append(value);
    emit offeredChanged(id);
}

void LaunchSettings::clearOffered(FieldId id)
{
    m_offered[index(id)].clear();
    emit offeredChanged(id);
}

QString LaunchSettings::storedForm(FieldId id) const
{
    switch (fieldDef(id).kind) {
    case FieldKind::Check:
        // State 2 comes out as "2", although isSet() is false for it.
        return QString::number(m_check[index(id)]);
    case FieldKind::Choice:
        return m_check[index(id)] ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return m_text[index(id)];
    }
}

} // namespace kzm
