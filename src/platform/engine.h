#pragma once
// The engine: the current screen's widget tree, objects kept across screens,
// the frame loop, input dispatch and the services game code reaches.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/colour_theme.h"
#include "platform/commands.h"
#include "platform/input.h"
#include "platform/scheduler.h"
#include "platform/screen_shape.h"
#include "platform/script.h"
#include "platform/widget.h"

namespace platform {

class Device;
class FileSystem;
class HttpClient;
class Settings;
class AnalyticsService;
class RemoteSettingsService;
class LayoutLibrary;
class MessageBox;
class PreferenceStore;
class Renderer;
class TextMeasurer;
class TextTable;

struct Services {
  FileSystem* files = nullptr;
  PreferenceStore* prefs = nullptr;
  TextTable* text = nullptr;
  Device* device = nullptr;
  HttpClient* http = nullptr;
  const Settings* settings = nullptr;
  AnalyticsService* analytics = nullptr;
  RemoteSettingsService* remoteSettings = nullptr;
};

// A background screen load: done once the screen is built; it replaces the
// current one at the next frame boundary.
struct ScreenLoad {
  std::string name;
  bool isDone = false;
  bool failed = false;
};

class Engine {
 public:
  Engine(const ScriptRegistry& scripts, LayoutLibrary& layouts, Services services);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  const Services& services() const { return services_; }
  FileSystem& files() const;
  PreferenceStore& prefs() const;
  TextTable& text() const;
  Device& device() const;
  HttpClient* http() const { return services_.http; }
  MessageBox& messageBox();
  const ScriptRegistry& scriptRegistry() const { return scripts_; }
  LayoutLibrary& layouts() const { return layouts_; }

  // Screens. A load replaces the current screen at the next frame boundary.
  bool loadScreen(const std::string& name);
  std::shared_ptr<const ScreenLoad> loadScreenAsync(const std::string& name);
  const std::string& screenName() const { return screenName_; }
  Widget* screenRoot() const { return screen_.get(); }
  int loadedScreenCount() const { return screen_ ? 1 : 0; }
  // Moves a widget (with its scripts) out of the screen so it survives
  // every later change of screen.
  void keepAcrossScreens(Widget& widget);
  const std::vector<std::unique_ptr<Widget>>& keptObjects() const { return kept_; }
  // The first script of type T on a kept object (the objects themselves, not
  // their children), or null: how a screen finds the run it belongs to.
  template <class T>
  T* findKept() const {
    for (const auto& k : kept_)
      for (const auto& s : k->scripts())
        if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
  }
  // The layer drawn above the screen (message boxes).
  Widget& overlay() const { return *overlay_; }
  // Whether the overlay shows something besides lifted widgets: a message box
  // while it opens, stands and hides.
  bool overlayInUse() const;
  // Lifting: a widget drawn for a while in the overlay, above everything there
  // (an open message box and its dimmer), at the same place on the canvas and
  // the same scale; lifting it again brings it back to the front. Lowered, it
  // goes back to its parent, at its place among its siblings, placed as it was.
  // A lifted widget goes with its parent: it is lowered before a change of
  // screen and destroyed when its parent is.
  void lift(Widget& widget);
  void lower(Widget& widget);
  bool isLifted(const Widget& widget) const { return widget.liftedFrom_.has_value(); }
  void quit();
  bool quitRequested() const { return quitRequested_; }

  // Widgets.
  Widget* find(std::string_view name) const;  // screen, overlay, kept objects
  Widget* instantiate(std::string_view resourcePath, Widget& parent);
  // Removed at the end of the frame; hidden from drawing and touches at once.
  void destroy(Widget& widget);
  // Fills every label that carries a text key from the text table.
  void refreshTexts(Widget& root);
  // Where keyed labels take their texts, and the language they are drawn in
  // (the front end sets it from the text table whenever the language changes).
  void setTextSource(std::function<std::string(const std::string&)> lookup, std::string language);
  const std::string& language() const { return language_; }

  // Time.
  float deltaTime() const { return deltaTime_; }
  double time() const { return time_; }
  long frameCount() const { return frame_; }
  Scheduler& scheduler() { return scheduler_; }
  // Per-frame callbacks with the frame's duration; removed by id.
  std::uint64_t onFrame(std::function<void(float)> callback);
  void removeFrameCallback(std::uint64_t id);
  // Thread-safe: runs fn on the main thread at the next frame boundary.
  void post(std::function<void()> fn);

  // Upward notification: every script of `from` and of its ancestors that
  // has the operation gets the call. When none has, it is dropped; a debug
  // build logs the first such drop of each name.
  int sendUpwards(Widget& from, std::string_view operation, const Arg& arg = {});

