#pragma once
// A running shell on a fake stage drawn by an SDL renderer on a hidden window, at a screen
// of 800 x 600 design units times the test's parameter.
#include <gtest/gtest.h>

#include "ShellRender.h"

namespace testing_support {

class SdlScene : public ShellRenderTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override { OpenShell(800 * GetParam(), 600 * GetParam()); }
};

}  // namespace testing_support
