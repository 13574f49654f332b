#pragma once
// SIGINT and SIGTERM end every kind of run (window, headless, autoplay, shots) the same way:
// the frame loop stops at its next frame and the program shuts down cleanly (final save,
// settings database closed, the closing game session sent). SDL's own handlers are switched
// off: without a window nobody reads the quit event they post.
void InstallQuitSignals();
// The signal that asked the program to quit, or 0.
int QuitSignal();
