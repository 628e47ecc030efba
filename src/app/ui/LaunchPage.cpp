#include "app/ui/LaunchPage.h"

#include "app/ui/Artwork.h"
#include "app/ui/FieldBinder.h"

#include <QCompleter>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace kzm {

namespace {

const FieldDef *fieldNamed(const char *name)
{
    for (const FieldDef &f : launchFields())
        if (qstrcmp(f.name, name) == 0)
            return &f;
    return nullptr;
}

} // namespace

QList<QWidget *> buildPlacements(std::span<const Placement> placements, QWidget *root, FieldBinder &fields,
                                 QHash<QByteArrayView, QWidget *> &placed)
{
    using Kind = Placement::Kind;
    QList<QWidget *> built;
    QCompleter standInCompleter;
    for (const Placement &p : placements) {
        QWidget *parent = p.parent ? placed.value(QByteArrayView(p.parent)) : root;
        Q_ASSERT(parent);
        const QString caption = QString::fromUtf8(p.caption);
        QWidget *w = nullptr;
        const FieldDef *field = nullptr;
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
        case Kind::Field:
            // A placement naming no field makes nothing; the placement test
            // names it.
            field = fieldNamed(p.name);
            if (!field)
                continue;
            w = fields.create(*field, parent, standInCompleter);
            break;
        }
        w->setObjectName(QString::fromLatin1(p.name));
        w->setGeometry(p.x, p.y, p.w, p.h);
        if (p.tip)
            w->setToolTip(QString::fromUtf8(p.tip));
        placed.insert(QByteArrayView(p.name), w);
        if (field)
            fields.bind(*field);
        built << w;
    }
    return built;
}

LaunchPage::LaunchPage(Tab tab, const char *frameName, std::span<const Placement> placements,
                       FieldBinder &fields, QWidget *parent)
    : QFrame(parent), m_tab(tab)
{
    setObjectName(QString::fromLatin1(frameName));
    setFrameShape(QFrame::NoFrame);
    setGeometry(Area);
    m_placed.insert(QByteArrayView(frameName), this);
    m_controls = buildPlacements(placements, this, fields, m_placed);
}

} // namespace kzm
