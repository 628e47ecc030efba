#include "app/ui/FieldBinder.h"

#include "launch/LaunchSettings.h"
#include "platform/KeyFilters.h"
#include "platform/ui/EditableList.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QStringListModel>

namespace kzm {
namespace {

// A list control that tells a pick from its list apart from the text settling
// as the user leaves it or presses Enter, which Qt reports as an activation
// too: typing is not a pick.
class FieldComboBox final : public QComboBox
{
    Q_OBJECT

public:
    explicit FieldComboBox(QWidget *parent) : QComboBox(parent)
    {
        connect(this, &QComboBox::activated, this, [this](int i) {
            if (!m_settling)
                emit userPicked(i);
        });
    }

signals:
    void userPicked(int index);

protected:
    void focusOutEvent(QFocusEvent *event) override
    {
        QScopedValueRollback<bool> settling(m_settling, true);
        QComboBox::focusOutEvent(event);
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        QScopedValueRollback<bool> settling(m_settling, m_settling || (enter && isEditable()));
        QComboBox::keyPressEvent(event);
    }

private:
    bool m_settling = false;
};

// A click always leads to set or clear; a greyed box (only ever set by code)
// is cleared by a click.
class FieldCheckBox final : public QCheckBox
{
public:
    FieldCheckBox(const QString &text, QWidget *parent) : QCheckBox(text, parent) {}

protected:
    void nextCheckState() override
    {
        setCheckState(checkState() == Qt::Unchecked ? Qt::Checked : Qt::Unchecked);
        setTristate(false);
    }
};

// From this many offered texts on a list is shown through a model that
// shares them.
constexpr qsizetype kSharedListLength = 200;

} // namespace

FieldBinder::FieldBinder(LaunchSettings &settings, QObject *parent) : QObject(parent), m_settings(settings)
{
    connect(&m_settings, &LaunchSettings::valueChanged, this, &FieldBinder::showValue);
    connect(&m_settings, &LaunchSettings::offeredChanged, this, &FieldBinder::fillList);
}

FieldBinder::~FieldBinder() = default;

QCompleter &FieldBinder::standInCompleter()
{
    if (!m_standIn)
        m_standIn = std::make_unique<QCompleter>();
    return *m_standIn;
}

QWidget *FieldBinder::create(const FieldDef &field, QWidget *parent)
{
    QWidget *made = nullptr;
    switch (field.kind) {
    case FieldKind::FixedList:
    case FieldKind::EditableList: {
        auto *combo = new FieldComboBox(parent);
        if (field.kind == FieldKind::EditableList) {
            makeEditable(combo, standInCompleter());
            combo->setInsertPolicy(QComboBox::NoInsert);
            if (field.numericKeys) {
                m_numericTargets << combo << combo->lineEdit();
                combo->lineEdit()->installEventFilter(this);
                combo->installEventFilter(this);
            }
        }
        made = combo;
        break;
    }
    case FieldKind::Text: {
        auto *edit = new QLineEdit(parent);
        if (field.maxLength > 0)
            edit->setMaxLength(field.maxLength);
        if (field.numericKeys) {
            m_numericTargets << edit;
            edit->installEventFilter(this);
        }
        made = edit;
        break;
    }
    case FieldKind::Check:
        made = new FieldCheckBox(QString::fromUtf8(field.label), parent);
        break;
    case FieldKind::Choice:
        made = new QRadioButton(QString::fromUtf8(field.label), parent);
        break;
    }
    m_controls[index(field.id)] = made;
    return made;
}

void FieldBinder::bind(const FieldDef &field)
{
    const FieldId id = field.id;
    QWidget *w = control(id);
    switch (field.kind) {
    case FieldKind::FixedList:
    case FieldKind::EditableList: {
        auto *combo = static_cast<FieldComboBox *>(w);
        connect(combo, &FieldComboBox::userPicked, this,
                [this, id, combo](int i) { m_settings.pickText(id, combo->itemText(i)); });
        if (combo->isEditable())
            connect(combo->lineEdit(), &QLineEdit::textEdited, this,
                    [this, id](const QString &text) { m_settings.setText(id, text); });
        fillList(id);
        break;
    }
    case FieldKind::Text:
        connect(static_cast<QLineEdit *>(w), &QLineEdit::textEdited, this,
                [this, id](const QString &text) { m_settings.setText(id, text); });
        break;
    case FieldKind::Check: {
        auto *box = static_cast<QCheckBox *>(w);
        connect(box, &QCheckBox::clicked, this,
                [this, id, box] { m_settings.setCheck(id, box->checkState() == Qt::Checked ? 1 : 0); });
        break;
    }
    case FieldKind::Choice:
        connect(static_cast<QRadioButton *>(w), &QRadioButton::clicked, this,
                [this, id] { m_settings.setChoice(id, true); });
        break;
    }
    showValue(id);
}

// Model to widget. Only the user's own signals (edits, picks, clicks) feed the
// model, so showing a value never comes back as a change.
void FieldBinder::showValue(FieldId id)
{
    QWidget *w = control(id);
    if (!w)
        return; // its tab is not built yet; it shows the value when it is
    switch (fieldDef(id).kind) {
    case FieldKind::FixedList: {
        auto *combo = static_cast<QComboBox *>(w);
        const QString &value = m_settings.text(id);
        const int i = value.isEmpty() ? -1 : m_settings.offered(id).indexOf(value);
        if (combo->currentIndex() != i) {
            QSignalBlocker block(combo);
            combo->setCurrentIndex(i);
        }
        break;
    }
    case FieldKind::EditableList: {
        auto *combo = static_cast<QComboBox *>(w);
        const QString &value = m_settings.text(id);
        if (combo->currentText() != value) {
            QSignalBlocker block(combo);
            combo->setEditText(value);
        }
        break;
    }
    case FieldKind::Text: {
        auto *edit = static_cast<QLineEdit *>(w);
        const QString &value = m_settings.text(id);
        if (edit->text() != value)
            edit->setText(value);
        break;
    }
    case FieldKind::Check: {
        auto *box = static_cast<QCheckBox *>(w);
        const int state = m_settings.check(id);
        box->setCheckState(state == 1 ? Qt::Checked : state == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
        if (state != 2)
            box->setTristate(false);
        break;
    }
    case FieldKind::Choice: {
        auto *option = static_cast<QRadioButton *>(w);
        const bool selected = m_settings.choice(id);
        if (option->isChecked() == selected)
            break;
        if (selected) {
            option->setChecked(true);
        } else {
            // A group may have no option selected, which exclusive buttons refuse.
            option->setAutoExclusive(false);
            option->setChecked(false);
            option->setAutoExclusive(true);
        }
        break;
    }
    }
}

void FieldBinder::fillList(FieldId id)
{
    auto *combo = qobject_cast<QComboBox *>(control(id));
    if (!combo)
        return;
    {
        QSignalBlocker block(combo);
        const QStringList &offered = m_settings.offered(id);
        // A long list (the maps run to thousands of names) is shown as it
        // stands in the settings, shared with them, rather than copied item by
        // item into the combo's own model. Short lists keep that model, as
        // swapping a combo's model costs more than filling it.
        auto *shared = qobject_cast<QStringListModel *>(combo->model());
        if (!shared && offered.size() >= kSharedListLength) {
            shared = new QStringListModel(combo);
            combo->setModel(shared);
        }
        if (shared) {
            shared->setStringList(offered);
        } else {
            combo->clear();
            combo->addItems(offered);
        }
        combo->setCurrentIndex(-1);
    }
    if (combo->isEditable()) {
        QSignalBlocker block(combo);
        combo->setEditText(m_settings.text(id));
    } else {
        showValue(id);
    }
}

bool FieldBinder::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && m_numericTargets.contains(watched)) {
        // Only keys that type a character are filtered; Delete types none
        // even where the system reports it as the character 127.
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Delete)
            for (QChar c : key->text())
                if (!NumericKeyFilter(c))
                    return true; // dropped: the key is not typed
    }
    return QObject::eventFilter(watched, event);
}

} // namespace kzm

#include "FieldBinder.moc"
