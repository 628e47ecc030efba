#pragma once

#include "launch/LaunchViewState.h"

#include <QByteArrayView>
#include <QFrame>
#include <QHash>
#include <QList>
#include <QPoint>
#include <QRect>

#include <span>

namespace kzm {

class FieldBinder;

// Where one control of the main window lies and what it shows. Each page
// lists its own controls; the window lists those outside the tabs.
struct Placement
{
    enum class Kind { Group, Plain, Label, Button, Image, Field };

    Kind kind;
    const char *name;
    const char *parent;  // nullptr: the page itself (outside the tabs: the window's central area)
    const char *caption; // fields take theirs from the field table
    int x, y, w, h;      // pixels at 96 dots per inch
};

struct ToolTip
{
    const char *name;
    const char *text;
};

// The caption labels of the controls that sit in no frame of their own: the
// label is the control's buddy, so a screen reader says it as the name.
struct Buddy
{
    const char *label;
    const char *control;
};

// A control the view state shows and hides, or enables and disables.
struct ViewPlace
{
    LaunchViewState::Item item;
    const char *name;
    bool enables = false; // false: shown while the item is on
};

// One slice of the window: its placements (parents before their children),
// their tips, the buddies of their labels and what the view state acts on.
struct PageLayout
{
    std::span<const Placement> placements;
    std::span<const ToolTip> tips;
    std::span<const Buddy> buddies = {};
    std::span<const ViewPlace> viewPlaces = {};
};

// How far the table's lengths are stretched for the style in force, across
// and down. Both edges of a rectangle are stretched, so what lay inside or
// beside another still does.
struct Stretch
{
    double x = 1;
    double y = 1;
    QRect operator()(int left, int top, int width, int height) const;
};

// Makes the placements of one slice under root, which lies at rootOrigin in
// the window's table: each widget with its name and its stretched place, each
// field's control through the binder. The widgets in table order, each also
// entered in placed by its name.
QList<QWidget *> buildPlacements(std::span<const Placement> placements, QWidget *root, QPoint rootOrigin,
                                 const Stretch &stretch, FieldBinder &fields,
                                 QHash<QByteArrayView, QWidget *> &placed);
// Binds the fields of a slice just built, and gives its controls their tips
// and its labels their buddies.
void setUpPlacements(const PageLayout &layout, const QHash<QByteArrayView, QWidget *> &placed,
                     FieldBinder &fields);

// One tab of the main window: a frame over the tab strip's page area that
// holds the tab's slice of the placements, made when its tab is first chosen.
class LaunchPage : public QFrame
{
    Q_OBJECT

public:
    // Where every page lies in the window's central area, in the table's lengths.
    static constexpr QRect Area{86, 28, 292, 240};

    // The controls made that take the focus, in table order.
    const QList<QWidget *> &focusable() const { return m_focusable; }
    // A control of the page by its name, or nullptr.
    QWidget *placed(const char *name) const { return m_placed.value(QByteArrayView(name)); }
    template <typename T> T *placed(const char *name) const { return qobject_cast<T *>(placed(name)); }

protected:
    LaunchPage(const char *frameName, const PageLayout &layout, FieldBinder &fields, LaunchViewState &view,
               const Stretch &stretch, QWidget *parent);

private:
    void applyViewItem(LaunchViewState::Item item, bool on);

    std::span<const ViewPlace> m_viewPlaces;
    QHash<QByteArrayView, QWidget *> m_placed;
    QList<QWidget *> m_focusable;
};

} // namespace kzm
