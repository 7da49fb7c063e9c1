#pragma once
// The shell's interface tests run with a fixture home, so the settings store
// made on first use never lands in the real one, and with the shared state
// put back to rest before each test.
#include <gtest/gtest.h>

namespace velto::prova {

void riposaStatoCondiviso();

class ProvaGuscio : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

}  // namespace velto::prova
