#pragma once
// The core tests run in a sandbox: fresh world, save folder and log capture.
#include "tests/support/SandboxTest.h"

using CoreTest = SandboxTest;
