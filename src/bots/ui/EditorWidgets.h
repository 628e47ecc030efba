/*
 * Builds the editors' drop-down lists, buttons and labels with their object names set; the parent
 * passed in owns and deletes each control, so callers keep plain pointers.
 */
#pragma once

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QString>

namespace kzm::editorwidgets {

// Small makers for the editors' controls: each carries its name and tool tip.

inline QComboBox *list(const QString &name, const QString &tip, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    box->setToolTip(tip);
    box->setEditable(false);
    // Ties the width to 16 characters plus an icon instead of the items, so refilling a list with
    // longer names leaves the layout alone.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(16);
    return box;
}

inline QPushButton *button(const QString &name, const QString &caption, const QString &tip, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setToolTip(tip);
    return b;
}

inline QLabel *label(const QString &name, const QString &caption, QWidget *buddy, QWidget *parent)
{
    auto *l = new QLabel(caption, parent);
    l->setObjectName(name);
    l->setBuddy(buddy);
    return l;
}

} // namespace kzm::editorwidgets
