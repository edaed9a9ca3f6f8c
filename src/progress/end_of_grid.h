#pragma once
// What a finished grid leaves behind: its best time and the congratulation.

#include <string>

// The best time once a grid is finished in `elapsed` seconds. A best below
// 0.1 s (or no number at all) means the grid had none yet, so the solving
// time becomes it; otherwise only a faster finish replaces it, and a tie
// keeps the old one.
float bestTimeAfterFinish(float best, float elapsed);

// The congratulation box's text: the bravo text, a space and the solving
// time in whole seconds as the timer shows it (65.9 s reads "0:01:05").
std::string congratulationText(const std::string& bravoText, float elapsed);
