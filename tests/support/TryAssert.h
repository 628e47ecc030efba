#pragma once

// Waiting checks for GoogleTest. QtTest's QTRY_* macros fail only inside
// QTest::qExec: here a condition that never comes true would be logged and
// the test would end early and pass. These wait the same way (events are
// processed until the condition holds or the time is up), then check through
// GoogleTest, so a timeout fails the test.

#include "support/QtPrinters.h"
#include "support/TryAssert.h"

#include <QTest>

#include <gtest/gtest.h>

#define TRY_ASSERT_TRUE_WITHIN(condition, milliseconds)                                                      \
    do {                                                                                                     \
        static_cast<void>(QTest::qWaitFor([&] { return bool(condition); }, milliseconds));                   \
        ASSERT_TRUE(condition) << "still false after " << (milliseconds) << " ms";                           \
    } while (false)

#define TRY_ASSERT_EQ_WITHIN(actual, expected, milliseconds)                                                 \
    do {                                                                                                     \
        static_cast<void>(QTest::qWaitFor([&] { return bool((actual) == (expected)); }, milliseconds));      \
        ASSERT_EQ(actual, expected) << "still different after " << (milliseconds) << " ms";                  \
    } while (false)

#define TRY_ASSERT_TRUE(condition) TRY_ASSERT_TRUE_WITHIN(condition, 5000)
#define TRY_ASSERT_EQ(actual, expected) TRY_ASSERT_EQ_WITHIN(actual, expected, 5000)