  // Input and frames. A side is kept between 1 and kLargestScreenSide pixels.
  static constexpr int kLargestScreenSide = 16384;
  void setScreenSize(int widthPixels, int heightPixels);
  // Tells every script of the screen, the overlay and the kept objects that
  // the player changed an option (Script::onOptionsChanged).
  void announceOptionsChanged();
  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }
  float canvasScale() const { return canvasScale_; }  // pixels per canvas unit
  Vec2 canvasSize() const { return canvasSize_; }
  // The window's shape: the layouts' placements for it are in effect.
  ScreenShape shape() const { return shape_; }
  void handle(const InputEvent& event);
  // The game's key table (the app installs it at start): which key is which
  // command, and which held keys repeat. Without one, only back and space act.
  void setKeyMap(KeyMap keyMap) { keyMap_ = std::move(keyMap); }
  void step(float dt);
  void draw(Renderer& renderer);
  // Whether drawing now would show anything else than at the previous call:
  // a digest of every call the drawing would make, so a value set again to
  // what it was, a still animation or a label written with its own text
  // changes nothing. The window asks after each step and skips drawing and
  // presenting a frame that changes nothing. The first call answers true.
  bool pictureChanged();
  void setTextMeasurer(TextMeasurer* measurer) { measurer_ = measurer; }
  TextMeasurer& textMeasurer() const;
  bool paused() const { return paused_; }
  // Keys pressed since the previous frame, read during this frame's updates.
  bool keyPressed(Key key) const { return key == Key::Back ? keysThisFrame_.back : keysThisFrame_.space; }
  Color background() const { return background_; }

  // Colours. Without a theme (the shipped look) every colour is drawn as the
  // layouts and the code give it; with one, each colour drawn goes through
  // the theme's tables (colour_theme.h): the screen's background and images
  // as fills, text and its mark-up runs as text. Null goes back to the
  // shipped colours. Setting a theme changes the picture at the next frame.
  void setColourTheme(std::shared_ptr<const ColourTheme> theme);
  const ColourTheme* colourTheme() const { return theme_.get(); }
  // A colour the theme in use lacked: drawn with its lightness turned over,
  // said once in the log and kept here, each use, colour and widget once.
  struct ColourThemeMiss {
    ColourUse use;
    std::uint32_t rgb;
    std::string widget;  // "" for the screen's background
    friend bool operator==(const ColourThemeMiss&, const ColourThemeMiss&) = default;
  };
  const std::vector<ColourThemeMiss>& colourThemeMisses() const { return themeMisses_; }

  // Hit test in pixels: the topmost active touch target under the point.
  Widget* hitTest(Vec2 screenPixels);
  // Whether a touch at the widget's centre would reach it (or a widget inside
  // it): it is shown, and nothing that takes touches lies on top of it there.
  // Keys ask this, so that a key reaches only what a finger could.
  bool touchReaches(const Widget& widget);
  // Whether some shown button bound to `operation` ("ButtonValue5") can be
  // touched, on the screen or its overlay.
  bool touchReachesButtonFor(std::string_view operation);
  Vec2 screenToCanvas(Vec2 pixels) const;
  Vec2 canvasToScreen(Vec2 canvas) const;
  Rect canvasToScreen(const Rect& canvas) const;
  // Brings world rectangles up to date (done by every step and draw).
  void layout();
  // Bumped by every change that moves, sizes, shows or hides a widget of this engine.
  unsigned long layoutEpoch() const { return layoutEpoch_; }

  // The widget the pointer went down on, for tests and the driver.
  Widget* pressedWidget() const { return pressTarget_; }

  // Keyboard focus, a player's option that is off until the app turns it on.
  // On, Tab and Shift+Tab move a ring over the controls a touch could press,
  // in reading order (focus_order.h), wrapping round, and Enter presses the
  // one in focus through the very path of a touch at its centre. While a
  // message box is up the focus stays among its buttons; when it closes the
  // focus goes back where it was. A touch hides the ring until the next Tab.
  // Off, those keys go to the screen as any other and nothing is drawn.
  void setKeyboardFocus(bool on);
  bool keyboardFocus() const { return keyboardFocus_; }
  // The controls Tab walks now, in their order: the shown, interactable
  // buttons that a touch at their centre would press (the open message box's
  // alone), those of a scroll view where the view stands in the order, with
  // the ones scrolled out of sight, which a Tab scrolls into it. A button
  // inside one that does the same is one stop with it.
  std::vector<Widget*> focusOrder();
  // The control the ring is drawn on: null with the option off, before a Tab
  // or after a touch, and when the control in focus no longer shows or a
  // touch could no longer press it.
  Widget* focusedControl();

  // Called by Widget.
  void widgetActivated(Widget& widget);
  void widgetDeactivated(Widget& widget);
  void attachScript(Widget& widget, Script& script);
  void touchLayout() { ++layoutEpoch_; }

 private:
  struct FrameCallback {
    std::uint64_t id;
    std::function<void(float)> fn;
  };
  struct PendingLoad {
    std::unique_ptr<Widget> root;
    std::string name;
    std::shared_ptr<ScreenLoad> status;
    int framesToWait;
  };

