#pragma once
// A test program that drives the shared performance monitor closes it once its
// tests are over, as the app does at quit: the reading queue and the mount
// watcher are joined before exit destroys the static objects their work calls
// into. Including this header registers it once per test program.
#include <gtest/gtest.h>

#include "motore/Monitor/MotoreMonitor.h"

namespace velto::prova {

class MonitorChiusoAllaFine final : public ::testing::Environment {
public:
    void TearDown() override { chiudiMonitorAllUscita(); }
};

inline ::testing::Environment* const monitorChiusoAllaFine =
    ::testing::AddGlobalTestEnvironment(new MonitorChiusoAllaFine);

}  // namespace velto::prova
