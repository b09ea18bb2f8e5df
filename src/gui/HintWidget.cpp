/*
 * Draws the hint bubble of the Hint layer: a framed formatted text with a set of buttons, opened
 * and closed by messages and placed beside the fairy. Show reads a hint record from the game info,
 * picks the button set, places the bubble on screen and starts it opening. Update runs the open or
 * close over a quarter second and, once closed, shows the next queued hint or posts PopLayer. A
 * Show while a bubble is up queues its id and hides the current bubble. Mouse input goes first to
 * an optional menu button, then to the bubble's buttons, and is passed on to the layer beneath.
 */
#include "gui/HintWidget.h"

#include "gameinfo/GameInfo.h"
#include "gui/ControlSounds.h"
#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "gui/PendingMessages.h"
#include "gui/Screen.h"
#include "kernel/Faerie.h"
#include "kernel/HtmlLog.h"
#include "kernel/MessageManager.h"
#include "kernel/Vec3.h"
#include "kernel/Xml.h"
#include "render/FormattedText.h"
#include "render/RenderDevice.h"
#include "render/Texture.h"

namespace {
struct HintButtonRow {
  const char* name;
  const char* prefix;
};
// Seven buttons in construction order: the constructor takes the first three as Continue,
// DontShowAgain and Ok, and the last four as two Yes/No pairs, with Yes1 and No1 using the Yes and
// No prefixes.
const HintButtonRow kHintButtons[] = {
    {"Continue", "HintContinue"}, {"DontShowAgain", "HintDontShowAgain"}, {"Ok", "Ok"},
    {"Yes", "Yes"}, {"No", "No"}, {"Yes1", "Yes"}, {"No1", "No"},
};

template <class T>
bool ReadHintValue(const VariableSet& set, const char* key, T& out) {
  const VariableSet::Value* value = set.Find(key);
  const T* held = value ? std::get_if<T>(value) : nullptr;
  if (!held) return false;
  out = *held;
  return true;
}

HintWidgetState& HintFlags() { return GetGameInfo().HintState(); }
}  // namespace

HintWidget::HintWidget(const std::string& name, const TiXmlElement& /*element*/)
    : HintWidget(name) {}

HintWidget::HintWidget(const std::string& name) : Widget(name) {
  isStatic = true;
  updateFlag = true;
  color = Color(255, 255, 255, 0);
  SetRect(IntRect(100, 100, 100, 100));
  // Plain pointers into elementList, which owns the buttons; the destructor clears the list.
  TextureButtonElement* made[7] = {};
  for (int i = 0; i < 7; ++i) {
    auto button = TextureButtonElement::FromPrefix(kHintButtons[i].name, this, 0, 0, kHintButtons[i].prefix);
    made[i] = button.get();
    elementList.Add(std::move(button));
  }
  continueButton = made[0];
  dontShowAgainButton = made[1];
  okButton = made[2];
  // yesNoPairs[0..1] is the Yes/No pair and [2..3] the Yes1/No1 pair; yesButton and noButton point
  // at the active pair.
  for (int i = 0; i < 4; ++i) yesNoPairs[i] = made[3 + i];
  yesButton = yesNoPairs[0];
  noButton = yesNoPairs[1];
  frame.SetFadeSpeed(4.0f);
  frame.SetMinWidth(200);
  // Starts with the ok-only set, which hides only the active pair, so Yes1 and No1 are hidden
  // explicitly.
  SetButtonSet(true, false, false);
  SetButtonVisible("Yes1", false);
  SetButtonVisible("No1", false);
}

HintWidget::~HintWidget() { elementList.Clear(); }

// ---- buttons ----

void HintWidget::SetButtonVisible(const char* elementName, bool on) {
  for (const auto& element : elementList.Elements()) {
    // Matches by name, so every element with that name is changed.
    if (element->name != elementName) continue;
    element->visible = on;
    if (on) {
      element->MouseMove(Point(-1000, -1000));  // back to the normal look
      element->Update(10.0f);                   // and let the look change complete
    }
  }
}

void HintWidget::SetButtonVisible(TextureButtonElement* button, bool on) {
  if (button) SetButtonVisible(button->name.c_str(), on);
}