  void switchScreen(PendingLoad& load);
  // Gives every widget of the tree with placements by shape the current shape's.
  void applyShape(Widget& root) const;
  void lowerEverythingLifted();
  // Destroys the lifted widgets whose parent lies in `widget`.
  void destroyLiftedFrom(Widget& widget);
  // Moves a widget under another parent without waking or putting to sleep its scripts.
  void moveUnder(Widget& widget, Widget& parent, std::size_t index);
  void destroyTree(std::unique_ptr<Widget> root);
  void forEachScript(const std::function<void(Script&)>& fn);
  void startNewScripts();
  void updateScripts(Widget& widget);
  void advanceAnimations(Widget& widget, float dt);
  void advanceScrolls(Widget& widget, float dt);
  void sweepDestroyed(Widget& widget);
  void pointerDown(Vec2 pixels);
  void pointerUp(Vec2 pixels);
  void pointerMove(Vec2 pixels);
  void pressButton(Widget& buttonWidget);
  void cancelPointer();
  // A key other than back and space: its command from the key table goes to
  // the first script of the screen that takes it, unless a message box is up
  // (a touch would not reach the screen either). Full screen is the engine's
  // own: the device's full screen toggles, whatever is up; so is the focus,
  // with the keyboard focus on (Tab, Shift+Tab, and Enter on a control in focus).
  void playKey(const InputEvent& event);
  // Tab (+1) and Shift+Tab (-1); Enter on the control in focus.
  void moveFocus(int step);
  void activateFocus(Widget& control);
  // The focus follows a message box in and out (see setKeyboardFocus).
  void settleFocus();
  // Whether a touch at the widget's centre, inside the window, would press it.
  bool touchPresses(Widget& widget);
  // Scrolls the views around a control until it lies inside each of them.
  void scrollIntoView(Widget& control);
  void drawFocusRing(Renderer& renderer);
  Widget* hitTestIn(Widget& widget, Vec2 canvas, bool clipped);
  // The colour drawn for `given` under the theme in use (itself without one).
  Color themed(ColourUse use, Color given, std::string_view widget);

  const ScriptRegistry& scripts_;
  LayoutLibrary& layouts_;
  Services services_;
  std::unique_ptr<MessageBox> messageBox_;

  std::unique_ptr<Widget> screen_;
  std::string screenName_;
  std::unique_ptr<Widget> overlay_;
  std::vector<std::unique_ptr<Widget>> kept_;
  std::vector<PendingLoad> pendingLoads_;
  std::vector<Script*> toStart_;
  std::set<std::string, std::less<>> unansweredReported_;  // names already logged as unanswered
  bool destroyedThisFrame_ = false;
  bool quitRequested_ = false;
  bool paused_ = false;

  Scheduler scheduler_;
  std::vector<FrameCallback> frameCallbacks_;
  std::uint64_t nextCallbackId_ = 1;
  std::mutex postedMutex_;
  std::deque<std::function<void()>> posted_;
  float deltaTime_ = 1.0f / 60.0f;
  double time_ = 0;
  long frame_ = 0;

  int screenWidth_ = 1080, screenHeight_ = 1920;
  float canvasScale_ = 1;
  Vec2 canvasSize_{1080, 1920};
  ScreenShape shape_ = ScreenShape::Phone;
  unsigned long layoutEpoch_ = 1;
  unsigned long laidOutEpoch_ = 0;

  TextMeasurer* measurer_ = nullptr;
  std::function<std::string(const std::string&)> textLookup_;
  std::string language_ = "EN";
  unsigned long languageEpoch_ = 1;           // bumped with each change of language
  std::optional<std::uint64_t> lastPicture_;  // digest at the last pictureChanged()
  Vec2 referenceSize_{1080, 1920};
  float match_ = 0;
  bool matchShorterSide_ = false;
  Color background_{0, 0, 0, 255};
  std::shared_ptr<const ColourTheme> theme_;
  std::vector<ColourThemeMiss> themeMisses_;
  std::vector<Script*> updateList_;
  struct KeyState {
    bool back = false, space = false;
  };
  KeyState keysDown_, keysThisFrame_;
  KeyMap keyMap_;

  // Pointer state.
  Widget* pressTarget_ = nullptr;  // widget that received the pointer down
  Widget* pressHit_ = nullptr;
  Widget* dragScroll_ = nullptr;
  Vec2 pressStart_, lastPointer_;
  double lastPointerTime_ = 0;
  bool pointerIsDown_ = false;

  // Keyboard focus.
  bool keyboardFocus_ = false;
  bool focusRingShown_ = false;       // since a Tab, until a touch
  Widget* focused_ = nullptr;         // the control in focus, or null
  Widget* focusBehindBox_ = nullptr;  // the one before the open message box took the focus
  bool focusBoxOpen_ = false;         // the box state the focus was last settled for
  unsigned long focusBoxOpening_ = 0;
};

}  // namespace platform
