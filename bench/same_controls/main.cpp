// The launcher's first frame drawn by a plain Qt program: the same window
// size and font, the same menu bar titles and tabs, and the controls the
// first frame shows, of the same kinds, at the same places, with the same
// texts and states, built from a table with nothing read, bound or checked.
// bench_startup measures it beside the bare window and the launcher, so the
// table shows what Qt itself takes to build and paint such a window. It draws
// with the launcher's style, which spares Qt's image plugin probes, so its
// pictures cost what the launcher's do.
#include "app/ui/DeferredIconStyle.h"
#include "app/ui/QuitAfterFirstFrame.h"
#include "platform/ui/EditableList.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <vector>

namespace {

enum class Kind { Frame, Group, Label, Button, Check, Option, List, EditableList, Edit };

struct Control
{
    int parent; // index into the table, -1 for the client area
    Kind kind;
    int x, y, w, h;
    const char *text;
    bool shown = true;
    bool checked = false;
};

// The General tab's frame and its controls, then the left column and the
// bottom row, as the launcher shows them on a typical install.
const Control kControls[] = {
    /* 0 */ {-1, Kind::Frame, 86, 28, 292, 240, ""},
    /* 1 */ {0, Kind::Group, 4, 0, 188, 88, "Map"},
    {1, Kind::List, 8, 17, 164, 22, "base1"},
    {1, Kind::Label, 8, 40, 174, 14, "Outer Base"},
    {1, Kind::Label, 8, 54, 174, 14, " "},
    {1, Kind::Label, 8, 69, 64, 14, "  CTF Map!", false},
    {1, Kind::Label, 72, 69, 110, 14, "No Route File Found"},
    {0, Kind::Button, 196, 6, 92, 24, "Maps..."},
    {0, Kind::Button, 196, 34, 92, 24, "Edit Maps List"},
    {0, Kind::Check, 6, 90, 200, 19, "Random Map Progression"},
    /* 10 */ {0, Kind::Group, 4, 112, 92, 46, "Frag Limit"},
    {10, Kind::EditableList, 8, 18, 76, 22, "0"},
    /* 12 */ {0, Kind::Group, 100, 112, 92, 46, "Time Limit"},
    {12, Kind::EditableList, 8, 18, 76, 22, "0"},
    /* 14 */ {0, Kind::Group, 196, 112, 92, 46, "Capture Limit", false},
    {14, Kind::EditableList, 8, 18, 76, 22, ""},
    {0, Kind::Label, 6, 162, 138, 14, "Add a config file"},
    {0, Kind::EditableList, 6, 176, 138, 22, ""},
    {0, Kind::Label, 150, 162, 138, 14, "Max Clients"},
    {0, Kind::EditableList, 150, 176, 64, 22, "24"},
    {0, Kind::Label, 6, 200, 138, 14, "Free Clients"},
    {0, Kind::EditableList, 6, 214, 64, 22, "1"},
    {0, Kind::Label, 150, 200, 138, 14, "Client Side Lag 1-1000"},
    {0, Kind::Edit, 150, 214, 64, 22, ""},
    {-1, Kind::Button, 6, 30, 74, 116, "LAUNCH!"},
    /* 25 */ {-1, Kind::Group, 6, 150, 74, 66, "Game"},
    {25, Kind::Option, 8, 18, 60, 19, "DM", true, true},
    {25, Kind::Option, 8, 40, 60, 19, "CTF"},
    {-1, Kind::Check, 6, 273, 88, 19, "Run Batch "},
    {-1, Kind::Check, 98, 273, 120, 19, "Close on Launch", true, true},
    {-1, Kind::Check, 222, 273, 156, 19, "Show Command Line"},
};

QWidget *make(const Control &c, QWidget *parent, QCompleter &standIn)
{
    const QString text = QString::fromLatin1(c.text);
    switch (c.kind) {
    case Kind::Frame:
        return new QFrame(parent);
    case Kind::Group:
        return new QGroupBox(text, parent);
    case Kind::Label: {
        auto *label = new QLabel(text, parent);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return label;
    }
    case Kind::Button:
        return new QPushButton(text, parent);
    case Kind::Check: {
        auto *box = new QCheckBox(text, parent);
        box->setChecked(c.checked);
        return box;
    }
    case Kind::Option: {
        auto *option = new QRadioButton(text, parent);
        option->setChecked(c.checked);
        return option;
    }
    case Kind::List:
    case Kind::EditableList: {
        auto *list = new QComboBox(parent);
        if (c.kind == Kind::EditableList)
            kzm::makeEditable(list, standIn); // as the launcher's lists
        list->addItem(text);
        return list;
    }
    case Kind::Edit:
        return new QLineEdit(text, parent);
    }
    return nullptr;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setStyle(new kzm::DeferredIconStyle);
    QMainWindow window;
    for (const char *title : {"&File", "&Edit", "&Goto", "&Saves", "&Options"})
        window.menuBar()->addMenu(QString::fromLatin1(title));
    window.menuBar()->addAction(QStringLiteral("&About"));

    auto *client = new QWidget(&window);
    // The client area in 8.25 points; the menu bar keeps the desktop's font.
    QFont font = client->font();
    font.setPointSizeF(8.25);
    client->setFont(font);
    window.setCentralWidget(client);
    auto *tabs = new QTabWidget(client);
    tabs->setGeometry(0, 0, 385, 297);
    for (const char *tab : {"General", "Bots/Teams", "DM Flags", "Options", "Advanced"})
        tabs->addTab(new QWidget, QString::fromLatin1(tab));

    std::vector<QWidget *> made;
    QCompleter standIn;
    for (const Control &c : kControls) {
        QWidget *w = make(c, c.parent < 0 ? client : made[size_t(c.parent)], standIn);
        w->setGeometry(c.x, c.y, c.w, c.h);
        w->setVisible(c.shown);
        made.push_back(w);
    }
    window.setFixedSize(385, 315);

    if (qEnvironmentVariableIsSet("KZM_QUIT_WHEN_SHOWN"))
        new kzm::QuitAfterFirstFrame(&window);
    window.show();
    return app.exec();
}
