#include "app/play_dumps.h"

#include "play/main_scene.h"

namespace {

nlohmann::json couple(CoupleCase c) { return nlohmann::json::array({c.x, c.y}); }

nlohmann::json colour(platform::Color c) { return nlohmann::json::array({c.r, c.g, c.b, c.a}); }

}  // namespace

nlohmann::json dumpBoard(const MainScene& s) {
  nlohmann::json cells = nlohmann::json::array();
  for (std::int32_t x = 0; x < s.Board.extentX(); ++x)
    for (std::int32_t y = 0; y < s.Board.extentY(); ++y) {
      const CaseClass& c = s.Board.at(x, y);
      cells.push_back({{"x", x},
                       {"y", y},
                       {"type", static_cast<std::int32_t>(c.type)},
                       {"value", c.value},
                       {"rang", c.rang},
                       {"solution", c.solution},
                       {"affichage", c.affichage},
                       {"erreur", c.erreur},
                       {"couleur", colour(c.couleur)},
                       {"suppositions", c.suppositions},
                       {"suppositionsRED", c.suppositionsRED},
                       {"suppositionREDTemp", c.suppositionREDTemp},
                       {"vsum", c.vsum},
                       {"vsumBinary", c.vsumBinary},
                       {"hsum", c.hsum},
                       {"hsumBinary", c.hsumBinary},
                       {"caseIndiceDessus", couple(c.caseIndiceDessus)},
                       {"caseIndiceGauche", couple(c.caseIndiceGauche)},
                       {"NombreDeCasesHetV", couple(c.NombreDeCasesHetV)},
                       {"modified", c.modified},
                       {"positionDansLaGrille", couple(c.positionDansLaGrille)},
                       {"connected", c.connected}});
    }
  return {{"cells", cells},
          {"Selected", couple(s.Selected)},
          {"timeElapsedSinceStartOfTheGrid", s.timeElapsedSinceStartOfTheGrid},
          {"BestTimeForTheGrid", s.BestTimeForTheGrid},
          {"totalTime", s.totalTime},
          {"timerInPause", s.timerInPause},
          {"GridModified", s.GridModified},
          {"NameOfTheCurrentFile", s.NameOfTheCurrentFile},
          {"LevelOfTheGame", s.LevelOfTheGame},
          {"boardCreated", s.boardCreated}};
}

nlohmann::json dumpUndo(const MainScene& s) {
  nlohmann::json steps = nlohmann::json::array();
  for (const auto& step : s.UndoList) {
    nlohmann::json snapshots = nlohmann::json::array();
    for (const auto& u : step)
      snapshots.push_back({{"posX", u.posX}, {"posY", u.posY}, {"suppositions", u.suppositions}, {"valeur", u.valeur}});
    steps.push_back(snapshots);
  }
  return {{"UndoList", steps}, {"undoListSize", s.undoListSize}};
}
