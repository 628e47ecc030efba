#pragma once

// What the two spawn dialogs build their lists and captions from.

#include <QList>
#include <QString>
#include <QStringList>

class QColor;
class QLabel;
class QListWidget;
class QWidget;

namespace kzm {

class BotsStore;
class UserSeam;

namespace spawnparts {

inline const QString TeamTaken = QStringLiteral("Team already taken");
inline const QString BotTaken = QStringLiteral("Bot already taken");

QListWidget *checkList(const QString &name, QWidget *parent);
void fill(QListWidget *list, const QStringList &names);
QList<int> markedRows(const QListWidget *list);
QStringList markedNames(const QListWidget *list);
QString ratio(const QListWidget *list);
QString botsText(qsizetype count);
QStringList botNames(const BotsStore &store);
QStringList teamNames(const BotsStore &store);
// The members of the team in a list row, up to its first empty slot; the
// rows are the store's order.
QStringList membersOfRow(const BotsStore &store, int row);
qsizetype botsOfRows(const BotsStore &store, const QList<int> &rows);
void setShown(QWidget *widget, bool shown);
void tellLeftOut(UserSeam &seam, const QString &title, const QStringList &leftOut);
QLabel *label(const QString &name, const QString &text, QWidget *parent);
void colour(QWidget *widget, const QColor &color);

} // namespace spawnparts
} // namespace kzm
