#pragma once
// The play screen as the headless driver prints it.

#include <nlohmann/json.hpp>

class MainScene;

// "cells" with every cell field but the widget references, and what each
// cell widget draws of the assists ("look"); the selection, the controller's
// timer and file fields, and the assists the options turn on.
nlohmann::json dumpBoard(const MainScene& scene);
// The undo history's steps, oldest first, each a list of snapshots.
nlohmann::json dumpUndo(const MainScene& scene);
// The usage reports made so far, oldest first: kind, status and the figures
// each kind carries; null when the reports go somewhere that keeps none.
namespace platform {
class Engine;
}
nlohmann::json dumpReports(platform::Engine& engine);
