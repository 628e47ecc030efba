/*
 * Turns tables of control positions into live widgets and keeps one tab's controls in step with
 * the view state. buildPlacements() walks a table from top to bottom, makes each widget under a
 * parent made before it and enters it by name in a hash. setUpPlacements() finds the widgets again
 * through that hash, so it has to run second. The page's constructor runs both on itself, then
 * applies the view state and follows its changes. The hash keys are views of the name strings, not
 * copies, so those strings must outlive the hash.
 */
#include "app/ui/LaunchPage.h"

#include "app/ui/Artwork.h"
#include "app/ui/FieldBinder.h"
#include "launch/LaunchFields.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace kzm {
namespace {

// An exact, case-sensitive scan. Null is an ordinary answer, which both callers test for.
const FieldDef *fieldNamed(const char *name)
{
    for (const FieldDef &f : launchFields())
        if (qstrcmp(f.name, name) == 0)
            return &f;
    return nullptr;
}

} // namespace

QRect Stretch::operator()(int left, int top, int width, int height) const
{
    // Both edges are rounded and the size is their difference. At a stretch of 1.5, a control at
    // left 1 with width 1 runs from 2 to 3, so a neighbour starting at 2 in the table lands on 3
    // and still touches it. Rounding the width by itself would give 2 and make them overlap.
    const int l = int(std::lround(left * x));
    const int t = int(std::lround(top * y));
    return QRect(l, t, int(std::lround((left + width) * x)) - l, int(std::lround((top + height) * y)) - t);
}

QList<QWidget *> buildPlacements(std::span<const Placement> placements, QWidget *root, QPoint rootOrigin,
                                 const Stretch &stretch, FieldBinder &fields,
                                 QHash<QByteArrayView, QWidget *> &placed)
{
    using Kind = Placement::Kind;
    QList<QWidget *> built;
    for (const Placement &p : placements) {
        // A parent must stand earlier in the table than its children, or have been entered in
        // placed by the caller; otherwise the lookup gives null.
        QWidget *parent = p.parent ? placed.value(QByteArrayView(p.parent)) : root;
        Q_ASSERT(parent);
        const QString caption = QString::fromUtf8(p.caption);
        QWidget *w = nullptr;
        switch (p.kind) {
        case Kind::Group:
            w = new QGroupBox(caption, parent);
            break;
        case Kind::Plain: {
            auto *frame = new QFrame(parent);
            frame->setFrameShape(QFrame::NoFrame);
            w = frame;
            break;
        }
        case Kind::Label: {
            auto *label = new QLabel(caption, parent);
            // StyleMeasures in the main window measures labels with the same limit of 20, so the
            // two must change together.
            label->setWordWrap(p.h > 20);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            w = label;
            break;
        }
        case Kind::Button:
            w = new QPushButton(caption, parent);
            break;
        case Kind::Image: {
            auto *image = new QLabel(parent);
            image->setPixmap(ctfFlagPixmap(p.w));
            w = image;
            break;
        }
        case Kind::Field: {
            const FieldDef *def = fieldNamed(p.name);
            // A placement naming no field makes nothing.
            if (!def)
                continue;
            w = fields.create(*def, parent);
            break;
        }
        }
        w->setObjectName(QString::fromLatin1(p.name));
        // Stretched where it lies in the window, so a control stays inside its
        // frame whatever the rounding.
        QPoint origin = rootOrigin;
        for (const char *up = p.parent; up;) {
            const auto holder = std::find_if(placements.begin(), placements.end(),
                                             [up](const Placement &q) { return qstrcmp(q.name, up) == 0; });
            // A parent can also be the page itself, which has no row in the table; its offset is
            // already in rootOrigin.
            if (holder == placements.end())
                break; // the root
            origin += QPoint(holder->x, holder->y);
            up = holder->parent;
        }
        // Setting the geometry needs a place relative to the parent, so the parent's stretched
        // corner is taken off. At 1.1, a control 8 across in a frame at 6 goes to 15 and the frame
        // to 7, which leaves 8 inside it.
        w->setGeometry(stretch(origin.x() + p.x, origin.y() + p.y, p.w, p.h)
                           .translated(-stretch(origin.x(), origin.y(), 0, 0).topLeft()));
        placed.insert(QByteArrayView(p.name), w);
        built << w;
    }
    return built;
}

void setUpPlacements(const PageLayout &layout, const QHash<QByteArrayView, QWidget *> &placed,
                     FieldBinder &fields)
{
    for (const Placement &p : layout.placements)
        if (p.kind == Placement::Kind::Field)
            if (const FieldDef *def = fieldNamed(p.name); def && fields.control(def->id))
                fields.bind(*def);
    // Each buddy's label must name a QLabel in placed, as the cast's result is used directly.
    for (const Buddy &buddy : layout.buddies)
        qobject_cast<QLabel *>(placed.value(QByteArrayView(buddy.label)))
            ->setBuddy(placed.value(QByteArrayView(buddy.control)));
    for (const ToolTip &tip : layout.tips) {
        QWidget *w = placed.value(QByteArrayView(tip.name));
        Q_ASSERT(w);
        if (w)
            w->setToolTip(QString::fromUtf8(tip.text));
    }
}

LaunchPage::LaunchPage(const char *frameName, const PageLayout &layout, FieldBinder &fields,
                       LaunchViewState &view, const Stretch &stretch, QWidget *parent)
    : QFrame(parent), m_viewPlaces(layout.viewPlaces)
{
    setObjectName(QString::fromLatin1(frameName));
    setFrameShape(QFrame::NoFrame);
    setGeometry(stretch(Area.x(), Area.y(), Area.width(), Area.height()));
    m_placed.reserve(qsizetype(layout.placements.size()) + 1);
    // Entered before the build, so that a row may name the page's frame as its parent.
    m_placed.insert(QByteArrayView(frameName), this);
    const QList<QWidget *> built =
        buildPlacements(layout.placements, this, Area.topLeft(), stretch, fields, m_placed);
    setUpPlacements(layout, m_placed, fields);
    for (QWidget *w : built)
        if (w->focusPolicy() != Qt::NoFocus)
            m_focusable << w;
    if (!m_viewPlaces.empty()) {
        using Item = LaunchViewState::Item;
        // The page may be built long after items have changed, so it takes the present states
        // first and then listens.
        for (int i = 0; i < int(Item::Count); ++i)
            applyViewItem(Item(i), view.isOn(Item(i)));
        connect(&view, &LaunchViewState::itemChanged, this, &LaunchPage::applyViewItem);
    }
}

void LaunchPage::applyViewItem(LaunchViewState::Item item, bool on)
{
    // One item can act on several controls, so the search goes on after a match.
    for (const ViewPlace &v : m_viewPlaces) {
        if (v.item != item)
            continue;
        QWidget *w = placed(v.name);
        Q_ASSERT(w);
        if (!w)
            continue;
        if (v.enables)
            w->setEnabled(on);
        else
            w->setVisible(on);
    }
}

} // namespace kzm
