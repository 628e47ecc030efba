#pragma once

#include <QObject>
#include <QPointer>

#include <memory>
#include <utility>
#include <vector>

class QEvent;
class QWidget;

namespace kzm {

// Holds the user's input to a window and everything in it (clicks, keys, the
// wheel, shortcuts) while the window shows what is not all read yet, and
// hands it on in its order once release() is called: nothing can act on a
// half-filled state, and nothing typed meanwhile is lost. A shortcut is
// dropped rather than held (its key is matched when it is pressed), and so is
// a drop of files. Input to other windows (a message box the load shows)
// passes.
class InputHold final : public QObject
{
public:
    // Holds from now on, for the window's whole tree.
    explicit InputHold(QWidget *window);
    ~InputHold() override;

    // Stops holding and posts what was held to where it was going.
    void release();
    bool holding() const { return m_holding; }

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool isInWindow(QObject *object) const;

    QPointer<QWidget> m_window;
    bool m_holding = true;
    std::vector<std::pair<QPointer<QObject>, std::unique_ptr<QEvent>>> m_held;
};

} // namespace kzm
