#pragma once

namespace lab {

// `mergelane --replay FILE [--headless]`: plays a replay back and checks its
// hashes. Answers the exit status: 0 same as recorded, 1 diverged, 2 a
// damaged replay or a bad command line.
int RunReplayCommand(int argc, char** argv);

// `mergelane ... --record FILE`: the game as the other options ask, written
// as a replay (a seed and a wall clock are chosen when not given, so that the
// game can be played again).
int RunRecordedGame(int argc, char** argv);

}  // namespace lab
