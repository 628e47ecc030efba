#pragma once

#include "launch/LaunchFields.h"

#include <QByteArrayView>
#include <QFrame>
#include <QHash>
#include <QList>

#include <span>

class QCompleter;

namespace kzm {

class FieldBinder;

// Where one control of the main window lies and what it shows. A page lists
// its own controls; the window those outside the tabs.
struct Placement
{
    enum class Kind { Group, Plain, Label, Button, Image, Field };

    Kind kind;
    const char *name;
    const char *parent;  // nullptr: the page itself (outside the tabs: the window's central area)
    const char *caption; // fields take theirs from the field table
    int x, y, w, h;      // pixels at 96 dots per inch
    const char *tip = nullptr;
};

// Makes the placements under root, parents before their children: each
// widget with its name, place and tip, each field's control through the
// binder, bound to its field. The widgets in table order, each also entered
// in placed by its name.
QList<QWidget *> buildPlacements(std::span<const Placement> placements, QWidget *root, FieldBinder &fields,
                                 QHash<QByteArrayView, QWidget *> &placed);

// One tab of the main window: a frame over the tab strip's page area that
// holds the tab's slice of the placements. The window makes a page when its
// tab is first chosen.
class LaunchPage : public QFrame
{
    Q_OBJECT

public:
    // Where every page lies in the window's central area.
    static constexpr QRect Area{86, 28, 292, 240};

    Tab tab() const { return m_tab; }
    // The controls made, in table order.
    const QList<QWidget *> &controls() const { return m_controls; }
    // A control of the page by its name, or nullptr.
    QWidget *placed(QByteArrayView name) const { return m_placed.value(name); }
    template <typename T> T *placed(const char *name) const
    {
        return qobject_cast<T *>(placed(QByteArrayView(name)));
    }

protected:
    LaunchPage(Tab tab, const char *frameName, std::span<const Placement> placements, FieldBinder &fields,
               QWidget *parent);

private:
    Tab m_tab;
    QHash<QByteArrayView, QWidget *> m_placed;
    QList<QWidget *> m_controls;
};

// The placements of a tab (Tab::Outside: those outside the tabs), for the
// window and for the check that every field has its place.
std::span<const Placement> placementsOf(Tab tab);

} // namespace kzm
