#pragma once
// Designer's view of a stage: `turnstrike --print-stage N [--seed S]` prints the stage the game
// would fight as N, as JSON in the stage's own form, {"turns":[{"monsters":[{"id":4,
// "posSpawn":3},...]},...]}. Stages 1..20 are the hand-made assets; later ones are generated as
// in the first battle after launch, with S (0..999) standing for the clock's millisecond.
#include <optional>

// Returns the process exit code: 0 printed, 1 bad data, 2 bad arguments. Errors go to stderr.
int PrintStage(int stage, std::optional<int> seed);