// The flags are tested in the order yes/no, show-only, ok-only, and otherwise continue with
// don't-show-again; for example, onlyShow alone hides every button.
void HintWidget::SetButtonSet(bool okOnlySet, bool onlyShowSet, bool yesNoSet) {
  okOnly = okOnlySet;
  onlyShow = onlyShowSet;
  yesNo = yesNoSet;
  if (yesNo) {
    SetButtonVisible("Continue", false);
    SetButtonVisible("DontShowAgain", false);
    SetButtonVisible("Ok", false);
    SetButtonVisible(yesButton, true);
    SetButtonVisible(noButton, true);
  } else if (onlyShow) {
    SetButtonVisible("Continue", false);
    SetButtonVisible("DontShowAgain", false);
    SetButtonVisible("Ok", false);
    SetButtonVisible(yesButton, false);
    SetButtonVisible(noButton, false);
  } else if (okOnly) {
    SetButtonVisible(yesButton, false);
    SetButtonVisible(noButton, false);
    SetButtonVisible("Continue", false);
    SetButtonVisible("DontShowAgain", false);
    SetButtonVisible("Ok", true);
  } else {
    SetButtonVisible("Continue", true);
    SetButtonVisible("DontShowAgain", true);
    SetButtonVisible("Ok", false);
    SetButtonVisible(yesButton, false);
    SetButtonVisible(noButton, false);
  }
}

void HintWidget::SetYesNoButtonSet(int set) {
  // The current pair is hidden before the switch, and the new pair stays hidden until a
  // SetButtonSet with yesNo; any value other than 0 or 1 keeps the current pair.
  yesNoSet = set;
  SetButtonVisible(yesButton, false);
  SetButtonVisible(noButton, false);
  if (set == 0 || set == 1) {
    yesButton = yesNoPairs[2 * set];
    noButton = yesNoPairs[2 * set + 1];
  }
}

// ---- messages ----

void HintWidget::AcceptMessage(const Message& message) {
  const std::string& name = message.getName();
  const VariableSet& values = message.getVariables();
  if (name == "Reset") {
    Reset();
  } else if (name == "Pause") {
    paused = true;
  } else if (name == "Continue") {
    paused = false;
  } else if (name == "SetMenuButton") {
    std::string layerName, widgetName;
    // A missing Layer or Widget value leaves that name empty, and a failed lookup clears the menu
    // button.
    ReadHintValue(values, "Layer", layerName);
    ReadHintValue(values, "Widget", widgetName);
    Layer* layer = Core::GetGUIManager().getLayer(layerName);
    menuButton = layer ? layer->getWidget(widgetName) : nullptr;
  } else if (name == "ResetMenuButton") {
    menuButton = nullptr;
  } else if (name == "SetEndMessage") {
    // Hide sends this message to destWidget on destLayer when a bubble closes with no hint queued
    // behind it.
    endMessagePending = true;
    ReadHintValue(values, "destLayer", destLayer);
    ReadHintValue(values, "destWidget", destWidget);
    ReadHintValue(values, "message", endMessage);
  } else if (name == "Show") {
    Show(message);
  } else if (name == "Hide" || name == "HideAndDisableHints") {
    Hide();
  } else if (name == "ShowArrow") {
    arrowShown = true;
    ReadHintValue(values, "position", arrowPosition);
    ReadHintValue(values, "angle", arrowAngle);
  } else if (name == "HideArrow") {
    arrowShown = false;
  } else if (name == "SetYesNoButtonSet") {
    SetYesNoButtonSet(message.getIntegerParam());
  } else if (name == "KeyPress") {
    int code = 0;
    // The key code arrives as text in the message data; data that is not a number is ignored.
    if (TryStringToInt(message.getData(), code) && code == kEnterKey) PressWithEnter();
  }
}

void HintWidget::PressWithEnter() {
  // Not while it opens or closes, nor while a fresh bubble is frozen: an Enter meant for the
  // bubble before must not close this one unread.
  if (!boxShown || state != kSteady || freezeTime > 0.0f) return;
  // Ok is tried before Continue, and only the first visible match is pressed.
  for (const char* name : {"Ok", "Continue"}) {
    for (const auto& element : elementList.Elements()) {
      if (element->name != name || !element->visible) continue;
      // What a click on it posts, for the layer's script to answer alike.
      PlayControlSound("ButtonClick");
      for (const char* data : {"down", "press", "up"})
        Core::GetMessageManager().putMessage(Message(element->name, data));
      return;
    }
  }
}

void HintWidget::Reset() {
  boxShown = false;
  endMessagePending = false;
  paused = false;
  state = kSteady;
  stateTimer = 0.0f;
  text = nullptr;
  textHolder_.reset();
  menuButton = nullptr;
  // The shared hint flags are cleared as well, so the game info no longer reports a hint as open.
  HintFlags().hintOnScreen = false;
  HintFlags().hintOpening = false;
  frame.Reset();
}

