#pragma once

// Included into every test source (see CMakeLists.txt). The tests run under GoogleTest,
// not under QTest::qExec: a failing QVERIFY or QCOMPARE, and so a QTRY_* wait that runs
// out, would only return from the test function and count nothing. Here they report a
// GoogleTest failure and then return, as in a Qt test.

#include <gtest/gtest.h>

#include <QTest>

#undef QVERIFY
#define QVERIFY(statement)                                        \
    do {                                                          \
        if (!static_cast<bool>(statement)) {                      \
            ADD_FAILURE() << "QVERIFY(" #statement ") failed";     \
            return;                                               \
        }                                                         \
    } while (false)

#undef QVERIFY2
#define QVERIFY2(statement, description)                                                \
    do {                                                                                \
        if (!static_cast<bool>(statement)) {                                            \
            ADD_FAILURE() << "QVERIFY2(" #statement ") failed: " << (description);       \
            return;                                                                     \
        }                                                                               \
    } while (false)

#undef QCOMPARE
#define QCOMPARE(actual, expected)                                          \
    do {                                                                    \
        const ::testing::AssertionResult zqQCompareResult = ((actual) == (expected)) \
            ? ::testing::AssertionSuccess()                                 \
            : (::testing::AssertionFailure() << "QCOMPARE(" #actual ", " #expected ") failed"); \
        if (!zqQCompareResult) {                                            \
            ADD_FAILURE() << zqQCompareResult.message();                    \
            return;                                                         \
        }                                                                   \
    } while (false)

#undef QFAIL
#define QFAIL(message)                      \
    do {                                    \
        ADD_FAILURE() << (message);         \
        return;                             \
    } while (false)
