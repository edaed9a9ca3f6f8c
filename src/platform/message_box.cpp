#include "platform/message_box.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/log.h"

namespace platform {

namespace {
constexpr int kMaxButtons = 3;
constexpr float kHideSeconds = 0.25f;
}  // namespace

void MessageBox::show(std::string title, std::string text, std::vector<std::string> captions, Callback answer) {
  if (captions.empty() || captions.size() > kMaxButtons) {
    Log::error("a message box has one to three buttons, not " + std::to_string(captions.size()));
    if (captions.empty()) return;
    captions.resize(kMaxButtons);
  }
  Request request{std::move(title), std::move(text), std::move(captions), std::move(answer)};
  if (widget_) {
    waiting_.push_back(std::move(request));
    return;
  }
  open(std::move(request));
}

void MessageBox::open(Request request) {
  Widget* box = engine_.instantiate(kTemplate, engine_.overlay());
  if (!box) {
    Log::error("message box \"" + request.title + "\" cannot be shown");
    return;
  }
  current_ = std::move(request);
  widget_ = box;
  ++openings_;
  if (Widget* t = box->findChild("Box/Title")) t->setText(current_.title);
  if (Widget* t = box->findChild("Box/Text")) t->setText(current_.text);
  int n = static_cast<int>(current_.captions.size());
  for (int i = 1; i <= kMaxButtons; ++i) {
    Widget* b = box->findChild("Box/Buttons/Button" + std::to_string(i));
    if (!b) continue;
    b->setActive(i <= n);
    if (i > n) continue;
    // Spread the shown buttons evenly across the row.
    float left = static_cast<float>(i - 1) / static_cast<float>(n),
          right = static_cast<float>(i) / static_cast<float>(n);
    b->setAnchors({left, 0}, {right, 1});
    b->setOffsets({12, 0}, {-12, 0});
    if (Widget* label = b->findChild("Label")) label->setText(current_.captions[static_cast<std::size_t>(i - 1)]);
  }
  if (Widget* panel = box->findChild("Box")) panel->setTrigger("Show");
  box->setTrigger("Show");
}

Widget* MessageBox::buttonFor(const std::string& caption) const {
  if (!widget_) return nullptr;
  for (std::size_t i = 0; i < current_.captions.size(); ++i)
    if (current_.captions[i] == caption) return widget_->findChild("Box/Buttons/Button" + std::to_string(i + 1));
  return nullptr;
}

void MessageBox::answer(int index) {
  if (!widget_ || index < 1 || index > static_cast<int>(current_.captions.size())) return;
  Request done = std::move(current_);
  current_ = Request{};
  Widget* box = widget_;
  widget_ = nullptr;
  // The box plays its hide animation, then goes; touches pass through it at
  // once, its buttons included, to what lies under.
  box->setTouchTarget(false);
  for (int i = 1; i <= kMaxButtons; ++i)
    if (Widget* b = box->findChild("Box/Buttons/Button" + std::to_string(i)); b && b->button) {
      b->button->interactable = false;
      b->setTouchTarget(false);
    }
  if (Widget* panel = box->findChild("Box")) panel->setTrigger("Hide");
  box->setTrigger("Hide");
  if (auto* script = box->script<MessageBoxScript>()) {
    engine_.scheduler().after(
        script, kHideSeconds, [this, box] { engine_.destroy(*box); }, engine_.time());
  } else {
    engine_.destroy(*box);
  }
  std::string caption = done.captions[static_cast<std::size_t>(index - 1)];
  if (done.callback) done.callback(caption);
  if (!widget_ && !waiting_.empty()) {
    Request next = std::move(waiting_.front());
    waiting_.pop_front();
    open(std::move(next));
  }
}

void MessageBox::closeWithoutAnswer() {
  waiting_.clear();
  if (widget_) engine_.destroy(*widget_);
  widget_ = nullptr;
  current_ = Request{};
}

const OperationTable& MessageBoxScript::operations() const {
  static const OperationTable table =
      OperationTable::of<MessageBoxScript>().add("MessageBoxAnswer", &MessageBoxScript::MessageBoxAnswer).done();
  return table;
}

void MessageBoxScript::MessageBoxAnswer(std::int32_t index) {
  if (&widget() == engine().messageBox().widget()) engine().messageBox().answer(index);
}

void registerPlatformScripts(ScriptRegistry& registry) { registry.add<MessageBoxScript>("MessageBoxScript"); }

}  // namespace platform
