// A GoogleTest case that leaves the test clock real and its gate open whatever happens.
#pragma once

#include "TestClock.h"

#include <gtest/gtest.h>

class ClockTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        TestClock::OpenGate();
        TestClock::UseReal();
    }
};