void HintWidget::Show(const Message& message, bool fromQueue) {
  const std::string id = message.getData();
  // A bubble already up is not replaced at once: its id is queued and the bubble closes, and
  // Update shows the queued id when the close completes. While the bubble is still opening,
  // boxShown is false, so a new Show restarts it directly.
  if (boxShown) {
    hintQueue.push_back(id);
    Hide();
    return;
  }
  GameInfo& info = GetGameInfo();
  if (!info.hasHintMessage(id)) {
    // A bubble without a text would wait for a press that never comes.
    Log().WriteError("HintWidget", "no hint message \"" + id + "\"");
    // An unknown id moves on to the next queued hint, or posts PopLayer when none is left.
    ShowNextQueuedOrFinish();
    return;
  }
  frame.Reset();
  boxShown = false;
  // The freeze defaults to 0.75 seconds and blocks presses and Enter until Update counts it down;
  // FreezeTime in the message overrides it.
  freezeTime = 0.75f;
  ReadHintValue(message.getVariables(), "FreezeTime", freezeTime);
  HintFlags().hintOpening = true;
  // A queued hint keeps the end message set for the first one, so it fires only after the last
  // hint of the chain.
  if (!fromQueue) endMessagePending = false;

  const HintMessage record = info.getHintMessage(id);
  Log().Print("Hint: " + id + " opens");
  HintFlags().shownHintId = id;
  showTime = record.showTime;
  SetButtonSet(record.onlyOkButton, record.onlyShow, record.yesNo);

  // textHolder_ keeps the record's text alive while the bubble shows it; Reset and the end of a
  // close release it.
  textHolder_ = record.text;
  text = textHolder_.get();
  if (text) text->Layout(true);
  frame.SetText(text);
  if (onlyShow) {
    frame.SetExtraHeight(0);
    // A show-only bubble has no buttons and no freeze.
    freezeTime = 0.0f;
  } else {
    frame.SetExtraHeight(32);  // room for the buttons
  }
  frame.Open();
  state = kOpening;
  stateTimer = 0.0f;

  Faerie& faerie = GetFaerie();
  const Faerie::Position head = faerie.GetHeadPosition();
  const Faerie::Position at = faerie.GetPosition();
  ReadHintValue(message.getVariables(), "LeftToRightOrient", leftToRight);
  // A screen that shows the bubble without the fairy places it itself.
  Point position;
  const bool positionGiven = ReadHintValue(message.getVariables(), "Position", position);
  Point shift;
  ReadHintValue(message.getVariables(), "Shift", shift);
  auto place = [&](bool toRight) {
    // The default anchor is 20 px right of, or 40 px left of, head plus fairy position, and 25 px
    // below it; for example, head (10,5) and fairy (300,200) opening right give (330,230). A given
    // Position replaces the anchor, and Shift plus the record's per-side shift apply in both
    // cases.
    Point p(static_cast<int>(head.x + at.x + (toRight ? 20.0f : -40.0f)), static_cast<int>(head.y + at.y + 25.0f));
    if (positionGiven) p = position;
    p.x += shift.x + (toRight ? record.toRightOrientShiftX : record.toLeftOrientShiftX);
    p.y += shift.y + (toRight ? record.toRightOrientShiftY : record.toLeftOrientShiftY);
    return p;
  };
  // The bubble stays on the screen. A little short of room, it is pushed inside and its tail
  // still reaches the fairy; far short, it opens on her other side when that has more room
  // (and is pushed inside from there when neither side has enough). Its tail is always at
  // its foot, so a bubble too high for the screen is pushed down.
  bool side = leftToRight;
  Point p = place(side);
  const int overflow = OverflowAt(p.x, side);
  // Sides flip only when the overflow exceeds kPushInsideAtMost and the other side overflows less;
  // for example, 60 px over on the right and 0 on the left flips the bubble when the limit is
  // below 60.
  if (overflow > kPushInsideAtMost && OverflowAt(place(!side).x, !side) < overflow) {
    side = !side;
    p = place(side);
  }
  const IntRect box = BubbleRectAt(p.x, p.y, side);
  const int left = box.x, right = box.x + box.width;
  // The push is capped by the room at the opposite edge: a right overshoot of 30 with left at 10
  // moves it only 10, so the left edge never goes off screen.
  if (right > kScreenWidth) p.x -= std::min(right - kScreenWidth, left);
  else if (left < 0) p.x += std::min(-left, kScreenWidth - right);
  const int bottom = box.y, top = box.y + box.height;
  // The same applies vertically, with y growing upward and box.y as the bubble's foot, so a bubble
  // that is too high moves down.
  if (top > kScreenHeight) p.y -= std::min(top - kScreenHeight, bottom);
  else if (bottom < 0) p.y += std::min(-bottom, kScreenHeight - top);
  frame.SetOrientation(side);
  SetRect(IntRect(p.x, p.y, width, height));
}

