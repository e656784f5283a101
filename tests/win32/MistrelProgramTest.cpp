// Mistrel.exe driven from outside: the behaviours of every target
// (tests/support/MistrelBehaviours.h), with the group files written with CR LF.

#include "OutsideMistrelDriver.h"
#include "tests/support/MistrelBehaviours.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

class MistrelRun : public testing::TestWithParam<MistrelBehaviour> {
  protected:
    void SetUp() override {
        if (GetEnvironmentVariableW(L"DISPLAY", nullptr, 0) == 0)
            GTEST_SKIP() << "no X display (DISPLAY) for Wine's windows";
    }

    TempFolder folder;
};

TEST_P(MistrelRun, GoesAsItSays) {
    OutsideMistrelDriver mistrel;
    EXPECT_EQ(GetParam().check(mistrel), std::vector<std::string>());
}

INSTANTIATE_TEST_SUITE_P(MistrelRun, MistrelRun, testing::ValuesIn(MistrelBehaviours()),
                         [](const testing::TestParamInfo<MistrelBehaviour>& tested) {
                             return tested.param.name;
                         });

} // namespace
