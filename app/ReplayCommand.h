#pragma once
// turnstrike --replay FILE: the recorded battle played back in a temporary save, headless as
// fast as it goes or in the window with the viewer's controls.
#include <string>
#include <vector>

#include "app/Options.h"

// Exit code: 0 when every digest matched, 1 on a divergence, 2 for a file that is refused.
int RunReplayCommand(const Options& options, const std::vector<std::string>& dataDirs, const std::string& soundDir);