IntRect HintWidget::BubbleRectAt(int px, int py, bool toRight) const {
  // The full extent is the frame plus the tail-side and far-side margins across, and the frame
  // plus the button room and the margins below the tail and above the text in height.
  const int wide = frame.width + kBoxTailSide + kBoxFarSide;
  const int high = frame.height + frame.extraHeight + kBoxBelowTail + kBoxAboveText;
  // Opening right, the tail margin lies left of the anchor; opening left, the frame and the far
  // margin extend to the left of it.
  const int left = toRight ? px - kBoxTailSide : px - frame.width - kBoxFarSide;
  return IntRect(left, py - kBoxBelowTail, wide, high);
}

int HintWidget::OverflowAt(int px, bool toRight) const {
  // Only horizontal overflow is measured, so y is passed as zero; the result adds the shortfall at
  // both edges.
  const IntRect box = BubbleRectAt(px, 0, toRight);
  return std::max(0, -box.x) + std::max(0, box.x + box.width - kScreenWidth);
}

void HintWidget::Hide() {
  // A second Hide during a close skips the flags and the end message but still resets the yes/no
  // set.
  if (state != kClosing) {
    HintFlags().hintOnScreen = false;
    // Pending messages are delivered only when no hint is queued behind this one.
    if (hintQueue.empty()) GetPendingMessages().DeliverAll();
    if (boxShown) {
      frame.Close();
      state = kClosing;
      stateTimer = 0.0f;
      if (endMessagePending && hintQueue.empty()) {
        endMessagePending = false;
        Layer* layer = Core::GetGUIManager().getLayer(destLayer);
        if (Widget* target = layer ? layer->getWidget(destWidget) : nullptr)
          target->AcceptMessage(Message(endMessage));
      }
    }
  }
  // Always returns to the first Yes/No pair, hidden.
  SetYesNoButtonSet(0);
}

void HintWidget::ShowNextQueuedOrFinish() {
  if (!hintQueue.empty()) {
    Message next("Show", hintQueue.front());
    hintQueue.pop_front();
    Show(next, true);
    return;
  }
  // With nothing queued, PopLayer is posted with empty data.
  Core::GetMessageManager().putMessage(Message("PopLayer", std::string()));
}

// ---- time ----

void HintWidget::Update(float dt) {
  // Nothing runs, timers included, while paused or while another layer is current.
  if (paused || Core::GetScreen().GetCurrentLayerName() != "Hint") return;
  if (freezeTime >= 0.0f) freezeTime -= dt;
  // A show-only bubble with a positive showTime closes itself when that time runs out.
  if (onlyShow && showTime > 0.0f) {
    showTime -= dt;
    if (showTime <= 0.0f) Hide();
  }
  time += dt;
  frame.Update(dt);
  elementList.Update(dt);
  if (state == kSteady) return;
  // Opening and closing each take 0.25 s: stateTimer rises by 4 per second and the change
  // completes at 1.
  stateTimer += 4.0f * dt;
  if (stateTimer < 1.0f) return;
  if (state == kOpening) {
    state = kSteady;
    HintFlags().hintOnScreen = true;
    HintFlags().hintOpening = false;
    HintFlags().hintOrientation = frame.getOrientation();
    boxShown = true;
  } else {
    state = kSteady;
    text = nullptr;
    textHolder_.reset();
    boxShown = false;
    ShowNextQueuedOrFinish();
  }
}

// ---- drawing ----

