#pragma once
// One grid button of the grid picker, made from "Prefabs/BoutonGrille": the
// grid's number, its state from the saved grid, the pulse of a grid in
// progress, and the time label that alternates between the best time and the
// in-progress text. A press raises BoutonGrilleClique with the grid number.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/script.h"
#include "platform/widget.h"

// The event a grid button raises when it is pressed, carrying its grid number.
class BoutonCliqueGrille {
 public:
  using Handler = std::function<void(std::int32_t grid)>;
  // A handle for unsubscribe.
  int subscribe(Handler handler);
  void unsubscribe(int handle);
  void raise(std::int32_t grid) const;

 private:
  std::vector<std::pair<int, Handler>> handlers_;
  int next_ = 1;
};

class GridButton : public platform::Script {
 public:
  static BoutonCliqueGrille BoutonGrilleClique;

  std::int32_t grid = 0;
  std::int32_t ButtonStatus = 0;
  std::string string1, string2;
  platform::Widget* GridTime = nullptr;
  platform::Widget* GridFinished = nullptr;
  platform::Widget* Button = nullptr;
  platform::Widget* IconFinished = nullptr;
  std::int32_t counter = 0;
  platform::Color GridFinishedColor, GridTimeColor;

  const platform::OperationTable& operations() const override;
  void update() override;

  // Shows grid `gridNumber` as its saved grid `fileName` says.
  void initGridButton(std::int32_t gridNumber, const std::string& fileName);
  void BoutonGrilleAppuye();
  // "1" shows the first text on the time label, "2" the second.
  void _TexteScintille(const std::string& s);

 private:
  platform::Widget* part(std::string_view name) const;
};

// On the time label: its animation calls _TimeScintille with "1" or "2", which
// goes up to the button.
class GridTimeDisplay : public platform::Script {
 public:
  static constexpr std::string_view kTexteScintille = "_TexteScintille";
  static constexpr std::string_view kSentUpwards[] = {kTexteScintille};

  const platform::OperationTable& operations() const override;
  void _TimeScintille(const std::string& s);
};
