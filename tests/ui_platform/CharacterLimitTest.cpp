#include "platform/ui/CharacterLimit.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace kzm;

namespace {

// A key press carrying the text a keyboard or an input method would type.
void type(QLineEdit &box, const QString &text)
{
    QTest::sendKeyEvent(QTest::Click, &box, Qt::Key_unknown, text, Qt::NoModifier);
}

} // namespace

TEST(CharacterLimit, CountsWhatTheUserSeesAndNeverKeepsHalfACharacter)
{
    const QString emoji = QString::fromUtf8("\U0001F600");
    QLineEdit box;
    box.setValidator(new CharacterLimit(3, &box));
    type(box, QStringLiteral("a"));
    type(box, emoji);
    type(box, emoji);
    EXPECT_EQ(box.text(), QStringLiteral("a") + emoji + emoji); // three characters, five UTF-16 units
    type(box, QStringLiteral("b"));
    EXPECT_EQ(box.text(), QStringLiteral("a") + emoji + emoji);

    // Typed in the middle, the last character goes, whole.
    box.setText(QStringLiteral("a") + emoji);
    box.setCursorPosition(1);
    type(box, emoji + emoji);
    EXPECT_EQ(box.text(), QStringLiteral("a") + emoji + emoji);
}
