/*
 * Two SingleInstance objects in one process play two starts of the program: the first claim
 * succeeds, the second fails and makes the first emit activationRequested.
 */
#include "app/single_instance.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QUuid>
#include <gtest/gtest.h>

using namespace bordalys;

TEST(SingleInstance, ALaterStartAsksTheFirstToComeToTheFront) {
    // A fresh key keeps a running program or a parallel test run from holding the claim.
    const QString key = "bordalys-test-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
    SingleInstance first(key);
    ASSERT_TRUE(first.claim());
    int activations = 0;
    QObject::connect(&first, &SingleInstance::activationRequested, [&] { ++activations; });

    SingleInstance second(key);
    EXPECT_FALSE(second.claim());
    QElapsedTimer t;
    t.start();
    // Both objects live on this thread, so the request needs events processed here; the loop gives
    // up after 3 seconds.
    while (activations == 0 && t.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(activations, 1);
}
