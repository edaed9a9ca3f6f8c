#pragma once
// The modal message box: a title, a text and one to three buttons, with show
// and hide animations, answering its callback with the caption pressed.
// Built from the template "Prefabs/MessageBox" in the overlay layer above
// the screen; a box asked for while another is open waits its turn.

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/script.h"

namespace platform {

class Engine;
class Widget;

class MessageBox {
 public:
  using Callback = std::function<void(const std::string& caption)>;
  static constexpr const char* kTemplate = "Prefabs/MessageBox";

  explicit MessageBox(Engine& engine) : engine_(engine) {}

  void show(std::string title, std::string text, std::vector<std::string> captions, Callback answer);
  bool isOpen() const { return widget_ != nullptr; }
  const std::string& title() const { return current_.title; }
  const std::string& text() const { return current_.text; }
  const std::vector<std::string>& captions() const { return current_.captions; }
  Widget* widget() const { return widget_; }
  // How many boxes have opened so far: tells one box from the next.
  unsigned long openings() const { return openings_; }
  // The button widget showing a caption, or nullptr.
  Widget* buttonFor(const std::string& caption) const;
  // Removes the box (and any waiting ones) without calling back.
  void closeWithoutAnswer();

  // Called by the box's own script when button `index` (1-based) is pressed.
  void answer(int index);

 private:
  struct Request {
    std::string title, text;
    std::vector<std::string> captions;
    Callback callback;
  };
  void open(Request request);

  Engine& engine_;
  Widget* widget_ = nullptr;
  unsigned long openings_ = 0;
  Request current_;
  std::deque<Request> waiting_;
};

// Script on the template's root: its buttons call "MessageBoxAnswer" with
// their number.
class MessageBoxScript : public Script {
 public:
  const OperationTable& operations() const override;
  void MessageBoxAnswer(std::int32_t index);
};

void registerPlatformScripts(ScriptRegistry& registry);

}  // namespace platform