void HintWidget::PlaceButtons() {
  // Offsets are in the bubble's local coordinates, measured from the anchor; for example, a frame
  // width of 200 opening right puts Ok at x 215.
  const int w = frame.width;
  const bool leftToRight = frame.getOrientation();  // the side it opened on
  auto place = [](TextureButtonElement* button, int px) {
    if (!button) return;
    button->x = px;
    button->y = -10;
  };
  // Only the active set's buttons are moved; hidden buttons keep their last places.
  if (leftToRight) {
    if (okOnly) {
      place(okButton, w / 2 + 115);
    } else if (yesNo) {
      place(noButton, w / 2 + 176);
      place(yesButton, w / 2 + 49);
    } else {
      place(continueButton, w / 2 + 179);
      place(dontShowAgainButton, w / 2 + 52);
    }
  } else {
    if (okOnly) {
      place(okButton, -105 - w / 2);
    } else if (yesNo) {
      place(noButton, -46 - w / 2);
      place(yesButton, -173 - w / 2);
    } else {
      place(continueButton, -42 - w / 2);
      place(dontShowAgainButton, -169 - w / 2);
    }
  }
}

void HintWidget::Draw() {
  // The buttons are drawn inside a matrix translated to the widget and scaled like the frame, and
  // they take the frame's alpha, so they grow and fade with it.
  frame.SetPosition(Point(x, y));
  frame.Draw(false, 1.0f);
  RenderDevice& device = GetRenderDevice();
  device.SetMatrixMode(RenderDevice::kWorld);
  device.PushMatrix();
  device.Translate(Vec3(float(x), float(y), 0.0f));
  const float s = frame.GetScale();
  device.ScaleXYZ(s, s, 1.0f);
  PlaceButtons();
  elementList.SetAlpha(frame.GetAlpha());
  elementList.Draw(Point(x, y), s);
  device.PopMatrix();
}

// ---- mouse ----

Layer* HintWidget::PrevLayer() { return Core::GetScreen().getPrevLayer(); }

// True when a visible button is marked hovered from the last mouse move.
bool HintWidget::OwnButtonUnderPointer() const {
  for (const auto& element : elementList.Elements())
    if (element->visible && element->hovered) return true;
  return false;
}

bool HintWidget::MouseDown(const Point& p) {
  // The bubble's own buttons come before the menu button, which may lie beneath them (the
  // book menu's back button does under some of the fairy's bubbles) and takes a press on it
  // even while it is switched off. Only a bubble that is up has buttons: one that closes or
  // has closed keeps their places and hover from its last picture.
  const bool up = state == kSteady && boxShown;
  const bool onOwnButton = up && OwnButtonUnderPointer();
  // The menu button gets the press first unless one of the bubble's own buttons is hovered; if it
  // takes the press, nothing else sees it.
  if (!onOwnButton && menuButton && menuButton->MouseDown(p)) return true;
  // No press acts while opening, closing or frozen, and a press handled by the button list returns
  // false.
  if (state != kSteady || (up && elementList.MouseDown(p)) || freezeTime > 0.0f) return false;
  // A press inside the bubble, or any press with no bubble up, gets the default widget handling.
  if (HitTest(p) || !boxShown) return Widget::MouseDown(p);
  // A press outside the bubble while it is up.
  auto bothVisible = [this](const char* a, const char* b) {
    bool seenA = false, seenB = false;
    for (const auto& element : elementList.Elements()) {
      if (element->name == a && element->visible) seenA = true;
      if (element->name == b && element->visible) seenB = true;
    }
    return seenA && seenB;
  };
  const bool question = (yesButton && noButton && yesButton->visible && noButton->visible) ||
                        bothVisible("Yes1", "No1");
  // A press outside closes the bubble unless it only shows text or asks a yes/no question.
  if (!onlyShow && !question) AcceptMessage(Message("Hide"));
  // Once the fairy's current step is done, the press also reaches every widget of the layer
  // beneath.
  if (GetFaerie().CurrentStepDone()) {
    if (Layer* below = PrevLayer()) {
      for (const auto& entry : below->Widgets()) entry.second->MouseDown(p);
    }
  }
  return false;
}

void HintWidget::MouseUp(const Point& p) {
  if (menuButton) menuButton->MouseUp(p);
  elementList.MouseUp(p);
  Widget::MouseUp(p);
  // While the bubble opens, releases stop at the menu button, the bubble and its own buttons.
  if (state == kOpening) return;
  if (Layer* below = PrevLayer()) {
    for (const auto& entry : below->Widgets()) entry.second->MouseUp(p);
  }
}

void HintWidget::MouseMove(const Point& p) {
  if (menuButton) menuButton->MouseMove(p);
  elementList.MouseMove(p);
  Widget::MouseMove(p);
  if (state == kOpening) return;
  // Moves reach the layer beneath whatever the fairy's step, unlike presses.
  if (Layer* below = PrevLayer()) {
    for (const auto& entry : below->Widgets()) entry.second->MouseMove(p);
  }
}
