#pragma once
// How the game's process answers the signals that would otherwise end it
// without a word: a closing session's SIGTERM and SIGINT become a request to
// quit, run by the frame loop as the window's close is; SIGXFSZ is ignored so
// that a write past the file-size limit fails like any other write.

// Installs the handlers; called once, first thing in main.
void installProcessSignals();

// True once SIGTERM or SIGINT has arrived.
bool quitSignalled();
